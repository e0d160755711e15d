#pragma once
#include <memory>

#include "Engine/Analytics/IAnalyticsSdk.h"

namespace Engine {
class Host;
}

namespace Engine::Analytics {

// The SDK a host uses: the one a test or platform installed, else our local stand-in
// writing "analytics_events.jsonl" in the data folder, made on first use.
class AnalyticsSdk {
public:
    static IAnalyticsSdk& Of(Host& host);
    static IAnalyticsSdk* Find(const Host& host);
    static void Install(Host& host, std::shared_ptr<IAnalyticsSdk> sdk);
};

} // namespace Engine::Analytics
