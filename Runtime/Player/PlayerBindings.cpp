#include "Runtime/Player/PlayerBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/Render/Camera.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Player/PlayerInteract.h"
#include "Runtime/Player/PlayerSaveTarget.h"

namespace Runtime::Player {

using Installers::GameplayInstaller;

void BindPlayerCamera(Engine::DI::Container& container, const GameplayInstaller& installer) {
    if (installer.PlayerCamera) {
        container.Bind<Engine::Camera>().FromInstance(*installer.PlayerCamera).WithId(GameplayInstaller::PlayerCameraId);
    }
}

void BindPlayerInteraction(Engine::DI::Container& container, const GameplayInstaller& installer) {
    if (installer.PlayerInteract) container.Bind<PlayerInteract>().FromInstance(*installer.PlayerInteract);
}

void BindPlayerSaveTarget(Engine::DI::Container& container, const GameplayInstaller& installer) {
    if (installer.PlayerSaveTarget) container.Bind<PlayerSaveTarget>().FromInstance(*installer.PlayerSaveTarget);
}

} // namespace Runtime::Player
