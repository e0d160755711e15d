#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Interactable::Items {

// The service over the scene's world items; an empty list gives an empty service.
void BindWorldItems(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::Interactable::Items
