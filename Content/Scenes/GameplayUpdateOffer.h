#pragma once

namespace Engine {
class GameObject;
class Scene;
class TemplateLibrary;
} // namespace Engine
namespace Engine::UI {
class SpriteRegistry;
}
namespace Runtime::UI::Windows {
class GardenUpdatePresenter;
class GardenUpdateWindow;
} // namespace Runtime::UI::Windows

namespace Content {

struct GameplayUpdateOffer {
    Runtime::UI::Windows::GardenUpdateWindow* Window = nullptr;
    Runtime::UI::Windows::GardenUpdatePresenter* Presenter = nullptr;
};

// The update offer on the screen canvas (a panel with its title, message and the accept and
// later buttons) and its presenter on an object of its own, so it runs while the window is shut.
GameplayUpdateOffer BuildGameplayUpdateOffer(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                                             const Engine::UI::SpriteRegistry* sprites, Engine::GameObject& canvas);

} // namespace Content
