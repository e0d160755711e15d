#include "App/DesktopAds.h"

#include <memory>

#include "Engine/Ads/AdsSdk.h"
#include "Engine/Ads/LocalAdsSdk.h"
#include "Engine/Host.h"
#include "Engine/Input/DesktopInputMode.h"
#include "Engine/Platform/IStoredSettings.h"
#include "Runtime/Localization/GameLocalization.h"

namespace App {

void InstallDesktopAds(Engine::Host& host, const std::string& mode, Engine::DesktopInputMode inputMode,
                       bool fasterThanRealTime) {
    if (mode.empty()) return;
    auto store = std::make_shared<Engine::Ads::StoredTcfConsentStore>(host.Get<Engine::IStoredSettings>());
    Engine::Ads::LocalAdsOptions options;
    options.NoFill = mode == "no-fill";
    // Headless frames run faster than the clock the stand-in waits on; its "moment" would
    // last many game seconds and run out the runtime's own time-outs, so it answers at once.
    if (fasterThanRealTime) {
        options.InitializeDelaySeconds = 0.0;
        options.LoadDelaySeconds = 0.0;
    }
    options.Translate = [](const std::string& text) {
        return Runtime::Localization::GameLocalization::Translate(text);
    };
    options.TouchMode = [inputMode] { return inputMode == Engine::DesktopInputMode::Mobile; };
    Engine::Ads::AdsSdk::Install(host,
                                 std::make_shared<Engine::Ads::LocalAdsSdk>(host.Scenes(), *store, std::move(options)));
    host.Provide<Engine::Ads::ITcfConsentStore>(std::move(store));
}

} // namespace App
