#pragma once
#include <memory>

namespace Engine {

// Where the store's download of a newer version stands.
enum class StoreInstallStatus { Unknown, Pending, Downloading, Downloaded, Installing, Installed, Failed, Canceled };

// Whether the store has a newer version than the running one.
enum class StoreUpdateAvailability { Unknown, NotAvailable, Available, InProgress };

// What the store says about updates when asked.
struct StoreUpdateInfo {
    StoreInstallStatus InstallStatus = StoreInstallStatus::Unknown;
    StoreUpdateAvailability Availability = StoreUpdateAvailability::Unknown;
    // Whether the store lets this update download in the background while the game runs.
    bool FlexibleAllowed = false;
    int AvailableVersionCode = 0;
};

// One asynchronous store call, polled frame by frame on the main thread. The store's side
// finishes it; the game only reads it.
class StoreUpdateRequest {
public:
    bool IsDone() const { return done_; }
    bool IsSuccessful() const { return done_ && successful_; }
    // The answer of an info request; the defaults until it succeeded.
    const StoreUpdateInfo& Info() const { return info_; }
    // A download's status as it goes, and where it ended.
    StoreInstallStatus Status() const { return status_; }

    void SetStatus(StoreInstallStatus status) { status_ = status; }
    // The first Succeed or Fail decides.
    void Succeed(const StoreUpdateInfo& info) {
        if (done_) return;
        info_ = info;
        Succeed();
    }
    void Succeed() {
        if (done_) return;
        done_ = true;
        successful_ = true;
    }
    void Fail() {
        if (done_) return;
        done_ = true;
        successful_ = false;
    }

private:
    StoreUpdateInfo info_;
    StoreInstallStatus status_ = StoreInstallStatus::Unknown;
    bool done_ = false;
    bool successful_ = false;
};

// The store's update manager: its calls as the game makes them. Every call may throw.
class IStoreUpdateManager {
public:
    virtual ~IStoreUpdateManager() = default;

    virtual std::shared_ptr<StoreUpdateRequest> RequestUpdateInfo() = 0;
    // Downloads the update the info names in the background; the request ends with the download.
    virtual std::shared_ptr<StoreUpdateRequest> StartFlexibleUpdate(const StoreUpdateInfo& info) = 0;
    // Installs a downloaded update and restarts the app; the request ends only when that failed.
    virtual std::shared_ptr<StoreUpdateRequest> CompleteUpdate() = 0;
};

// The app store's in-app update service. Bound only where a store serves the game; the
// desktop build has none.
class IStoreUpdateService {
public:
    virtual ~IStoreUpdateService() = default;

    virtual std::unique_ptr<IStoreUpdateManager> CreateManager() = 0;
};

} // namespace Engine
