#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::AnalyticsIntegration {

// The gameplay telemetry bridge (non-lazy; initialised and disposed by the container).
void BindGameplayTelemetryBridge(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::AnalyticsIntegration
