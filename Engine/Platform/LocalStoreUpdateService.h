#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Engine/Platform/IStoreUpdateService.h"

namespace Engine {

class Host;

// The store calls, for making one of them throw.
enum class StoreUpdateCall { CreateManager, RequestUpdateInfo, StartFlexibleUpdate, CompleteUpdate };

struct LocalStoreUpdateOptions {
    // What the store reports when asked.
    StoreUpdateInfo Update;
    // Seconds of unscaled time an info request takes; nullopt: it never ends on its own
    // (a test finishes it).
    std::optional<double> InfoSeconds = 0.5;
    // Seconds a download takes; nullopt: it never ends on its own.
    std::optional<double> DownloadSeconds = 3.0;
    // Completing the install calls this instead of restarting the app; without one the
    // completion never ends, as when the store does not restart.
    std::function<void()> Restart;
};

// Our stand-in for the app store's update service: it answers from the update it is given,
// after the set times (checked each frame by Tick), keeps every request for a test to read
// or finish, and can be made to throw on any call. A finished download turns the reported
// update into a downloaded one, so the next info request says it is ready to install.
class LocalStoreUpdateService final : public IStoreUpdateService {
public:
    explicit LocalStoreUpdateService(LocalStoreUpdateOptions options = {});

    // A stand-in provided as the host's store service, ticked at the start of every frame.
    static std::shared_ptr<LocalStoreUpdateService> Install(Host& host, LocalStoreUpdateOptions options = {});
    // Update available: version 2, flexible allowed, nothing downloaded.
    static StoreUpdateInfo AvailableUpdate();
    // The same update already downloaded.
    static StoreUpdateInfo DownloadedUpdate();

    std::unique_ptr<IStoreUpdateManager> CreateManager() override;

    // Finishes the requests whose time has come, as of the unscaled time now.
    void Tick(double now);

    // From now on the call throws InvalidOperationError.
    void FailOn(StoreUpdateCall call) { failing_.insert(call); }
    void StopFailing(StoreUpdateCall call) { failing_.erase(call); }

    LocalStoreUpdateOptions& Options() { return options_; }
    int ManagersCreated() const { return managers_; }
    const std::vector<std::shared_ptr<StoreUpdateRequest>>& InfoRequests() const { return infoRequests_; }
    const std::vector<std::shared_ptr<StoreUpdateRequest>>& Downloads() const { return downloads_; }
    const std::vector<std::shared_ptr<StoreUpdateRequest>>& Completions() const { return completions_; }

private:
    class Manager;
    struct Pending {
        std::shared_ptr<StoreUpdateRequest> Request;
        std::optional<double> StartedAt;
        bool Download = false;
    };
    void ThrowIfFailing(StoreUpdateCall call) const;
    std::shared_ptr<StoreUpdateRequest> RequestInfo();
    std::shared_ptr<StoreUpdateRequest> StartDownload(const StoreUpdateInfo& info);
    std::shared_ptr<StoreUpdateRequest> Complete();

    LocalStoreUpdateOptions options_;
    std::set<StoreUpdateCall> failing_;
    std::vector<Pending> pending_;
    std::vector<std::shared_ptr<StoreUpdateRequest>> infoRequests_;
    std::vector<std::shared_ptr<StoreUpdateRequest>> downloads_;
    std::vector<std::shared_ptr<StoreUpdateRequest>> completions_;
    double now_ = 0.0;
    int managers_ = 0;
};

} // namespace Engine
