#pragma once
#include "Engine/Resources/ConfigAsset.h"

namespace Engine {
class AssetTypeRegistry;
}

namespace Runtime::Telemetry {

// "TelemetryConfig": whether analytics and crash reports are collected.
class TelemetryConfig final : public Engine::ConfigAsset {
public:
    static constexpr const char* ResourceName = "TelemetryConfig";

    bool Enabled = false;
    bool AnalyticsCollection = true;
    bool CrashCollection = true;
    // In a preview build (IsEditor): write each event to the log instead.
    bool LogEditorEvents = false;

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

// Registers "TelemetryConfig" as an asset type (a second call does nothing).
void RegisterTelemetryConfigTypes(Engine::AssetTypeRegistry& registry);

} // namespace Runtime::Telemetry
