#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Ads/AdsCallbackQueue.h"
#include "Engine/Ads/AdsTypes.h"
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Runtime/AnalyticsIntegration/InterstitialPacing.h"
#include "Runtime/Telemetry/TelemetryParameter.h"

namespace Engine {
class AssetTypeRegistry;
class IApplication;
class IResources;
class SceneManager;
namespace Ads {
class IAdsSdk;
class IConsentManager;
class ITcfConsentStore;
} // namespace Ads
} // namespace Engine

namespace Runtime::AnalyticsIntegration {

class AdsConfig;
class GameplayAdsBridge;

// What the runtime takes from the platform. Without an SDK maker the platform offers no
// adverts ("Unsupported platform").
struct AdsPlatform {
    Engine::SceneManager* Scenes = nullptr;
    const Engine::IApplication* Application = nullptr;
    std::function<Engine::Ads::IAdsSdk*()> Sdk;
    // Where the consent form leaves its purpose answers; none reads as no consent.
    Engine::Ads::ITcfConsentStore* ConsentStore = nullptr;
};

// The game's one object in front of the ads SDK, on an object kept across scene loads:
// starts and retries the SDK, hands every SDK event to the main thread through a queue,
// derives the analytics consent, holds the simulation pause and control lock while an
// advert or the privacy form is on screen, and runs the interstitial after waves and the
// rewarded second chance. All times are unscaled seconds since start-up.
class AdsRuntime final : public Engine::Behaviour {
public:
    static constexpr const char* SdkName = "local";
    static constexpr const char* ObjectName = "Ads Runtime";
    static constexpr float RewardLoadWaitLimit = 8.0f;
    static constexpr float RewardShowWaitLimit = 15.0f;
    static constexpr double LateCallbackQuarantineSeconds = 120.0;
    static constexpr double InitializationWaitSeconds = 30.0;
    static constexpr double RetrySeconds = 60.0;
    static constexpr double BreakWindowSeconds = 5.0;
    static constexpr double InterstitialShowWaitSeconds = 15.0;
    // Foreground seconds after the shown callback without a close or failure.
    static constexpr double ShownCallbackTimeoutSeconds = 120.0;
    static constexpr double MaximumPacingDelta = 0.25;

    // Null when adverts are off.
    static AdsRuntime* Instance();
    static const std::string& Status();
    // Earliest load hook: no runtime, "Not started".
    static void ResetStatics();
    // Before the first scene: reads "AdsConfig" and, when the platform offers an ads SDK,
    // puts a runtime on an object kept across scene loads.
    static void Bootstrap(Engine::IResources* resources, Engine::AssetTypeRegistry* registry,
                          const AdsPlatform& platform);

    ~AdsRuntime() override;

    // Becomes the instance; the SDK starts when the component starts.
    void Initialize(std::shared_ptr<const AdsConfig> config, AdsPlatform platform);

    bool TestMode() const;
    bool RewardedBusy() const { return rewardPending || rewardRequested; }
    bool PrivacyOptionsRequired() const { return privacyOptionsRequired; }
    void SetPrivacyOptionsRequired(bool value) { privacyOptionsRequired = value; }
    std::string Diagnostics() const;

    void ShowPrivacyOptions();
    // False, calling nothing, when no flow can start; else true and later, on the main
    // thread: onEarned once, onUnavailable when no advert could be shown, onClosed(earned)
    // last. A flow cut short by a scene change calls nothing.
    bool RequestSecondChance(std::function<void()> onEarned, std::function<void(bool)> onClosed,
                             std::function<void()> onUnavailable);

    void Attach(GameplayAdsBridge& bridge);
    void Detach(GameplayAdsBridge& bridge);
    void OfferWaveBreak(GameplayAdsBridge& bridge, int wave);
    // True only when an advert was handed to the SDK and it took it.
    bool TryShow(bool manualTest);
    void ShowTestAd();

    InterstitialPacing& Pacing() { return pacing; }
    const InterstitialPacing& Pacing() const { return pacing; }

    // Read by tests and diagnostics.
    bool IsSdkInitialized() const { return initialized; }
    bool IsInitializing() const { return initializing; }
    bool HoldsPause() const { return static_cast<bool>(simulationPause); }
    bool HoldsControlLock() const { return static_cast<bool>(controlLock); }
    bool PrivacyFormShown() const { return privacyForm; }
    bool LateAdPossible() const { return lateAdPossible; }
    bool LateRewardedPossible() const { return lateRewardedPossible; }
    bool BreakPending() const { return breakFrame >= 0; }
    const std::string& LastOpportunity() const { return lastOpportunity; }
    const GameplayAdsBridge* AttachedBridge() const { return scene; }
    std::size_t QueuedCallbacks() const { return callbacks.Count(); }

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    // What a queued callback owns, so a failure resets only that.
    enum class CallbackKind { Initialized, FormDismissed, Other };
    enum class ShowOutcome { NotStarted, Started, Failed };

