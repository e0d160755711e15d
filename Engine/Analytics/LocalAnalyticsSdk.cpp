/*
 * Stands in for the analytics SDK: settings overwrite their last value, while events pile up in a
 * list and, if a path is set, in a file of JSON lines. Each SDK call asks ThrowIfFailing first, so
 * a call made to fail with FailOn throws before it changes anything. DependencyResult works
 * differently: the check is started, counted and returned, and the failure sits inside it.
 */
#include "Engine/Analytics/LocalAnalyticsSdk.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Time/Time.h"

namespace Engine::Analytics {
namespace {

std::string_view CallName(AnalyticsCall call) {
    switch (call) {
    case AnalyticsCall::CheckDependencies: return "CheckAndFixDependenciesAsync";
    case AnalyticsCall::DependencyResult: return "DependencyCheck";
    case AnalyticsCall::DefaultInstance: return "DefaultInstance";
    case AnalyticsCall::SetConsent: return "SetConsent";
    case AnalyticsCall::SetAnalyticsCollectionEnabled: return "SetAnalyticsCollectionEnabled";
    case AnalyticsCall::LogEvent: return "LogEvent";
    case AnalyticsCall::SetCrashCollectionEnabled: return "SetCrashCollectionEnabled";
    case AnalyticsCall::SetReportUncaughtExceptionsAsFatal: return "SetReportUncaughtExceptionsAsFatal";
    case AnalyticsCall::SetCustomKey: return "SetCustomKey";
    }
    return "?";
}

std::string UtcStamp() {
    using namespace std::chrono;
    const auto now = Time::UtcNow();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. 1700000000123 ms after the
    // epoch gives "2023-11-14T22:13:20.123Z". Before the epoch the remainder can be negative and
    // is written as 000.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis < 0 ? 0 : millis));
    return text;
}

} // namespace

LocalAnalyticsSdk::LocalAnalyticsSdk(LocalAnalyticsOptions options)
    : options_(std::move(options)), app_(std::make_shared<AnalyticsApp>(AnalyticsApp{"[DEFAULT]"})) {}

void LocalAnalyticsSdk::FailOn(AnalyticsCall call, std::string message) {
    // An empty message becomes the call's name plus " failed", as in "SetConsent failed".
    if (message.empty()) message = std::string(CallName(call)) + " failed";
    failing_[call] = std::move(message);
}

void LocalAnalyticsSdk::StopFailing(AnalyticsCall call) { failing_.erase(call); }

void LocalAnalyticsSdk::ThrowIfFailing(AnalyticsCall call) const {
    if (const auto it = failing_.find(call); it != failing_.end()) throw InvalidOperationError(it->second);
}

std::shared_ptr<DependencyCheck> LocalAnalyticsSdk::CheckAndFixDependenciesAsync() {
    ThrowIfFailing(AnalyticsCall::CheckDependencies);
    ++checks_;
    std::optional<double> dueAt;
    // At unscaled time 10 with 2 seconds set, the check is due at 12. Without seconds dueAt stays
    // empty and the check waits for Complete or Fail. The options are read here, so changing them
    // later affects only new checks.
    if (options_.DependencyCheckSeconds) dueAt = Time::UnscaledTime() + *options_.DependencyCheckSeconds;
    lastCheck_ = std::make_shared<DependencyCheck>(options_.DependencyResult, dueAt);
    if (const auto it = failing_.find(AnalyticsCall::DependencyResult); it != failing_.end()) {
        // Fail ends the check at once, even if its due time is still ahead; the caller meets the
        // error in Result.
        lastCheck_->Fail(std::make_exception_ptr(InvalidOperationError(it->second)));
    }
    return lastCheck_;
}

std::shared_ptr<const AnalyticsApp> LocalAnalyticsSdk::DefaultInstance() {
    ThrowIfFailing(AnalyticsCall::DefaultInstance);
    return app_;
}

void LocalAnalyticsSdk::SetConsent(const std::map<ConsentType, ConsentStatus>& consent) {
    ThrowIfFailing(AnalyticsCall::SetConsent);
    // Merges instead of replacing: after AdStorage is granted, a call with only AdUserData leaves
    // AdStorage granted.
    for (const auto& [type, status] : consent) consent_[type] = status;
}

void LocalAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    ThrowIfFailing(AnalyticsCall::SetAnalyticsCollectionEnabled);
    analyticsCollection_ = enabled;
}

void LocalAnalyticsSdk::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    ThrowIfFailing(AnalyticsCall::LogEvent);
    if (!analyticsCollection_) return;
    // Kept in memory before the write, so an unwritable file does not remove it from Events.
    events_.push_back({name, parameters});
    Append(events_.back());
}

void LocalAnalyticsSdk::SetCrashCollectionEnabled(bool enabled) {
    ThrowIfFailing(AnalyticsCall::SetCrashCollectionEnabled);
    crashCollection_ = enabled;
}

void LocalAnalyticsSdk::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    ThrowIfFailing(AnalyticsCall::SetReportUncaughtExceptionsAsFatal);
    uncaughtFatal_ = fatal;
}

void LocalAnalyticsSdk::SetCustomKey(const std::string& key, const std::string& value) {
    ThrowIfFailing(AnalyticsCall::SetCustomKey);
    customKeys_[key] = value;
}

void LocalAnalyticsSdk::Append(const LoggedEvent& event) {
    if (options_.EventsFile.empty()) return;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const Parameter& p : event.Parameters) {
        // The visit keeps each value's own type: text is quoted, the integer 3 stays 3. A repeated
        // name keeps its last value.
        std::visit([&](const auto& value) { parameters[p.Name] = value; }, p.Value);
    }
    nlohmann::ordered_json line;
    line["time"] = UtcStamp();
    line["event"] = event.Name;
    line["parameters"] = std::move(parameters);
    // Invalid UTF-8 in a name or text is replaced rather than losing the line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // Opened for each event in append mode, so earlier lines are kept; binary stops '\n' from
    // being translated.
    std::ofstream file(options_.EventsFile, std::ios::app | std::ios::binary);
    if (file) file << text << '\n';
    if (!file) {
        // A full disk or a read-only folder must not spam the log every event.
        if (!warnedFile_) Log::Warning("Analytics events cannot be written to '" + options_.EventsFile + "'");
        warnedFile_ = true;
    }
}

} // namespace Engine::Analytics
