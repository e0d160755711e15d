#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Infrastructure::Services::Save {

// The identity resolver and the content catalogue.
void BindSaveContent(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The save participants, in the order the coordinator captures and restores them.
void BindSaveParticipants(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Infrastructure::Services::Save
