/*
 * Publishes three objects of the scene in the container, so that other code can have them
 * injected. Each function looks its object up in the scene references and binds nothing when the
 * scene has none.
 */
#include "Runtime/UI/Windows/WindowBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Engine/Render/Camera.h"
#include "Infrastructure/Services/SceneLoaders/GameplayBindingIds.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Runtime/UI/Windows/WorldInspectCloseButton.h"

namespace Runtime::UI::Windows {

void BindWindowsController(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    WindowsController* controller = scene.Get<WindowsController>();
    if (!controller) return;
    // Both bindings give out the same instance, so code using either type sees the same current
    // window.
    container.Bind<WindowsController>().FromInstance(*controller);
    container.Bind<IWindowsController>().FromInstance(*controller);
}

void BindUICamera(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    const char* id = Infrastructure::Services::SceneLoaders::UICameraId;
    // Bound with an id, which keeps it apart from other cameras bound under the same type.
    if (Engine::Camera* camera = scene.Get<Engine::Camera>(id)) container.Bind<Engine::Camera>().FromInstance(*camera).WithId(id);
}

void BindWorldInspectCloseButton(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    if (WorldInspectCloseButton* button = scene.Get<WorldInspectCloseButton>()) {
        container.Bind<IWorldInspectCloseButton>().FromInstance(*button);
    }
}

} // namespace Runtime::UI::Windows
