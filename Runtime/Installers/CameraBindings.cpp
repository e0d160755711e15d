/*
 * Registers the scene's camera anchor under its id, so that a consumer asking for a Transform with
 * that id is given it; with no anchor in the view nothing is bound.
 */
#include "Runtime/Installers/CameraBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/SceneLoaders/GameplayBindingIds.h"

namespace Runtime::Installers {

void BindCameras(Engine::DI::Container& c, const Engine::DI::SceneReferences& scene) {
    const char* id = Infrastructure::Services::SceneLoaders::CameraAnchorId;
    if (Engine::Transform* anchor = scene.Get<Engine::Transform>(id)) {
        c.Bind<Engine::Transform>().FromInstance(*anchor).WithId(id).AsTransient();
    }
}

} // namespace Runtime::Installers
