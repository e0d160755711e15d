/*
 * Hands the engine three static functions to run at two load stages.
 */
#include "Runtime/Telemetry/TelemetryLoadHooks.h"

#include "Engine/Host.h"
#include "Runtime/Telemetry/AnalyticsRuntime.h"
#include "Runtime/Telemetry/GameTelemetry.h"

namespace Runtime::Telemetry {

void RegisterTelemetryLoadHooks() {
    // The resets belong to a stage ahead of Bootstrap's; run after it, they would clear the sink
    // and the instance it had just installed.
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::ResetStatics, "GameTelemetry.Reset", &GameTelemetry::Reset);
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::ResetStatics, "AnalyticsRuntime.ResetConsentStatics",
                                   &AnalyticsRuntime::ResetConsentStatics);
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::BeforeFirstScene, "AnalyticsRuntime.Bootstrap",
                                   &AnalyticsRuntime::Bootstrap);
}

} // namespace Runtime::Telemetry
