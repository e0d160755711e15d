/*
 * Runs the game's adverts from one persistent object: interstitials after waves, rewarded adverts
 * for a second chance, and the privacy form. SDK events are only queued when they arrive; Update
 * drains the queue first and then advances the timers. An interstitial is tracked by
 * pacing.InFlight, while a rewarded advert goes from pending to requested to shown, and they share
 * one simulation pause and control lock. An advert that times out leaves a "late" flag that blocks
 * new adverts until the SDK settles it or a quarantine ends. Scenes plug in through Attach and
 * Detach.
 */
#include "Runtime/AnalyticsIntegration/AdsRuntime.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "Engine/Ads/IAdsSdk.h"
#include "Engine/Ads/IConsentManager.h"
#include "Engine/Ads/ITcfConsentStore.h"
#include "Engine/Core/Log.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Runtime/AnalyticsIntegration/AdRevenueTelemetry.h"
#include "Runtime/AnalyticsIntegration/AdsConfig.h"
#include "Runtime/AnalyticsIntegration/GameplayAdsBridge.h"
#include "Runtime/Environment/SimulationPause.h"
#include "Runtime/Telemetry/AnalyticsRuntime.h"
#include "Runtime/Telemetry/GameTelemetry.h"

namespace Runtime::AnalyticsIntegration {
namespace {

using Engine::Ads::AdType;
using Telemetry::TelemetryParameter;

constexpr const char* Prefix = "[Ads] ";
constexpr const char* Interstitial = "interstitial";
constexpr const char* Rewarded = "rewarded";
constexpr const char* SecondChance = "second_chance";

struct Statics {
    AdsRuntime* instance = nullptr;
    std::string status = "Not started";
};

// A function-local static outlives the runtime object, so a status such as "Disabled" can be read
// even though no instance was ever made.
Statics& State() {
    static Statics statics;
    return statics;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += separator;
        joined += parts[i];
    }
    return joined;
}

// An exception_ptr cannot be inspected directly, so it is thrown again and caught by type.
// Anything not derived from std::exception carries no text to report.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

AdsRuntime* AdsRuntime::Instance() { return State().instance; }

const std::string& AdsRuntime::Status() { return State().status; }

// Forgets the instance without destroying it. The old object compares itself with the stored
// pointer before clearing it, so its later cleanup cannot wipe out a newer instance.
void AdsRuntime::ResetStatics() {
    State().instance = nullptr;
    State().status = "Not started";
}

// Every early return sets a status that names the cause and creates no object. The asset type is
// registered ahead of the load that relies on it.
void AdsRuntime::Bootstrap(Engine::IResources* resources, Engine::AssetTypeRegistry* registry,
                           const AdsPlatform& given) {
    if (registry) RegisterAdsConfigTypes(*registry);
    std::shared_ptr<const AdsConfig> loaded;
    try {
        if (resources) loaded = resources->TryLoad<AdsConfig>(AdsConfig::ResourceName);
    } catch (const std::exception& error) {
        // A malformed asset is named in the log, then counts as missing.
        Engine::Log::Exception(error, std::string(Prefix) + "Loading " + AdsConfig::ResourceName);
        loaded = nullptr;
    }
    if (!loaded || !loaded->Enabled) {
        State().status = "Disabled";
        return;
    }
    // The desktop offers an ads SDK only when the app installed a stand-in; a platform
    // that offers one runs the runtime as a phone does.
    if (!given.Sdk || !given.Scenes) {
        State().status = "Unsupported platform";
        return;
    }
    if (IsBlank(loaded->AndroidAppKey)) {
        State().status = std::string("Missing ") + SdkName + " key";
        Engine::Log::Warning(Prefix + State().status);
        return;
    }
    // Reached only past all the early returns, so consent is expected only when a runtime is about
    // to exist that can publish it through PublishAnalyticsConsent.
    Telemetry::AnalyticsRuntime::ExpectAnalyticsConsent();
    Engine::GameObject& object = given.Scenes->PersistentScene().CreateGameObject(ObjectName);
    // The settings arrive after the component is added. Until Initialize has run, config is null
    // and CanInitializeSdk refuses.
    object.AddComponent<AdsRuntime>().Initialize(std::move(loaded), given);
}

AdsRuntime::~AdsRuntime() {
    if (State().instance == this) State().instance = nullptr;
}

void AdsRuntime::Initialize(std::shared_ptr<const AdsConfig> value, AdsPlatform given) {
    config = std::move(value);
    platform = std::move(given);
    State().instance = this;
}

double AdsRuntime::Now() const { return Engine::Time::UnscaledTime(); }

// The editor forces test mode: with TestMode false in the settings, an editor run still returns
// true. Without settings the answer is false.
bool AdsRuntime::TestMode() const {
    if (!config) return false;
    return config->TestMode || (platform.Application && platform.Application->IsEditor());
}

bool AdsRuntime::DebugBuild() const { return platform.Application && platform.Application->IsDebugBuild(); }

bool AdsRuntime::VerboseLogs() const { return TestMode() || DebugBuild(); }

std::string AdsRuntime::Diagnostics() const { return Status() + "\n" + lastOpportunity; }

void AdsRuntime::Warn(const std::string& line) const { Engine::Log::Warning(line); }

void AdsRuntime::Info(const std::string& line) const {
    if (VerboseLogs()) Engine::Log::Info(line);
}

// Text equal to the current status is dropped, so a state reported again does not fill the log.
// The status changes even when Info prints nothing.
void AdsRuntime::SetStatus(const std::string& text, bool warning) {
    if (State().status == text) return;
    State().status = text;
    if (warning)
        Warn(Prefix + text);
    else
        Info(Prefix + text);
}

// --- Queue ---

void AdsRuntime::Enqueue(CallbackKind kind, std::function<void()> action) {
    // The wrapper turns an exception into a call of OnCallbackFailed instead of letting it end the
    // drain, and kind tells that method what to undo. It holds a bare this, which is why OnDestroy
    // has to clear the queue.
    callbacks.Enqueue([this, kind, action = std::move(action)] {
        try {
            action();
        } catch (...) {
            OnCallbackFailed(kind, MessageOf(std::current_exception()));
        }
    });
}

void AdsRuntime::DrainCallbacks() {
    Engine::Ads::AdsCallbackQueue::Action action;
    // The flag is read again before each action, because an action may itself lead to OnDestroy.
    while (!destroyed && callbacks.TryDequeue(action)) {
        action();
        // Frees what the finished action captured before the next one is fetched.
        action = nullptr;
    }
}

// Undoes what the failed handler may have left half done. A busy rewarded flow is ended first,
// whatever the kind. The resets that depend on kind run only when no interstitial is in flight.
void AdsRuntime::OnCallbackFailed(CallbackKind kind, const std::string& message) {
    // Each step is guarded: a throwing callback of the game must not skip the resets after it.
    try {
        if (RewardedBusy()) EndRewardedUnavailable("callback_exception");
    } catch (const std::exception& error) {
        Warn(std::string(Prefix) + "Second chance callback failed: " + error.what());
    }
    if (pacing.InFlight) {
        EndAd("ad_show_failed");
    } else if (kind == CallbackKind::Initialized) {
        // If this stayed true, CanInitializeSdk would refuse for ever. The new retryAt spaces out
        // the next attempt.
        initializing = false;
        retryAt = Now() + RetrySeconds;
    } else if (kind == CallbackKind::FormDismissed) {
        // Repeats the closing steps of OnFormDismissed, which may have thrown before finishing
        // them.
        privacyForm = false;
        ReleasePause();
        BindPrivacyOptions();
    } else {
        ReleasePauseWhenFree();
    }
    SetStatus("SDK callback failed: " + message, true);
}

// --- Frame ---

void AdsRuntime::Start() {
    if (CanInitializeSdk(Now())) InitializeSdk();
}

void AdsRuntime::Update() {
    // Queued events run before the timers, so a close or a show that has already arrived is seen
    // before a time-out could be declared for the same advert.
    if (!destroyed) DrainCallbacks();
    const double now = Now();
    const bool foreground = Foreground();
    TickRewarded(now);
    TickInitializationWait();
    // One long frame adds at most MaximumPacingDelta to the play time that counts towards the next
    // interstitial.
    const double delta = std::min<double>(Engine::Time::UnscaledDeltaTime(), MaximumPacingDelta);
    pacing.Tick(delta, ActivePlay());
    if (foreground && CanInitializeSdk(now)) InitializeSdk();
    DecideOpportunity();
    if (foreground) ExpireQuarantines();
    TickShowTimeout(delta);
}

bool AdsRuntime::ActivePlay() const {
    return Foreground() && scene && scene->Active() && !privacyForm && !RewardedBusy();
}

// Moves the reference point of the rewarded waits, so time spent away is not charged to them. With
// the last tick at 100 s and a return at 160 s, a tick at 160.02 s adds 0.02 s rather than 60 s.
void AdsRuntime::OnApplicationFocus(bool hasFocus) {
    focused = hasFocus;
    rewardLastTick = Now();
}

void AdsRuntime::OnApplicationPause(bool paused) {
    background = paused;
    rewardLastTick = Now();
}

void AdsRuntime::OnDestroy() {
    // Set first so that a drain in progress stops after its current action. The subscriptions then
    // go before the queue is cleared, so that their handlers cannot refill it.
    destroyed = true;
    formDismissed.Reset();
    sdkSubscriptions.clear();
    subscribed = false;
    callbacks.Clear();
    ReleasePause();
    if (State().instance == this) State().instance = nullptr;
}

// --- SDK start ---

bool AdsRuntime::CanInitializeSdk(double now) const {
    // Update asks this on every foreground frame, so retryAt is what keeps failed attempts
    // RetrySeconds apart.
    return !initialized && !initializing && config && config->Enabled && !IsBlank(config->AndroidAppKey) &&
           now >= retryAt;
}

void AdsRuntime::Subscribe() {
    // A retry reuses the same SDK object, and a second set of handlers would deliver each event
    // twice.
    if (subscribed) return;
    Engine::Ads::IAdsSdk& s = *sdk;
    auto& subs = sdkSubscriptions;
    using Kind = CallbackKind;
    // The handlers do no work themselves: they capture their arguments by value, since a reference
    // would not last until the drain, and leave the state changes to the queued action.
    subs.push_back(s.Initialized.Add([this](const std::vector<std::string>& errors) {
        Enqueue(Kind::Initialized, [this, errors] { OnSdkInitialized(errors); });
    }));
    subs.push_back(s.RevenueReceived.Add([this](const Engine::Ads::AdRevenueInfo* info) {
        // Copied now: the SDK may reuse its record once this handler returns.
        std::shared_ptr<const Engine::Ads::AdRevenueInfo> copy =
            info ? std::make_shared<const Engine::Ads::AdRevenueInfo>(*info) : nullptr;
        Enqueue(Kind::Other, [this, copy] { OnRevenue(copy); });
    }));
    subs.push_back(s.InterstitialLoaded.Add(
        [this](bool precache) { Enqueue(Kind::Other, [this, precache] { OnInterstitialLoaded(precache); }); }));
    subs.push_back(
        s.InterstitialFailedToLoad.Add([this] { Enqueue(Kind::Other, [this] { OnInterstitialFailedToLoad(); }); }));
    subs.push_back(s.InterstitialExpired.Add([this] { Enqueue(Kind::Other, [this] { OnInterstitialExpired(); }); }));
    subs.push_back(s.InterstitialShown.Add([this] { Enqueue(Kind::Other, [this] { OnInterstitialShown(); }); }));
    subs.push_back(s.InterstitialClosed.Add([this] { Enqueue(Kind::Other, [this] { OnInterstitialClosed(); }); }));
    subs.push_back(
        s.InterstitialShowFailed.Add([this] { Enqueue(Kind::Other, [this] { OnInterstitialShowFailed(); }); }));
    subs.push_back(s.RewardedLoaded.Add(
        [this](bool precache) { Enqueue(Kind::Other, [this, precache] { OnRewardedLoaded(precache); }); }));
    subs.push_back(s.RewardedShown.Add([this] { Enqueue(Kind::Other, [this] { OnRewardedShown(); }); }));
    subs.push_back(s.RewardedFinished.Add([this] { Enqueue(Kind::Other, [this] { GrantReward(); }); }));
    subs.push_back(s.RewardedClosed.Add(
        [this](bool finished) { Enqueue(Kind::Other, [this, finished] { OnRewardedClosed(finished); }); }));
    subs.push_back(s.RewardedShowFailed.Add([this] { Enqueue(Kind::Other, [this] { OnRewardedShowFailed(); }); }));
    subs.push_back(s.RewardedFailedToLoad.Add([this] { Enqueue(Kind::Other, [this] { OnRewardedFailedToLoad(); }); }));
    subscribed = true;
}

void AdsRuntime::InitializeSdk() {
    const double now = Now();
    try {
        // The SDK object is made once and kept for later attempts.
        if (!sdk && platform.Sdk) sdk = platform.Sdk();
        if (!sdk) throw std::runtime_error("the platform offers no ads SDK");
        // Handlers are in place before Initialize is called, so its result cannot be missed. From
        // here initializing stays true until OnSdkInitialized runs or a failure clears it, which
        // prevents overlapping starts.
        Subscribe();
        initializationTimedOut = false;
        initializing = true;
        initializationStartedAt = now;
        initializationDeadline = now + InitializationWaitSeconds;
        SetStatus(std::string("Initializing ") + SdkName + " / consent", false);
        TrackAds("ad_sdk_init_started", nullptr, "");
        sdk->SetTestMode(TestMode());
        sdk->SetLogLevel(VerboseLogs() ? Engine::Ads::SdkLogLevel::Verbose : Engine::Ads::SdkLogLevel::None);
        // No code here asks for a load. Auto-caching leaves fetching to the SDK, and the loaded
        // and failed events report how it went.
        sdk->SetAutoCache(AdType::Interstitial, true);
        sdk->SetAutoCache(AdType::Rewarded, true);
        sdk->Initialize(config->AndroidAppKey, {AdType::Interstitial, AdType::Rewarded});
    } catch (const std::exception& error) {
        initializing = false;
        retryAt = now + RetrySeconds;
        TrackAds("ad_sdk_init_failed", nullptr, "", {{"reason", "exception"}});
        SetStatus(std::string("SDK initialization failed: ") + error.what(), true);
    }
}

void AdsRuntime::OnSdkInitialized(const std::vector<std::string>& errors) {
    const double now = Now();
    initializing = false;
    // One working format is enough to count as initialised. TickRewarded checks its own format
    // again before showing, and ShowInterstitial asks whether an advert is loaded.
    initialized = sdk && (sdk->IsInitialized(AdType::Interstitial) || sdk->IsInitialized(AdType::Rewarded));
    // Matters only when neither format came up: initialized is then still false, and
    // CanInitializeSdk allows another attempt after this time.
    retryAt = now + RetrySeconds;
    if (initialized)
        SetStatus(ReadyText(), false);
    else
        SetStatus("SDK unavailable", true);
    if (!errors.empty()) Warn(std::string(Prefix) + SdkName + " initialization: " + Join(errors, "; "));
    // Seconds become whole milliseconds, never negative: a start at 12.0 s and an answer at 14.5 s
    // give 2500.
    const double elapsed = std::max(0.0, (now - initializationStartedAt) * 1000.0);
    TrackAds("ad_sdk_initialized", nullptr, "",
             {{"success", initialized ? 1 : 0}, {"duration_ms", static_cast<long long>(elapsed)}});
    BindPrivacyOptions();
}

void AdsRuntime::TickInitializationWait() {
    // Reports a slow start once per attempt. It leaves initializing set, so an answer after the
    // deadline is still handled normally and no second start runs beside the first.
    if (!Foreground() || !initializing || initializationTimedOut || Now() <= initializationDeadline) return;
    initializationTimedOut = true;
    TrackAds("ad_sdk_init_wait", nullptr, "", {{"reason", "timeout"}});
    SetStatus("Still waiting for SDK / consent; gameplay remains available", true);
}

// --- Consent ---

void AdsRuntime::BindPrivacyOptions() {
    if (platform.Application && platform.Application->IsEditor()) return;
    try {
        // The consent manager and its subscription are obtained once. Later calls, such as the one
        // after the form closes, only read the status again and publish it.
        if (!cmp && sdk) {
            cmp = sdk->ConsentManager();
            if (cmp) {
                formDismissed = cmp->FormDismissed.Add([this](const std::optional<Engine::Ads::FormError>& error) {
                    Enqueue(CallbackKind::FormDismissed, [this, error] { OnFormDismissed(error); });
                });
            }
        }
        if (!cmp) return;
        privacyOptionsRequired = cmp->GetPrivacyOptionsStatus() == Engine::Ads::PrivacyOptionsStatus::Required;
        PublishAnalyticsConsent();
    } catch (const std::exception& error) {
        Warn(std::string(Prefix) + "Privacy options: " + error.what());
    }
}

// NotRequired grants consent, Obtained grants it only if the stored TCF choices allow storage, and
// any other status publishes a refusal.
void AdsRuntime::PublishAnalyticsConsent() {
    if (!cmp) return;
    const Engine::Ads::ConsentStatus status = cmp->GetConsentStatus();
    bool granted = false;
    if (status == Engine::Ads::ConsentStatus::NotRequired)
        granted = true;
    else if (status == Engine::Ads::ConsentStatus::Obtained)
        granted = HasTcfStorageConsent();
    Telemetry::AnalyticsRuntime::SetAnalyticsConsent(granted);
}

bool AdsRuntime::HasTcfStorageConsent() const {
    try {
        if (!platform.ConsentStore) return false;
        const std::string text = platform.ConsentStore->PurposeConsents();
        // In the TCF purpose string the first character stands for purpose 1, storing or reading
        // information on the device. "1010" therefore grants, while "0111" or an empty string does
        // not.
        return !text.empty() && text[0] == '1';
    } catch (const std::exception& error) {
        Warn(std::string(Prefix) + "Could not read TCF consent: " + error.what());
        return false;
    }
}

void AdsRuntime::ShowPrivacyOptions() {
    // The form is refused while an advert is showing, awaited or possibly late, and while the SDK
    // is starting, because its own start can involve consent.
    if (!privacyOptionsRequired || privacyForm || pacing.InFlight || lateAdPossible || initializing || RewardedBusy() ||
        lateRewardedPossible)
        return;
    // Set before the form opens, because OnFormDismissed ignores a dismissal while this is false.
    privacyForm = true;
    TakePause();
    try {
        if (!cmp) throw std::runtime_error("no consent manager");
        cmp->ShowPrivacyOptionsForm();
    } catch (const std::exception& error) {
        privacyForm = false;
        ReleasePause();
        Warn(std::string(Prefix) + error.what());
    }
}

void AdsRuntime::OnFormDismissed(const std::optional<Engine::Ads::FormError>& error) {
    if (!privacyForm) return;
    privacyForm = false;
    ReleasePause();
    BindPrivacyOptions();
    if (error && !error->Name.empty()) Warn(std::string(Prefix) + "Privacy form: " + error->Name);
}

// --- Pause and lock ---

void AdsRuntime::TakePause() {
    // Each half is taken only if it is not already held, so repeated calls do not stack and a
    // single ReleasePause undoes them all. Without a scene there is no control lock to take;
    // Attach calls this again once a scene exists.
    if (!simulationPause)
        simulationPause = Environment::SimulationPause::Acquire(scene ? &scene->Clock : nullptr, this);
    if (!controlLock && scene)
        controlLock = scene->Controls.Lock(Infrastructure::Services::Inputs::PlayerControlLockFlags::Gameplay);
}

void AdsRuntime::ReleasePause() {
    if (controlLock) controlLock->Dispose();
    controlLock.reset();
    if (simulationPause) simulationPause->Dispose();
    simulationPause.reset();
}

void AdsRuntime::ReleasePauseWhenFree() {
    // A rewarded request that is still pending is not listed, because it takes no pause until its
    // advert is shown.
    if (privacyForm || pacing.InFlight || rewardRequested || lateRewardedOnScreen) return;
    ReleasePause();
}

// --- Scenes ---

void AdsRuntime::Attach(GameplayAdsBridge& bridge) {
    if (simulationPause) {
        // The pause moves to the new scene's clock and lock service; the old ones may be gone.
        ReleasePause();
        scene = &bridge;
        TakePause();
        return;
    }
    scene = &bridge;
}

void AdsRuntime::Detach(GameplayAdsBridge& bridge) {
    // The next scene's bridge may attach before the old one detaches. The old one's call must then
    // leave the new scene alone.
    if (scene != &bridge) return;
    CancelRewardedForSceneChange();
    scene = nullptr;
    breakFrame = -1;
    // The lock came from the departing scene, so it is given up now. The simulation pause can stay
    // for an interstitial in flight, and Attach then renews both against the new scene.
    if (controlLock) controlLock->Dispose();
    controlLock.reset();
}

// --- Events ---

void AdsRuntime::TrackAds(const std::string& name, const char* format, const std::string& placementName,
                          std::vector<TelemetryParameter> extra) {
    // A null format or an empty placement leaves its parameter out instead of sending a blank one.
    std::vector<TelemetryParameter> parameters;
    parameters.reserve(4 + extra.size());
    parameters.emplace_back("ad_platform", SdkName);
    parameters.emplace_back("test_mode", TestMode() ? 1 : 0);
    if (format) parameters.emplace_back("ad_format", format);
    if (!placementName.empty()) parameters.emplace_back("placement", placementName);
    for (auto& parameter : extra) parameters.push_back(std::move(parameter));
    Telemetry::GameTelemetry::Track(name, parameters);
}

void AdsRuntime::TrackInterstitial(const std::string& name) {
    TrackAds(name, Interstitial, placement, {{"wave", interstitialWave}});
}

void AdsRuntime::TrackRewarded(const std::string& name, std::vector<TelemetryParameter> extra) {
    TrackAds(name, Rewarded, SecondChance, std::move(extra));
}

void AdsRuntime::OnRevenue(const std::shared_ptr<const Engine::Ads::AdRevenueInfo>& record) {
    // Revenue can be reported after the advert has closed. EndAd leaves placement as it was, so
    // late interstitial revenue still gets the placement of the latest show.
    std::string gamePlacement = "unknown";
    if (record) {
        const std::string format = AdRevenueTelemetry::NormalizeFormat(record->AdType);
        if (format == Rewarded)
            gamePlacement = SecondChance;
        else if (format == Interstitial)
            gamePlacement = placement;
    }
    AdRevenueTelemetry::Track(record.get(), TestMode(), gamePlacement);
}

// --- Interstitial ---

std::string AdsRuntime::ReadyText() const {
    bool loaded = false;
    try {
        loaded = sdk && sdk->IsLoaded(AdType::Interstitial);
    } catch (const std::exception&) {
        loaded = false;
    }
    if (loaded) return TestMode() ? "Test interstitial loaded" : "Interstitial loaded";
    return "SDK ready; loading interstitial";
}

void AdsRuntime::OfferWaveBreak(GameplayAdsBridge& bridge, int wave) {
    // Only the attached scene may offer a break. The offer is just recorded here with its frame
    // and deadline; DecideOpportunity makes the choice.
    if (scene != &bridge) return;
    opportunityWave = wave;
    TrackAds("ad_opportunity", Interstitial, "wave_end",
             {{"wave", wave}, {"active_seconds", static_cast<long long>(pacing.ActiveSeconds)}});
    breakFrame = Engine::Time::FrameCount();
    breakDeadline = Now() + BreakWindowSeconds;
}

void AdsRuntime::DecideOpportunity() {
    // A negative breakFrame means no open offer. An offer made in frame 500 is first judged in
    // frame 501, so that the checks below see the state after the wave's last frame.
    if (breakFrame < 0 || Engine::Time::FrameCount() <= breakFrame) return;
    if (!ActivePlay() || scene->WaveInProgress())
        return FinishOpportunity("Skipped: gameplay/menu is busy", "gameplay_busy");
    if (config->SkipIntroTutorial && !scene->IntroComplete())
        return FinishOpportunity("Skipped: intro tutorial is not complete", "tutorial");
    // Both numbers in the text are cut to whole seconds: 149.9 active seconds against a minimum of
    // 150 read "149/150 sec".
    if (pacing.ActiveSeconds < config->MinimumActiveSeconds) {
        return FinishOpportunity("Skipped: interval " + std::to_string(static_cast<long long>(pacing.ActiveSeconds)) +
                                     "/" + std::to_string(static_cast<long long>(config->MinimumActiveSeconds)) +
                                     " sec",
                                 "interval");
    }
    // NotStarted inside the window leaves breakFrame set, so the next frame runs all the checks
    // again and an advert that loads meanwhile can still be shown.
    const ShowOutcome outcome = ShowInterstitial(false);
    if (outcome == ShowOutcome::Started) return FinishOpportunity("Requested after wave", "");
    // A refused or failed show ends the window at once: no second try behind the player's back.
    if (outcome == ShowOutcome::Failed || Now() > breakDeadline)
        FinishOpportunity("Skipped: interstitial not ready (" + Status() + ")", "not_ready");
}

// An empty reason marks a show that was requested, so no "ad_skipped" event is sent for it. In
// either case the offer is closed.
void AdsRuntime::FinishOpportunity(const std::string& text, const std::string& reason) {
    lastOpportunity = text;
    breakFrame = -1;
    if (!reason.empty())
        TrackAds("ad_skipped", Interstitial, "wave_end", {{"reason", reason}, {"wave", opportunityWave}});
    Info(Prefix + text);
}

bool AdsRuntime::TryShow(bool manualTest) { return ShowInterstitial(manualTest) == ShowOutcome::Started; }

// NotStarted means that nothing was changed and the caller may try again. Failed means that the
// show was begun and already undone through EndAd.
AdsRuntime::ShowOutcome AdsRuntime::ShowInterstitial(bool manualTest) {
    if (lateAdPossible || RewardedBusy() || lateRewardedPossible || !config) return ShowOutcome::NotStarted;
    try {
        const bool available =
            initialized && sdk && sdk->IsLoaded(AdType::Interstitial) && sdk->CanShow(AdType::Interstitial);
        // Only a manual test in test mode skips the interval.
        const double minimum = manualTest && TestMode() ? 0.0 : config->MinimumActiveSeconds;
        if (pacing.InFlight || !available || pacing.ActiveSeconds < minimum) return ShowOutcome::NotStarted;
        // The flag, placement and pause are all set before the SDK is called, because EndAd does
        // nothing unless InFlight is true and so could not undo a rejected show.
        pacing.InFlight = true;
        placement = manualTest ? "manual_test" : "wave_end";
        interstitialWave = manualTest ? 0 : opportunityWave;
        adShown = false;
        adShownWait = 0.0;
        showDeadline = Now() + InterstitialShowWaitSeconds;
        TakePause();
        TrackInterstitial("ad_request");
        if (!sdk->ShowInterstitial()) {
            SetStatus("SDK rejected interstitial show", true);
            EndAd("ad_show_failed");
            return ShowOutcome::Failed;
        }
        return ShowOutcome::Started;
    } catch (const std::exception& error) {
        SetStatus(std::string("Ad show failed: ") + error.what(), true);
        EndAd("ad_show_failed");
        return ShowOutcome::Failed;
    }
}

void AdsRuntime::EndAd(const std::string& event) {
    // Lets an advert end only once: after a time-out has sent "ad_show_failed", a late close finds
    // InFlight false and sends nothing more.
    if (!pacing.InFlight) return;
    pacing.InFlight = false;
    adShown = false;
    ReleasePause();
    TrackInterstitial(event);
}

void AdsRuntime::TickShowTimeout(double) {
    // Two limits apply in turn. Before the advert appears, the clock is compared with
    // showDeadline; once it is shown, adShownWait adds up foreground frames only.
    if (!Foreground() || !pacing.InFlight) return;
    if (adShown) {
        // Shown, but no close or failure came: the pause must not be held for ever.
        adShownWait += std::max(0.0f, Engine::Time::UnscaledDeltaTime());
        if (adShownWait < ShownCallbackTimeoutSeconds) return;
    } else if (Now() <= showDeadline) {
        return;
    }
    // The SDK may still show the advert it was asked for, so new requests are held back until an
    // interstitial event settles it or ExpireQuarantines gives up.
    lateAdPossible = true;
    lateAdPossibleSince = Now();
    SetStatus("Ad callback timeout", true);
    EndAd("ad_show_failed");
}

// Without this, one lost callback would block adverts for the rest of the session. A late rewarded
// advert that is on screen is not expired, since it still holds the game paused.
void AdsRuntime::ExpireQuarantines() {
    const double now = Now();
    if (lateAdPossible && !pacing.InFlight && now - lateAdPossibleSince > LateCallbackQuarantineSeconds) {
        lateAdPossible = false;
        TrackAds("ad_late_quarantine_expired", Interstitial, "");
    }
    if (lateRewardedPossible && !RewardedBusy() && !lateRewardedOnScreen &&
        now - lateRewardedPossibleSince > LateCallbackQuarantineSeconds) {
        lateRewardedPossible = false;
        TrackAds("ad_late_quarantine_expired", Rewarded, "");
    }
}

void AdsRuntime::ShowTestAd() {
    const bool playing = !platform.Application || platform.Application->IsPlaying();
    if (!TestMode() || !playing || pacing.InFlight || lateAdPossible) return;
    if (initialized) {
        lastOpportunity =
            TryShow(true) ? "Manual test requested" : "Test requested: ad has not loaded yet (see status above)";
        return;
    }
    lastOpportunity = "Test requested: waiting for SDK initialization";
    // The request is not remembered: once the SDK is ready, the test has to be asked for again.
    if (!initializing) InitializeSdk();
}

void AdsRuntime::OnInterstitialShown() {
    if (lateAdPossible && !pacing.InFlight) {
        // The SDK shows an advert the runtime had given up on: it holds the game again.
        lateAdPossible = false;
        pacing.InFlight = true;
        adShownWait = 0.0;
        TakePause();
    }
    if (!pacing.InFlight) return;
    adShown = true;
    adShownWait = 0.0;
    // The interval starts again when the advert appears, and once more when it closes, so the next
    // interstitial is a full interval away from the close.
    pacing.ActiveSeconds = 0.0;
    SetStatus("Interstitial shown", false);
    TrackInterstitial("ad_shown");
}

void AdsRuntime::OnInterstitialClosed() {
    // Cleared even if the runtime had already given up on this advert, because the close settles
    // it.
    lateAdPossible = false;
    if (pacing.InFlight) pacing.ActiveSeconds = 0.0;
    EndAd("ad_closed");
    SetStatus(initialized ? ReadyText() : "Interstitial closed", false);
}

void AdsRuntime::OnInterstitialShowFailed() {
    lateAdPossible = false;
    EndAd("ad_show_failed");
    SetStatus("Interstitial show failed", true);
}

void AdsRuntime::OnInterstitialLoaded(bool precache) {
    // The counter covers failures in a row. Two failures followed by a load send one
    // "ad_load_failed" and then "ad_load_recovered" with attempts 2.
    if (consecutiveLoadFailures > 0)
        TrackAds("ad_load_recovered", Interstitial, "", {{"attempts", consecutiveLoadFailures}});
    consecutiveLoadFailures = 0;
    TrackAds("ad_loaded", Interstitial, "", {{"is_precache", precache ? 1 : 0}});
    SetStatus(TestMode() ? "Test interstitial loaded" : "Interstitial loaded", false);
}

void AdsRuntime::OnInterstitialFailedToLoad() {
    ++consecutiveLoadFailures;
    SetStatus(std::string("Interstitial load failed; SDK will retry (check ") + SdkName + " log)", true);
    // Later failures in the same run only update the status, so the SDK's retries do not flood the
    // log and the events.
    if (consecutiveLoadFailures != 1) return;
    std::string adapters = "unknown";
    if (initialized && sdk) {
        try {
            adapters = Join(sdk->NetworkNames(AdType::Interstitial), ",");
        } catch (const std::exception& error) {
            Warn(std::string(Prefix) + "Network diagnostics: " + error.what());
            adapters = "unknown";
        }
    }
    Warn(std::string(Prefix) + "Load failure. Test=" + (TestMode() ? "True" : "False") + "; adapters=" + adapters);
    TrackAds("ad_load_failed", Interstitial, "", {{"adapters", adapters}});
}

void AdsRuntime::OnInterstitialExpired() { SetStatus("Interstitial expired; loading replacement", false); }

// --- Rewarded ---

bool AdsRuntime::RequestSecondChance(std::function<void()> onEarned, std::function<void(bool)> onClosed,
                                     std::function<void()> onUnavailable) {
    // False means refused, with no callback kept. True means the result comes later: onEarned when
    // the reward is earned, onUnavailable if the flow fails without one, and onClosed last with
    // whether it was granted. A scene change drops all three.
    const bool playing = !platform.Application || platform.Application->IsPlaying();
    if (!playing || !config || !config->Enabled || RewardedBusy() || lateRewardedPossible || lateAdPossible ||
        pacing.InFlight || !onEarned || privacyForm)
        return false;
    rewardEarned = std::move(onEarned);
    rewardClosed = std::move(onClosed);
    rewardUnavailable = std::move(onUnavailable);
    rewardGranted = false;
    rewardPending = true;
    rewardWaitSeconds = 0.0f;
    rewardLastTick = Now();
    // Closes any open wave-end offer without an "ad_skipped" event, so an interstitial does not
    // compete with the second chance.
    breakFrame = -1;
    TrackRewarded("ad_reward_requested");
    if (!initialized && !initializing && CanInitializeSdk(Now())) InitializeSdk();
    return true;
}

void AdsRuntime::TickRewarded(double now) {
    // The step is measured from rewardLastTick, not taken from the frame time, so that focus and
    // pause changes can reset it. rewardWaitSeconds serves three waits in turn, for loading, for
    // appearing and for closing, and starts from zero for each.
    const float dt = static_cast<float>(std::max(0.0, now - rewardLastTick));
    rewardLastTick = now;
    const bool counting = Foreground() && !privacyForm;
    if (rewardPending) {
        if (!counting) return;
        rewardWaitSeconds += dt;
        if (rewardWaitSeconds >= RewardLoadWaitLimit) {
            TrackRewarded("ad_load_timeout");
            EndRewardedUnavailable(initialized ? "load_timeout" : "sdk_not_ready");
            return;
        }
        try {
            // Not ready is no failure: the request stays pending and is tried again next frame
            // until the load limit is reached.
            if (!(initialized && sdk && sdk->IsInitialized(AdType::Rewarded) && sdk->IsLoaded(AdType::Rewarded) &&
                  sdk->CanShow(AdType::Rewarded)))
                return;
            rewardShown = false;
            rewardPending = false;
            rewardRequested = true;
            rewardWaitSeconds = 0.0f;
            TakePause();
            TrackRewarded("ad_request");
            if (!sdk->ShowRewardedVideo()) {
                TrackRewarded("ad_show_failed");
                EndRewardedUnavailable("show_rejected");
            }
        } catch (const std::exception& error) {
            Warn(std::string(Prefix) + "Rewarded show failed: " + error.what());
            TrackRewarded("ad_show_failed");
            EndRewardedUnavailable("show_exception");
        }
        return;
    }
    if (rewardRequested && counting) rewardWaitSeconds += dt;
    if (rewardRequested && !rewardShown && rewardWaitSeconds >= RewardShowWaitLimit) {
        // The show was already requested, so the advert may still appear. The flag has to outlive
        // this flow, whose own state is cleared just below.
        lateRewardedPossible = true;
        lateRewardedPossibleSince = now;
        TrackRewarded("ad_show_failed");
        EndRewardedUnavailable("show_timeout");
        return;
    }
    if (rewardRequested && rewardShown && rewardWaitSeconds >= ShownCallbackTimeoutSeconds) {
        // Shown, but no close came: give up as a time-out, keeping an earned reward.
        lateRewardedPossible = true;
        lateRewardedPossibleSince = now;
        if (rewardGranted) {
            // With the reward already granted, this reports the close as granted and does not call
            // the unavailable callback.
            EndRewardedFlow(false);
        } else {
            TrackRewarded("ad_show_failed");
            EndRewardedUnavailable("show_timeout");
        }
        return;
    }
    if (lateRewardedOnScreen && !RewardedBusy() && counting) {
        // A late advert that never reports its close must not hold the pause for ever. Giving up
        // restarts the quarantine from now, so new adverts stay blocked for a while longer.
        lateRewardedShownWait += dt;
        if (lateRewardedShownWait >= ShownCallbackTimeoutSeconds) {
            lateRewardedOnScreen = false;
            lateRewardedPossibleSince = now;
            ReleasePauseWhenFree();
        }
    }
}

void AdsRuntime::GrantReward() {
    // Both the finished event and a close marked as finished lead here, so the second call must do
    // nothing. After a time-out rewardRequested is false, and a late finish grants no reward.
    if (!rewardRequested || rewardGranted) return;
    // The reward may arrive before the shown event. It then counts as proof that the advert is on
    // screen, and the wait for the close starts here.
    if (!rewardShown) rewardWaitSeconds = 0.0f;
    rewardShown = true;
    rewardGranted = true;
    pacing.ActiveSeconds = 0.0;
    breakFrame = -1;
    // Moved out before the call, so the callback cannot be run twice. As rewardGranted is already
    // set, a throw from it still ends the flow as granted.
    auto earned = std::move(rewardEarned);
    rewardEarned = nullptr;
    if (earned) earned();
    TrackRewarded("ad_reward_earned");
}

void AdsRuntime::EndRewardedUnavailable(const std::string& reason) {
    TrackRewarded("ad_reward_unavailable", {{"reason", reason}});
    EndRewardedFlow(true);
}

void AdsRuntime::EndRewardedFlow(bool unavailable) {
    // The result and the callbacks are taken out and the state is reset before any callback runs,
    // so a callback that asks for another second chance does not find this flow still busy.
    const bool granted = rewardGranted;
    auto closed = std::move(rewardClosed);
    std::function<void()> unavailableCallback;
    if (!granted && unavailable) unavailableCallback = std::move(rewardUnavailable);
    rewardEarned = nullptr;
    rewardClosed = nullptr;
    rewardUnavailable = nullptr;
    rewardPending = false;
    rewardRequested = false;
    rewardShown = false;
    rewardGranted = false;
    if (!pacing.InFlight && !privacyForm) ReleasePause();
    // An exception from the unavailable callback is held back so that the closed callback still
    // runs, and is then passed on to the caller.
    std::exception_ptr failure;
    if (unavailableCallback) {
        try {
            unavailableCallback();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (closed) closed(granted);
    if (failure) std::rethrow_exception(failure);
}

void AdsRuntime::CancelRewardedForSceneChange() {
    if (!RewardedBusy()) return;
    // An advert already requested from the SDK can still appear in the next scene, so it is
    // treated as late. A request that was only waiting for a load leaves nothing behind.
    if (rewardRequested) {
        lateRewardedPossible = true;
        lateRewardedPossibleSince = Now();
    }
    // Emptied before the flow ends, so that no callback reaches the scene that is going away.
    rewardEarned = nullptr;
    rewardClosed = nullptr;
    rewardUnavailable = nullptr;
    EndRewardedFlow(false);
}

void AdsRuntime::OnRewardedShown() {
    if (!rewardRequested && !lateRewardedPossible) return;
    // Only the first shown event restarts the wait; a repeated one cannot put off the time-out.
    if (rewardRequested && !rewardShown) rewardWaitSeconds = 0.0f;
    if (!rewardRequested) {
        // A late advert is back on screen: it holds the game until it closes.
        lateRewardedOnScreen = true;
        lateRewardedShownWait = 0.0;
    }
    rewardShown = true;
    TakePause();
    pacing.ActiveSeconds = 0.0;
    TrackRewarded("ad_shown");
}

void AdsRuntime::OnRewardedClosed(bool finished) {
    // The grant comes first, because EndRewardedFlow reads rewardGranted to tell the game whether
    // the reward was earned.
    if (finished) GrantReward();
    if (rewardRequested || lateRewardedPossible) TrackRewarded("ad_closed");
    lateRewardedPossible = false;
    lateRewardedOnScreen = false;
    EndRewardedFlow(false);
}

void AdsRuntime::OnRewardedShowFailed() {
    if (rewardRequested) TrackRewarded("ad_show_failed");
    lateRewardedPossible = false;
    lateRewardedOnScreen = false;
    // With no flow running, the other branch has no callbacks to call and serves to release the
    // pause that a late advert on screen had taken.
    if (RewardedBusy())
        EndRewardedUnavailable("show_failed");
    else
        EndRewardedFlow(false);
}

void AdsRuntime::OnRewardedLoaded(bool precache) {
    if (consecutiveRewardedLoadFailures > 0)
        TrackAds("ad_load_recovered", Rewarded, "", {{"attempts", consecutiveRewardedLoadFailures}});
    consecutiveRewardedLoadFailures = 0;
    TrackAds("ad_loaded", Rewarded, "", {{"is_precache", precache ? 1 : 0}});
}

void AdsRuntime::OnRewardedFailedToLoad() {
    ++consecutiveRewardedLoadFailures;
    if (consecutiveRewardedLoadFailures == 1) TrackAds("ad_load_failed", Rewarded, "");
    // Ends a waiting request at once, so the player does not sit through the rest of the load
    // limit.
    if (rewardPending) EndRewardedUnavailable("load_failed");
}

} // namespace Runtime::AnalyticsIntegration
