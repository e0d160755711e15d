/*
 * Runs store updates as routines that wait frame by frame and record their progress in state_.
 * Check refreshes the state and info_, Begin checks again and then downloads, and Install acts
 * only on a Ready state.
 */
#include "Runtime/UI/Windows/StoreUpdateBackend.h"

#include "Engine/Time/Time.h"

namespace Runtime::UI::Windows {

namespace {

// Install status is tested before availability, so an update already downloaded is Ready even if
// the store still lists it as available.
GardenUpdateState FromInfo(const Engine::StoreUpdateInfo& info) {
    using Engine::StoreInstallStatus;
    if (info.InstallStatus == StoreInstallStatus::Downloaded) return GardenUpdateState::Ready;
    if (info.InstallStatus == StoreInstallStatus::Downloading || info.InstallStatus == StoreInstallStatus::Pending)
        return GardenUpdateState::Downloading;
    if (info.Availability == Engine::StoreUpdateAvailability::Available && info.FlexibleAllowed)
        return GardenUpdateState::Available;
    return GardenUpdateState::None;
}

} // namespace

Engine::Routine StoreUpdateBackend::Check() {
    if (!Supported()) co_return;
    if (!manager_) manager_ = store_->CreateManager();
    const std::shared_ptr<Engine::StoreUpdateRequest> request = manager_->RequestUpdateInfo();
    // Unscaled time lets the limit run out even while the game's time scale is zero.
    const double deadline = Engine::Time::UnscaledTime() + CheckTimeoutSeconds;
    while (request && !request->IsDone() && Engine::Time::UnscaledTime() < deadline) co_await Engine::NextFrame();
    if (request && request->IsSuccessful()) {
        info_ = request->Info();
        versionCode_ = info_->AvailableVersionCode;
        state_ = FromInfo(*info_);
    } else {
        // A null, failed or timed-out request ends here; info_ and versionCode_ keep their earlier
        // values.
        state_ = GardenUpdateState::None;
    }
}

Engine::Routine StoreUpdateBackend::Begin() {
    co_await Check();
    // The download needs the info from a check, so both the state and info_ are tested before it
    // is dereferenced.
    if (state_ != GardenUpdateState::Available || !info_) co_return;
    download_ = manager_->StartFlexibleUpdate(*info_);
    state_ = GardenUpdateState::Downloading;
    // A background download takes what it takes: no time limit.
    while (download_ && !download_->IsDone()) co_await Engine::NextFrame();
    // A finished download counts only with the status Downloaded; another status, or a null
    // download, gives None.
    state_ = download_ && download_->Status() == Engine::StoreInstallStatus::Downloaded ? GardenUpdateState::Ready
                                                                                       : GardenUpdateState::None;
}

Engine::Routine StoreUpdateBackend::Install() {
    // Only a downloaded update can be completed; in other states the call leaves everything
    // unchanged.
    if (!Supported() || state_ != GardenUpdateState::Ready) co_return;
    if (!manager_) manager_ = store_->CreateManager();
    const std::shared_ptr<Engine::StoreUpdateRequest> completion = manager_->CompleteUpdate();
    const double deadline = Engine::Time::UnscaledTime() + InstallTimeoutSeconds;
    while (completion && !completion->IsDone() && Engine::Time::UnscaledTime() < deadline) co_await Engine::NextFrame();
    // Still here: the app did not restart.
    state_ = GardenUpdateState::Failed;
}

} // namespace Runtime::UI::Windows