    void SetStatus(const std::string& text, bool warning);
    void Warn(const std::string& line) const;
    void Info(const std::string& line) const;
    bool VerboseLogs() const;
    bool DebugBuild() const;
    bool Foreground() const { return focused && !background; }
    double Now() const;

    void Enqueue(CallbackKind kind, std::function<void()> action);
    void DrainCallbacks();
    void OnCallbackFailed(CallbackKind kind, const std::string& message);

    bool CanInitializeSdk(double now) const;
    void InitializeSdk();
    void Subscribe();
    void OnSdkInitialized(const std::vector<std::string>& errors);
    void TickInitializationWait();

    void BindPrivacyOptions();
    void PublishAnalyticsConsent();
    bool HasTcfStorageConsent() const;
    void OnFormDismissed(const std::optional<Engine::Ads::FormError>& error);

    void TakePause();
    void ReleasePause();
    void ReleasePauseWhenFree();
    bool ActivePlay() const;

    void TrackAds(const std::string& name, const char* format, const std::string& placementName,
                  std::vector<Telemetry::TelemetryParameter> extra = {});
    void TrackInterstitial(const std::string& name);
    void TrackRewarded(const std::string& name, std::vector<Telemetry::TelemetryParameter> extra = {});

    // Interstitial.
    std::string ReadyText() const;
    void DecideOpportunity();
    void FinishOpportunity(const std::string& text, const std::string& reason);
    ShowOutcome ShowInterstitial(bool manualTest);
    void EndAd(const std::string& event);
    void TickShowTimeout(double delta);
    void ExpireQuarantines();
    void OnInterstitialShown();
    void OnInterstitialClosed();
    void OnInterstitialShowFailed();
    void OnInterstitialLoaded(bool precache);
    void OnInterstitialFailedToLoad();
    void OnInterstitialExpired();
    void OnRevenue(const std::shared_ptr<const Engine::Ads::AdRevenueInfo>& record);

    // Rewarded.
    void TickRewarded(double now);
    void GrantReward();
    void EndRewardedUnavailable(const std::string& reason);
    void EndRewardedFlow(bool unavailable);
    void CancelRewardedForSceneChange();
    void OnRewardedShown();
    void OnRewardedClosed(bool finished);
    void OnRewardedShowFailed();
    void OnRewardedLoaded(bool precache);
    void OnRewardedFailedToLoad();

    std::shared_ptr<const AdsConfig> config;
    AdsPlatform platform;
    Engine::Ads::IAdsSdk* sdk = nullptr;
    GameplayAdsBridge* scene = nullptr;
    Engine::Ads::IConsentManager* cmp = nullptr;
    Engine::Ads::AdsCallbackQueue callbacks;
    InterstitialPacing pacing;
    std::vector<Engine::Subscription> sdkSubscriptions;
    Engine::Subscription formDismissed;

    bool initialized = false;
    bool initializing = false;
    bool subscribed = false;
    bool initializationTimedOut = false;
    double initializationStartedAt = 0.0;
    double initializationDeadline = 0.0;
    double retryAt = 0.0;

    bool focused = true;
    bool background = false;
    bool destroyed = false;

    Engine::Lease simulationPause;
    Engine::Lease controlLock;

    bool privacyOptionsRequired = false;
    bool privacyForm = false;

    bool adShown = false;
    bool lateAdPossible = false;
    double lateAdPossibleSince = 0.0;
    double showDeadline = 0.0;
    double adShownWait = 0.0;
    std::int64_t breakFrame = -1;
    double breakDeadline = 0.0;
    int opportunityWave = 0;
    int interstitialWave = 0;
    std::string placement = "wave_end";
    int consecutiveLoadFailures = 0;
    std::string lastOpportunity = "Waiting for a completed wave";

    std::function<void()> rewardEarned;
    std::function<void(bool)> rewardClosed;
    std::function<void()> rewardUnavailable;
    bool rewardPending = false;
    bool rewardRequested = false;
    bool rewardShown = false;
    bool rewardGranted = false;
    bool lateRewardedPossible = false;
    double lateRewardedPossibleSince = 0.0;
    // A late rewarded advert that came back on screen holds the pause until it closes.
    bool lateRewardedOnScreen = false;
    double lateRewardedShownWait = 0.0;
    float rewardWaitSeconds = 0.0f;
    double rewardLastTick = 0.0;
    int consecutiveRewardedLoadFailures = 0;
};

} // namespace Runtime::AnalyticsIntegration
