/*
 * Resolves the analytics SDK through the host: Of returns the provided one, or builds a
 * LocalAnalyticsSdk and provides it so that later calls can find it. Find does not create one, and
 * Install rejects null.
 */
#include "Engine/Analytics/AnalyticsSdk.h"

#include "Engine/Analytics/LocalAnalyticsSdk.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Platform/IFileSystem.h"

namespace Engine::Analytics {

IAnalyticsSdk& AnalyticsSdk::Of(Host& host) {
    if (IAnalyticsSdk* sdk = Find(host)) return *sdk;
    LocalAnalyticsOptions options;
    // Without an application, or when its path throws, EventsFile stays empty and the local SDK
    // writes no file.
    if (IApplication* application = host.Find<IApplication>()) {
        try {
            options.EventsFile = CombinePath(application->PersistentDataPath(), LocalAnalyticsSdk::DefaultEventsFileName);
        } catch (const std::exception& error) {
            // Events still reach the SDK; only the local record is lost.
            Log::Exception(error, "Analytics events file");
        }
    }
    auto sdk = std::make_shared<LocalAnalyticsSdk>(std::move(options));
    // Taken before the move below, which leaves sdk null.
    IAnalyticsSdk& ref = *sdk;
    host.Provide<IAnalyticsSdk>(std::move(sdk));
    return ref;
}

IAnalyticsSdk* AnalyticsSdk::Find(const Host& host) { return host.Find<IAnalyticsSdk>(); }

void AnalyticsSdk::Install(Host& host, std::shared_ptr<IAnalyticsSdk> sdk) {
    if (!sdk) throw ArgumentNullError("sdk");
    host.Provide<IAnalyticsSdk>(std::move(sdk));
}

} // namespace Engine::Analytics
