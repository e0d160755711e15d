#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Engine/Analytics/IAnalyticsSdk.h"

namespace Engine::Analytics {

// The SDK calls, for making one of them fail.
enum class AnalyticsCall {
    CheckDependencies,
    // The check starts but ends with a failure instead of a status.
    DependencyResult,
    DefaultInstance,
    SetConsent,
    SetAnalyticsCollectionEnabled,
    LogEvent,
    SetCrashCollectionEnabled,
    SetReportUncaughtExceptionsAsFatal,
    SetCustomKey,
};

struct LocalAnalyticsOptions {
    // Every logged event is appended here as one JSON line; empty writes no file.
    std::string EventsFile;
    // Seconds of the engine's unscaled time the dependency check takes; nullopt: it never
    // ends on its own (a test completes it).
    std::optional<double> DependencyCheckSeconds = 0.0;
    DependencyStatus DependencyResult = DependencyStatus::Available;
};

// Our stand-in for the analytics and crash-reporting SDK: it keeps what the game set
// (consent, switches, crash keys), records logged events in memory and as JSON lines
// in a local file, and can be made slow, unavailable or failing.
class LocalAnalyticsSdk final : public IAnalyticsSdk {
public:
    static constexpr const char* DefaultEventsFileName = "analytics_events.jsonl";

    struct LoggedEvent {
        std::string Name;
        std::vector<Parameter> Parameters;
    };

    explicit LocalAnalyticsSdk(LocalAnalyticsOptions options = {});

    std::shared_ptr<DependencyCheck> CheckAndFixDependenciesAsync() override;
    std::shared_ptr<const AnalyticsApp> DefaultInstance() override;
    void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    // Dropped while analytics collection is off.
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
    void SetCrashCollectionEnabled(bool enabled) override;
    void SetReportUncaughtExceptionsAsFatal(bool fatal) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;

    // From now on the call throws InvalidOperationError with the message (a default one
    // naming the call when empty).
    void FailOn(AnalyticsCall call, std::string message = {});
    void StopFailing(AnalyticsCall call);

    const LocalAnalyticsOptions& Options() const { return options_; }
    void SetDependencyResult(DependencyStatus status) { options_.DependencyResult = status; }
    void SetDependencyCheckSeconds(std::optional<double> seconds) { options_.DependencyCheckSeconds = seconds; }

    const std::vector<LoggedEvent>& Events() const { return events_; }
    // Consent as last set, per type; a type never set is missing.
    const std::map<ConsentType, ConsentStatus>& Consent() const { return consent_; }
    bool AnalyticsCollectionEnabled() const { return analyticsCollection_; }
    bool CrashCollectionEnabled() const { return crashCollection_; }
    bool ReportUncaughtExceptionsAsFatal() const { return uncaughtFatal_; }
    const std::map<std::string, std::string>& CustomKeys() const { return customKeys_; }
    // The check the last CheckAndFixDependenciesAsync started; null before.
    const std::shared_ptr<DependencyCheck>& LastDependencyCheck() const { return lastCheck_; }
    int DependencyCheckCount() const { return checks_; }

private:
    void ThrowIfFailing(AnalyticsCall call) const;
    void Append(const LoggedEvent& event);

    LocalAnalyticsOptions options_;
    std::map<AnalyticsCall, std::string> failing_;
    std::vector<LoggedEvent> events_;
    std::map<ConsentType, ConsentStatus> consent_;
    bool analyticsCollection_ = true;
    bool crashCollection_ = true;
    bool uncaughtFatal_ = true;
    std::map<std::string, std::string> customKeys_;
    std::shared_ptr<DependencyCheck> lastCheck_;
    std::shared_ptr<const AnalyticsApp> app_;
    int checks_ = 0;
    bool warnedFile_ = false;
};

} // namespace Engine::Analytics
