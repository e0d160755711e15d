/*
 * Publishes the player camera, interaction driver and save target of a scene in the container.
 * Each function looks its object up in the scene and binds that existing instance; when the lookup
 * finds nothing, it binds nothing and reports nothing.
 */
#include "Runtime/Player/PlayerBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Engine/Render/Camera.h"
#include "Infrastructure/Services/SceneLoaders/GameplayBindingIds.h"
#include "Runtime/Player/PlayerInteract.h"
#include "Runtime/Player/PlayerSaveTarget.h"

namespace Runtime::Player {

void BindPlayerCamera(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    const char* id = Infrastructure::Services::SceneLoaders::PlayerCameraId;
    // PlayerMove resolves the camera with this same id constant, so a change on one side alone
    // leaves it without a camera.
    if (Engine::Camera* camera = scene.Get<Engine::Camera>(id)) container.Bind<Engine::Camera>().FromInstance(*camera).WithId(id);
}

void BindPlayerInteraction(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    if (PlayerInteract* interact = scene.Get<PlayerInteract>()) container.Bind<PlayerInteract>().FromInstance(*interact);
}

void BindPlayerSaveTarget(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    if (PlayerSaveTarget* target = scene.Get<PlayerSaveTarget>()) container.Bind<PlayerSaveTarget>().FromInstance(*target);
}

} // namespace Runtime::Player
