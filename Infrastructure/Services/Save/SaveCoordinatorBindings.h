#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Infrastructure::Services::Save {

// The identity resolver and the content catalogue.
void BindSaveContent(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);
// The save participants, in the order the coordinator captures and restores them.
void BindSaveParticipants(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);

} // namespace Infrastructure::Services::Save
