#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Infrastructure::Services::PlayerSaves {

// The schema, serializer, validator and save requests, the inventory's save mapper, the
// storages under the app's data folder (read once), diagnostics, migrator, the player save
// service and the morning checkpoints.
void BindPlayerSave(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Infrastructure::Services::PlayerSaves
