#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Infrastructure::Services::PlayerSaves {

// The schema, serializer, validator and save requests, the inventory's save mapper, the
// storages under the app's data folder (read once), diagnostics, migrator, the player save
// service and the morning checkpoints.
void BindPlayerSave(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);

} // namespace Infrastructure::Services::PlayerSaves
