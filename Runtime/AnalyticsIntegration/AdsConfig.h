#pragma once
#include <string>

#include "Engine/Resources/ConfigAsset.h"

namespace Engine {
class AssetTypeRegistry;
}

namespace Runtime::AnalyticsIntegration {

// "AdsConfig": whether adverts run, in test mode or not, the SDK's key and the interstitial pacing.
class AdsConfig final : public Engine::ConfigAsset {
public:
    static constexpr const char* ResourceName = "AdsConfig";

    bool Enabled = true;
    bool TestMode = true;
    // Not secret, but never logged.
    std::string AndroidAppKey;
    float MinimumActiveSeconds = 150.0f;
    bool SkipIntroTutorial = true;

    // A non-finite or negative MinimumActiveSeconds fails the load.
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

// Registers "AdsConfig" as an asset type (a second call does nothing).
void RegisterAdsConfigTypes(Engine::AssetTypeRegistry& registry);

} // namespace Runtime::AnalyticsIntegration
