#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Scene/Behaviour.h"
#include "Runtime/Telemetry/ITelemetrySink.h"
#include "Runtime/Telemetry/TelemetryBuffer.h"

namespace Engine {
class AssetTypeRegistry;
class IApplication;
class IResources;
class Scene;
class SceneManager;
enum class LoadSceneMode;
namespace Analytics {
struct AnalyticsApp;
class IAnalyticsSdk;
} // namespace Analytics
} // namespace Engine

namespace Runtime::Telemetry {

class TelemetryConfig;

// What the telemetry takes from the platform, handed in by whoever boots it. Without
// scenes no scene context is kept; without an SDK maker the SDK is never started.
struct TelemetryPlatform {
    Engine::SceneManager* Scenes = nullptr;
    const Engine::IApplication* Application = nullptr;
    // Asked only when the SDK is started.
    std::function<Engine::Analytics::IAnalyticsSdk*()> Sdk;
    // The platform offers a phone's services (an ads SDK stand-in on the desktop), so
    // telemetry boots as it does on a phone.
    bool PhoneServices = false;
};

// The shipped telemetry sink: starts the analytics SDK in the background, holds up to
// 64 events until it is ready, applies the player's analytics consent, mirrors context
// values into the crash reports' keys, and shuts collection down with a warning when
// the SDK cannot start. Gameplay never waits for it.
class AnalyticsRuntime final : public Engine::Behaviour, public ITelemetrySink {
public:
    static constexpr int BufferCapacity = 64;
    // Real seconds after which a dependency check still running is reported as slow.
    static constexpr double SlowDependencyCheckSeconds = 15.0;
    static constexpr const char* ObjectName = "Analytics Runtime";

    static constexpr const char* NotStartedStatus = "Not started";
    static constexpr const char* DisabledStatus = "Disabled";
    static constexpr const char* InitializingStatus = "Initializing";
    static constexpr const char* SlowStatus = "Dependency check is slow; still waiting";
    static constexpr const char* ReadyStatus = "Ready";
    static constexpr const char* CollectionDisabledStatus = "Collection disabled";

    AnalyticsRuntime();
    ~AnalyticsRuntime() override;

    // Registers as the instance and the GameTelemetry sink, then (unless it only previews)
    // starts the SDK; a preview build (IsEditor) never starts it. Throws ArgumentNullError for a null config.
    void Initialize(std::shared_ptr<const TelemetryConfig> config, TelemetryPlatform platform = {});

    void Track(const std::string& name, const std::vector<TelemetryParameter>& parameters) override;
    void Context(const std::string& key, const std::string& value) override;

    bool IsReady() const { return ready; }
    bool IsStopped() const { return stopped; }
    int BufferedCount() const { return buffer.Count(); }
    const std::map<std::string, std::string>& ContextValues() const { return context; }

    // Before the first scene: reads "TelemetryConfig" and, only in builds that boot
    // telemetry (the application's IsEditor or IsAndroid flag), puts a runtime on an
    // object kept across scene loads.
    static void Bootstrap(Engine::IResources* resources, Engine::AssetTypeRegistry* registry,
                          const TelemetryPlatform& platform);
    // Earliest load hook: no consent answer, none expected, no instance.
    static void ResetConsentStatics();
    // From now on analytics storage needs an explicit granted answer.
    static void ExpectAnalyticsConsent();
    // Stores the answer; applied at once when the SDK is ready, else when it becomes ready.
    static void SetAnalyticsConsent(bool granted);
    static bool AnalyticsConsentExpected();
    // The last answer given, if any.
    static std::optional<bool> AnalyticsConsent();
    static const std::string& Status();
    static AnalyticsRuntime* Instance();

    void OnDestroy() override;

private:
    class AnalyticsSink;

    Engine::Routine StartSdk();
    void FinishStart();
    void ApplyConsent();
    void StopCollection(const std::string& reason);
    bool CrashKeysAllowed() const;
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);

    std::shared_ptr<const TelemetryConfig> config;
    std::shared_ptr<const Engine::Analytics::AnalyticsApp> app;
    Engine::Analytics::IAnalyticsSdk* sdk = nullptr;
    bool preview = false;
    bool ready = false;
    bool stopped = false;
    TelemetryBuffer buffer{BufferCapacity};
    std::map<std::string, std::string> context;
    TelemetryPlatform platform;
    Engine::Subscription sceneLoaded;
};

} // namespace Runtime::Telemetry
