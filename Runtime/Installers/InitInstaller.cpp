/*
 * Checks that the curtain template is set, throwing before anything is bound, then registers the
 * curtain as a single component made from that template.
 */
#include "Runtime/Installers/InitInstaller.h"

#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Runtime/Curtain/SceneLoadCurtain.h"

namespace Runtime::Installers {

void InitInstaller::InstallBindings() {
    if (Curtain == nullptr) throw Engine::InvalidOperationError("InitInstaller requires the Curtain template.");
    GetContainer().Bind<::Runtime::Curtain::SceneLoadCurtain>().FromComponentInNewTemplate(*Curtain).AsSingle();
}

} // namespace Runtime::Installers
