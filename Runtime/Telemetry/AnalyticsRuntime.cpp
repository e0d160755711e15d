/*
 * Boots the analytics runtime and carries events and context values from the game to the SDK.
 * Bootstrap loads the config and creates the component; Initialize installs it as the
 * GameTelemetry sink and launches the StartSdk coroutine, which ends in FinishStart. Events pass
 * through Track into the buffer and, once that is opened, through AnalyticsSink to the SDK, while
 * context values sit in a map and go to the crash keys directly. Status, consent and the current
 * instance are process-wide statics, so consent can be answered before a runtime exists. Once
 * stopped is set, Track and Context drop what they are given.
 */
#include "Runtime/Telemetry/AnalyticsRuntime.h"

#include <exception>

#include "Engine/Analytics/IAnalyticsSdk.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/TypeName.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/Telemetry/TelemetryConfig.h"

namespace Runtime::Telemetry {
namespace Analytics = Engine::Analytics;

namespace {

// Shared by the static methods and outlives a single runtime; instance is a plain pointer that
// OnDestroy clears.
struct RuntimeStatics {
    std::string status = AnalyticsRuntime::NotStartedStatus;
    bool analyticsConsentExpected = false;
    // Empty means that no answer was given, which AnalyticsConsent() reports apart from a refusal.
    std::optional<bool> analyticsConsent;
    AnalyticsRuntime* instance = nullptr;
};

// Built on first use, so a static method called early does not depend on the order in which
// globals are initialized.
RuntimeStatics& Statics() {
    static RuntimeStatics statics;
    return statics;
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

} // namespace

// Hands events to the SDK with their types; context stays with the runtime.
class AnalyticsRuntime::AnalyticsSink final : public ITelemetrySink {
public:
    explicit AnalyticsSink(Analytics::IAnalyticsSdk& analytics) : sdk(analytics) {}

    void Track(const std::string& name, const std::vector<TelemetryParameter>& parameters) override {
        std::vector<Analytics::Parameter> converted;
        converted.reserve(parameters.size());
        for (const TelemetryParameter& p : parameters) {
            // Numbers keep their type: 5 arrives as an integer and 0.5 as a double. Text is what
            // remains for the last branch, where ValueText returns it unchanged.
            if (const auto* integer = std::get_if<std::int64_t>(&p.Value)) converted.push_back({p.Name, *integer});
            else if (const auto* real = std::get_if<double>(&p.Value)) converted.push_back({p.Name, *real});
            else converted.push_back({p.Name, p.ValueText()});
        }
        sdk.LogEvent(name, converted);
    }

