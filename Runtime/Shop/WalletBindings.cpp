/*
 * The container builds one shared WalletService, so its users see the same balance; the scene is
 * not consulted.
 */
#include "Runtime/Shop/WalletBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Shop/WalletService.h"

namespace Runtime::Shop {

void BindWallet(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    container.Bind<WalletService>().AsSingle();
}

} // namespace Runtime::Shop
