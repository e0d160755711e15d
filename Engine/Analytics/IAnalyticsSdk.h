#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Analytics/AnalyticsTypes.h"
#include "Engine/Analytics/DependencyCheck.h"

namespace Engine::Analytics {

// The SDK's app handle; the game only needs to know it exists.
struct AnalyticsApp {
    std::string Name;
};

// The analytics and crash-reporting SDK as the game calls it. Every call may throw.
class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;

    // Starts the dependency check; the SDK may be used once it ends Available.
    virtual std::shared_ptr<DependencyCheck> CheckAndFixDependenciesAsync() = 0;
    virtual std::shared_ptr<const AnalyticsApp> DefaultInstance() = 0;

    virtual void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;

    virtual void SetCrashCollectionEnabled(bool enabled) = 0;
    virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
};

} // namespace Engine::Analytics
