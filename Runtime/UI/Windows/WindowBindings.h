#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::UI::Windows {

// The windows controller, under its own type and as IWindowsController.
void BindWindowsController(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The UI camera under "UICamera": world-space canvases are clicked through it.
void BindUICamera(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The shared close button of world inspection views.
void BindWorldInspectCloseButton(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::UI::Windows
