#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::AnalyticsIntegration {

// The gameplay ads bridge (non-lazy; initialised and disposed by the container).
void BindGameplayAdsBridge(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::AnalyticsIntegration
