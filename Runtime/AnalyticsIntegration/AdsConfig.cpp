/*
 * Fills the advert settings from JSON, checks the interstitial interval, and makes the asset type
 * known to the registry so that the settings can be loaded by name.
 */
#include "Runtime/AnalyticsIntegration/AdsConfig.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/JsonFields.h"

namespace Runtime::AnalyticsIntegration {

// Each read is handed the field's present value as its fallback. The finite check is needed beside
// the sign check because NaN < 0 is false. Zero passes and means no minimum interval.
void AdsConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    Enabled = Engine::ReadBool(data, "Enabled", Enabled, context);
    TestMode = Engine::ReadBool(data, "TestMode", TestMode, context);
    AndroidAppKey = Engine::ReadString(data, "AndroidAppKey", AndroidAppKey, context);
    MinimumActiveSeconds = Engine::ReadFloat(data, "MinimumActiveSeconds", MinimumActiveSeconds, context);
    SkipIntroTutorial = Engine::ReadBool(data, "SkipIntroTutorial", SkipIntroTutorial, context);
    // The interval text truncates it to whole seconds.
    if (!std::isfinite(MinimumActiveSeconds) || MinimumActiveSeconds < 0.0f)
        context.Fail("MinimumActiveSeconds must be a finite number of at least 0");
}

void RegisterAdsConfigTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Contains(AdsConfig::ResourceName)) registry.Register<AdsConfig>(AdsConfig::ResourceName);
}

} // namespace Runtime::AnalyticsIntegration
