#include "Runtime/Installers/CameraBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Installers/GameplayInstaller.h"

namespace Runtime::Installers {

void BindCameras(Engine::DI::Container& c, const GameplayInstaller& installer) {
    if (!installer.CameraAnchor) return;
    c.Bind<Engine::Transform>().FromInstance(*installer.CameraAnchor).WithId(GameplayInstaller::CameraAnchorId).AsTransient();
}

} // namespace Runtime::Installers
