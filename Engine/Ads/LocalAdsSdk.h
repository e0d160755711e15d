#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Ads/IAdsSdk.h"
#include "Engine/Ads/ITcfConsentStore.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class SceneManager;
}

namespace Engine::Ads {

class LocalAdPlaceholder;

struct LocalAdsOptions {
    // Never loads an advert: every request waits for nothing.
    bool NoFill = false;
    double InitializeDelaySeconds = 0.5;
    double LoadDelaySeconds = 0.3;
    double InterstitialSeconds = 4.0;
    double RewardedSeconds = 6.0;
    // Turns the card's Russian texts into the player's language; as written without it.
    std::function<std::string(const std::string&)> Translate;
    // In touch mode a tap anywhere closes the card.
    std::function<bool()> TouchMode;
};

// The desktop's stand-in for the ads SDK: test adverts that are a full-screen card with a
// countdown on a canvas of their own above everything, events raised from a worker
// thread, one test revenue record per advert, and a consent form that stores the answer.
class LocalAdsSdk final : public IAdsSdk, private IConsentManager {
public:
    static constexpr const char* NetworkName = "local";
    static constexpr const char* CanvasName = "Local Ad Placeholder";
    static constexpr int SortingOrder = 32000;

    LocalAdsSdk(SceneManager& scenes, ITcfConsentStore& store, LocalAdsOptions options = {});
    ~LocalAdsSdk() override;

    void SetTestMode(bool enabled) override;
    void SetLogLevel(SdkLogLevel level) override;
    void SetAutoCache(AdType type, bool enabled) override;
    void Initialize(const std::string& appKey, const std::vector<AdType>& types) override;
    bool IsInitialized(AdType type) override;
    bool IsLoaded(AdType type) override;
    bool CanShow(AdType type) override;
    bool ShowInterstitial() override;
    bool ShowRewardedVideo() override;
    std::vector<std::string> NetworkNames(AdType type) override;
    IConsentManager* ConsentManager() override { return this; }

    // The card on screen, or null.
    LocalAdPlaceholder* Placeholder() const;

private:
    ConsentStatus GetConsentStatus() override { return ConsentStatus::Obtained; }
    PrivacyOptionsStatus GetPrivacyOptionsStatus() override { return PrivacyOptionsStatus::Required; }
    void ShowPrivacyOptionsForm() override;

    using Clock = std::chrono::steady_clock;
    struct Task {
        Clock::time_point At;
        std::function<void()> Action;
    };
    void Post(double delaySeconds, std::function<void()> action);
    void Run();
    void Load(AdType type, bool precache);
    std::atomic<bool>& LoadedFlag(AdType type) {
        return type == AdType::Interstitial ? interstitialLoaded_ : rewardedLoaded_;
    }
    std::string Text(const std::string& source) const;

    SceneManager& scenes_;
    ITcfConsentStore& store_;
    LocalAdsOptions options_;
    std::atomic<bool> initialized_{false};
    std::atomic<bool> interstitialLoaded_{false};
    std::atomic<bool> rewardedLoaded_{false};
    bool showing_ = false; // main thread only
    WeakRef<LocalAdPlaceholder> placeholder_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Task> tasks_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace Engine::Ads
