#pragma once

namespace Runtime::Telemetry {

// Registers the telemetry's engine load hooks: GameTelemetry and the runtime's consent
// state are reset at the earliest stage, and AnalyticsRuntime::Bootstrap runs before the
// first scene.
void RegisterTelemetryLoadHooks();

} // namespace Runtime::Telemetry
