#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Audio {

// The gameplay audio bridge (non-lazy; initialised, ticked and disposed by the container).
void BindGameplayAudioBridge(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Audio
