#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::UI::Guidance {

// The scene's TutorialGuidanceController as the tutorial guidance, when the scene has one.
void BindTutorialGuidance(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::UI::Guidance
