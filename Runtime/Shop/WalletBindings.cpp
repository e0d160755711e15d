#include "Runtime/Shop/WalletBindings.h"

#include "Engine/DI/Container.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Shop/WalletService.h"

namespace Runtime::Shop {

void BindWallet(Engine::DI::Container& container, const Installers::GameplayInstaller& /*installer*/) {
    container.Bind<WalletService>().AsSingle();
}

} // namespace Runtime::Shop
