#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::AnalyticsIntegration {

// The gameplay telemetry bridge (non-lazy; initialised and disposed by the container).
void BindGameplayTelemetryBridge(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::AnalyticsIntegration
