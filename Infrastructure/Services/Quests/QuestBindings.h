#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Infrastructure::Services::Quests {

// The scene's quest controller, when the scene has one.
void BindQuestController(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Infrastructure::Services::Quests
