#pragma once

namespace Engine {
class GameObject;
class IResources;
class Scene;
class TemplateLibrary;
} // namespace Engine
namespace Runtime::UI::Windows {
class MainWindow;
}

namespace Content {

// The HUD inside the screen's safe area: the quest panel top left, the wave panel top centre
// with the door's health under it, the clock top right, the hotbar with its inventory button
// bottom centre, the toast above it, and the touch mode's buttons. Display-only panels let
// taps through to the garden.
void BuildGameplayHud(Engine::Scene& scene, Engine::GameObject& hudRoot, Runtime::UI::Windows::MainWindow& window,
                      const Engine::TemplateLibrary& templates, Engine::IResources& resources);

} // namespace Content
