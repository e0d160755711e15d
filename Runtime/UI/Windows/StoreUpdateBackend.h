#pragma once
#include <memory>
#include <optional>

#include "Engine/Platform/IStoreUpdateService.h"
#include "Engine/Routines/Routine.h"
#include "Runtime/UI/Windows/GardenUpdateState.h"

namespace Runtime::UI::Windows {

// The store's update service in three timed routines that wait a frame at a time: check for an
// update, download it in the background, install it. Store calls may throw; the routine then
// ends with the error, for its runner to report.
class StoreUpdateBackend {
public:
    static constexpr double CheckTimeoutSeconds = 15.0;
    static constexpr double InstallTimeoutSeconds = 30.0;

    // Without a store nothing is supported and every routine ends at once.
    explicit StoreUpdateBackend(Engine::IStoreUpdateService* store = nullptr) : store_(store) {}

    bool Supported() const { return store_ != nullptr; }
    GardenUpdateState State() const { return state_; }
    // The version the last successful check reported.
    int VersionCode() const { return versionCode_; }

    Engine::Routine Check();
    Engine::Routine Begin();
    Engine::Routine Install();

private:
    Engine::IStoreUpdateService* store_ = nullptr;
    std::unique_ptr<Engine::IStoreUpdateManager> manager_;
    std::optional<Engine::StoreUpdateInfo> info_;
    std::shared_ptr<Engine::StoreUpdateRequest> download_;
    GardenUpdateState state_ = GardenUpdateState::None;
    int versionCode_ = 0;
};

} // namespace Runtime::UI::Windows
