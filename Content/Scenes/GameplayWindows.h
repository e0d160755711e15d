#pragma once

#include "Content/Scenes/GameplayPrompts.h"

namespace Engine {
class Camera;
class GameObject;
class IResources;
class Scene;
class TemplateLibrary;
} // namespace Engine
namespace Engine::UI {
class SpriteRegistry;
}
namespace Runtime::UI::Windows {
class GardenMainMenu;
class LoseWindow;
class MainWindow;
class PlayerInventoryWindow;
class SettingsWindow;
class WindowsController;
class WorldInspectCloseButton;
} // namespace Runtime::UI::Windows

namespace Runtime::UI::SeedBreeding { class SeedBreedingWindow; }

namespace Content {

// What the Gameplay scene's screen interface is made of, for the installer to bind.
struct GameplayWindows {
    Engine::Camera* UiCamera = nullptr;
    // The screen canvas, for features that add their own windows.
    Engine::GameObject* Canvas = nullptr;
    Runtime::UI::Windows::WindowsController* Controller = nullptr;
    Runtime::UI::Windows::GardenMainMenu* Menu = nullptr;
    Runtime::UI::Windows::MainWindow* Hud = nullptr;
    Runtime::UI::Windows::LoseWindow* Lose = nullptr;
    Runtime::UI::Windows::SettingsWindow* Settings = nullptr;
    Runtime::UI::Windows::WorldInspectCloseButton* CloseButton = nullptr;
    Runtime::UI::Windows::PlayerInventoryWindow* Inventory = nullptr;
    Runtime::UI::SeedBreeding::SeedBreedingWindow* SeedBreeding = nullptr;
    GameplayPrompts Prompts;
};

// The UI camera, the event system, the screen canvas with the main menu (the first window),
// the HUD and lose windows, the shared close button, and the windows controller.
GameplayWindows BuildGameplayWindows(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                                     Engine::IResources& resources, const Engine::UI::SpriteRegistry* sprites);

} // namespace Content