    void Context(const std::string&, const std::string&) override {}

private:
    // Not owned; the SDK must outlive the buffer's hold on this sink.
    Analytics::IAnalyticsSdk& sdk;
};

AnalyticsRuntime::AnalyticsRuntime() = default;
AnalyticsRuntime::~AnalyticsRuntime() = default;

const std::string& AnalyticsRuntime::Status() { return Statics().status; }
AnalyticsRuntime* AnalyticsRuntime::Instance() { return Statics().instance; }

// Leaves status alone, which Bootstrap overwrites anyway. With the instance cleared,
// SetAnalyticsConsent only stores its answer until Initialize registers a runtime.
void AnalyticsRuntime::ResetConsentStatics() {
    RuntimeStatics& s = Statics();
    s.analyticsConsent.reset();
    s.analyticsConsentExpected = false;
    s.instance = nullptr;
}

bool AnalyticsRuntime::AnalyticsConsentExpected() { return Statics().analyticsConsentExpected; }

std::optional<bool> AnalyticsRuntime::AnalyticsConsent() { return Statics().analyticsConsent; }

void AnalyticsRuntime::ExpectAnalyticsConsent() { Statics().analyticsConsentExpected = true; }

void AnalyticsRuntime::SetAnalyticsConsent(bool granted) {
    Statics().analyticsConsent = granted;
    // A runtime that is not ready may have no SDK yet. Its FinishStart reads the stored answer, so
    // skipping the call here loses nothing.
    if (AnalyticsRuntime* runtime = Statics().instance; runtime && runtime->ready) runtime->ApplyConsent();
}

void AnalyticsRuntime::Bootstrap(Engine::IResources* resources, Engine::AssetTypeRegistry* registry,
                                 const TelemetryPlatform& platform) {
    // Set first so that the early returns below leave it in place. A preview run keeps it too,
    // because only StartSdk and what it calls move the status on.
    Statics().status = DisabledStatus;
    if (!platform.Scenes) return;
    // The type has to be known before TryLoad asks for it by name.
    if (registry) RegisterTelemetryConfigTypes(*registry);
    std::shared_ptr<const TelemetryConfig> loaded;
    try {
        if (resources) loaded = resources->TryLoad<TelemetryConfig>(TelemetryConfig::ResourceName);
    } catch (const std::exception& error) {
        // A config that fails to load is logged and means no telemetry; the exception does not go
        // on to the load hook's caller.
        Engine::Log::Exception(error, "[Telemetry] Loading TelemetryConfig");
        return;
    }
    if (!loaded) return;
    const Engine::IApplication* application = platform.Application;
    // Only builds that boot telemetry get a runtime: one with the SDK (IsAndroid), or a
    // preview build that logs events without it (IsEditor).
    if (!application || !(application->IsEditor() || application->IsAndroid() || platform.PhoneServices)) return;
    Engine::GameObject& object = platform.Scenes->PersistentScene().CreateGameObject(ObjectName);
    object.AddComponent<AnalyticsRuntime>().Initialize(std::move(loaded), platform);
}

void AnalyticsRuntime::Initialize(std::shared_ptr<const TelemetryConfig> value, TelemetryPlatform given) {
    if (!value) throw Engine::ArgumentNullError("config");
    config = std::move(value);
    platform = std::move(given);
    Statics().instance = this;
    const Engine::IApplication* application = platform.Application;
    preview = application && application->IsEditor();
    // The SDK is still started for a disabled config, so that FinishStart can switch its
    // collection off explicitly; the closed buffer ignores the later Ready.
    if (!config->Enabled && !preview) buffer.Disable();
    GameTelemetry::Install(this, application);
    // Drops the subscription of an earlier call, even when the new platform has no scenes to
    // subscribe to.
    sceneLoaded.Reset();
    if (platform.Scenes) {
        sceneLoaded = platform.Scenes->SceneLoaded.Add(
            [this](Engine::Scene& scene, Engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    }
    // A preview stays not ready for good: Track writes to the log before it reaches the buffer,
    // and Context only fills the map.
    if (preview || !platform.Sdk) return;
    sdk = platform.Sdk();
    if (!sdk) return;
    StartRoutine(StartSdk());
}

// Waits for the dependency check in two stages, first until it is done or the deadline passes,
// then for as long as it takes. A check of 20 seconds turns the status to slow at 15 and still
// goes on to FinishStart at 20. The runtime can be destroyed during either wait, hence the test of
// stopped after each.
Engine::Routine AnalyticsRuntime::StartSdk() {
    std::shared_ptr<Analytics::DependencyCheck> check;
    try {
        Statics().status = InitializingStatus;
        check = sdk->CheckAndFixDependenciesAsync();
        // Thrown to reach the handler below, so a missing check ends the start the same way as a
        // failing SDK call.
        if (!check) throw Engine::InvalidOperationError("The SDK gave no dependency check");
    } catch (const std::exception& error) {
        StopCollection("Initialization failed: " + Engine::ShortTypeName(typeid(error)));
        co_return;
    }
    // The waits are named locals: this compiler destroys temporaries in a co_await
    // operand twice, which would release the check under our feet.
    const double deadline = Engine::Time::UnscaledTime() + SlowDependencyCheckSeconds;
    // The coroutine's own shared_ptr keeps the check alive across both waits, so the lambdas can
    // hold a plain pointer.
    const Analytics::DependencyCheck* pending = check.get();
    auto checkOrDeadline = Engine::WaitUntil([pending, deadline] {
        return pending->IsDone() || Engine::Time::UnscaledTime() >= deadline;
    });
    co_await checkOrDeadline;
    // Asked again because the first wait also ends at the deadline; a check that is done by then
    // is not reported as slow.
    if (!check->IsDone()) {
        Statics().status = SlowStatus;
        Engine::Log::Warning(std::string("[Telemetry] ") + SlowStatus);
    }
    if (stopped) co_return;
    auto checkDone = Engine::WaitUntil([pending] { return pending->IsDone(); });
    co_await checkDone;
    if (stopped) co_return;
    try {
        const Analytics::DependencyStatus status = check->Result();
        if (status != Analytics::DependencyStatus::Available) {
            StopCollection("Dependencies unavailable: " + std::string(Analytics::ToString(status)));
            co_return;
        }
        FinishStart();
    } catch (const std::exception& error) {
        StopCollection("Initialization failed: " + Engine::ShortTypeName(typeid(error)));
    }
}

// Runs once the dependencies are available. Consent and the collection switches are set before the
// buffer opens, so held events do not reach the SDK ahead of them. An exception here returns to
// StartSdk, which stops collection.
void AnalyticsRuntime::FinishStart() {
    // StopCollection touches the SDK's switches only when this was obtained.
    app = sdk->DefaultInstance();
    ApplyConsent();
    sdk->SetAnalyticsCollectionEnabled(config->Enabled && config->AnalyticsCollection);
    sdk->SetCrashCollectionEnabled(config->Enabled && config->CrashCollection);
    sdk->SetReportUncaughtExceptionsAsFatal(false);
    // From here Context also writes to the SDK; values stored earlier are sent by the loop over
    // the map below.
    ready = true;
    Statics().status = config->Enabled ? ReadyStatus : CollectionDisabledStatus;
    if (const Engine::IApplication* application = platform.Application; application && application->IsDebugBuild()) {
        Engine::Log::Info("[Telemetry] " + Statics().status + " (analytics collection " +
                          OnOff(config->Enabled && config->AnalyticsCollection) + ", crash collection " +
                          OnOff(config->Enabled && config->CrashCollection) + ")");
    }
    const Engine::IApplication* application = platform.Application;
    Context("app_version", application ? application->Version() : std::string());
    if (CrashKeysAllowed()) {
        for (const auto& [key, value] : context) sdk->SetCustomKey(key, value);
    }
    // Comes last because it sends the held events at once, in order.
    buffer.Ready(std::make_shared<AnalyticsSink>(*sdk));
}

// Analytics storage needs both config switches and, once an answer is expected, a granted one.
// With an answer expected but none given, value_or(false) yields Denied; a later
// SetAnalyticsConsent(true) runs this again and yields Granted. The three ad entries are denied in
// either case.
void AnalyticsRuntime::ApplyConsent() {
    const RuntimeStatics& s = Statics();
    const bool answered = !s.analyticsConsentExpected || s.analyticsConsent.value_or(false);
    const bool analytics = config->Enabled && config->AnalyticsCollection && answered;
    using Analytics::ConsentStatus;
    using Analytics::ConsentType;
    try {
        sdk->SetConsent({
            {ConsentType::AnalyticsStorage, analytics ? ConsentStatus::Granted : ConsentStatus::Denied},
            {ConsentType::AdStorage, ConsentStatus::Denied},
            {ConsentType::AdUserData, ConsentStatus::Denied},
            {ConsentType::AdPersonalization, ConsentStatus::Denied},
        });
    } catch (const std::exception& error) {
        // Logged and swallowed, so it neither ends FinishStart nor reaches the caller of
        // SetAnalyticsConsent.
        Engine::Log::Warning(std::string("[Telemetry] Consent update failed: ") + error.what());
    }
}

// The runtime stays installed as the sink, and stopped makes its Track and Context return at once.
// Disabling the buffer also discards the events still held.
void AnalyticsRuntime::StopCollection(const std::string& reason) {
    stopped = true;
    buffer.Disable();
    if (app && sdk) {
        // Each switch has its own try block, so a failure of the first does not skip the second.
        try {
            sdk->SetAnalyticsCollectionEnabled(false);
        } catch (const std::exception&) {
        }
        try {
            sdk->SetCrashCollectionEnabled(false);
        } catch (const std::exception&) {
        }
    }
    Statics().status = reason;
    Engine::Log::Warning("[Telemetry] " + reason + ". Gameplay continues without telemetry.");
}

bool AnalyticsRuntime::CrashKeysAllowed() const { return config && config->Enabled && config->CrashCollection; }

// A preview obeys the same config switches and then needs LogEditorEvents as well. An event "wave"
// with index 3 and time 1.5 is logged as "[Telemetry preview] wave index=3, time=1.5".
void AnalyticsRuntime::Track(const std::string& name, const std::vector<TelemetryParameter>& parameters) {
    if (stopped || !config || !config->AnalyticsCollection || !config->Enabled) return;
    if (!preview) {
        buffer.Track(name, parameters);
        return;
    }
    if (!config->LogEditorEvents) return;
    std::string line = "[Telemetry preview] " + name + " ";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) line += ", ";
        line += parameters[i].Name + "=" + parameters[i].ValueText();
    }
    Engine::Log::Info(line);
}

void AnalyticsRuntime::Context(const std::string& key, const std::string& value) {
    if (stopped) return;
    // Stored whether or not the SDK is ready; a repeated key keeps only its latest value.
    context[key] = value;
    if (ready && CrashKeysAllowed()) sdk->SetCustomKey(key, value);
}

void AnalyticsRuntime::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode /*mode*/) { Context("scene", scene.Name()); }

// Setting stopped makes a suspended StartSdk leave when it resumes. The instance is cleared only
// if it is still this one, so a newer runtime keeps its place. The scene handler and GameTelemetry
// both hold a plain pointer to this object and must let go of it here.
void AnalyticsRuntime::OnDestroy() {
    stopped = true;
    if (Statics().instance == this) Statics().instance = nullptr;
    sceneLoaded.Reset();
    GameTelemetry::Remove(this);
    buffer.Disable();
}

} // namespace Runtime::Telemetry
