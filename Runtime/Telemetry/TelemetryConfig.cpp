/*
 * Fills the telemetry switches from JSON and registers the asset type under which Bootstrap loads
 * them.
 */
#include "Runtime/Telemetry/TelemetryConfig.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/JsonFields.h"

namespace Runtime::Telemetry {

void TelemetryConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // Each read is handed the field's current value, which on a new object is the header's
    // default, such as false for Enabled.
    Enabled = Engine::ReadBool(data, "Enabled", Enabled, context);
    AnalyticsCollection = Engine::ReadBool(data, "AnalyticsCollection", AnalyticsCollection, context);
    CrashCollection = Engine::ReadBool(data, "CrashCollection", CrashCollection, context);
    LogEditorEvents = Engine::ReadBool(data, "LogEditorEvents", LogEditorEvents, context);
}

void RegisterTelemetryConfigTypes(Engine::AssetTypeRegistry& registry) {
    // Bootstrap calls this whenever it has a registry, so the name may already be there.
    if (!registry.Contains(TelemetryConfig::ResourceName)) {
        registry.Register<TelemetryConfig>(TelemetryConfig::ResourceName);
    }
}

} // namespace Runtime::Telemetry
