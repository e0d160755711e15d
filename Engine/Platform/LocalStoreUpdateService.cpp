/*
 * Simulates an app store's update flow with timers instead of a real store. Managers forward their
 * calls to the service, which records a request for each and queues checks and downloads in
 * pending_. Tick() advances the clock, finishes what is due and moves the install status in
 * options_.Update along, so later checks report a download's progress. Completions are not queued:
 * they only call the Restart option, if there is one.
 */
#include "Engine/Platform/LocalStoreUpdateService.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Errors.h"
#include "Engine/Host.h"
#include "Engine/Time/Time.h"

namespace Engine {

namespace {

const char* CallName(StoreUpdateCall call) {
    switch (call) {
    case StoreUpdateCall::CreateManager: return "CreateManager";
    case StoreUpdateCall::RequestUpdateInfo: return "RequestUpdateInfo";
    case StoreUpdateCall::StartFlexibleUpdate: return "StartFlexibleUpdate";
    case StoreUpdateCall::CompleteUpdate: return "CompleteUpdate";
    }
    return "a store call";
}

} // namespace

class LocalStoreUpdateService::Manager final : public IStoreUpdateManager {
public:
    // Keeps a plain reference, so a manager must not be used after the service is gone.
    explicit Manager(LocalStoreUpdateService& store) : store_(store) {}
    std::shared_ptr<StoreUpdateRequest> RequestUpdateInfo() override { return store_.RequestInfo(); }
    std::shared_ptr<StoreUpdateRequest> StartFlexibleUpdate(const StoreUpdateInfo& info) override {
        return store_.StartDownload(info);
    }
    std::shared_ptr<StoreUpdateRequest> CompleteUpdate() override { return store_.Complete(); }

private:
    LocalStoreUpdateService& store_;
};

LocalStoreUpdateService::LocalStoreUpdateService(LocalStoreUpdateOptions options) : options_(std::move(options)) {}

std::shared_ptr<LocalStoreUpdateService> LocalStoreUpdateService::Install(Host& host, LocalStoreUpdateOptions options) {
    auto store = std::make_shared<LocalStoreUpdateService>(std::move(options));
    std::weak_ptr<LocalStoreUpdateService> weak = store;
    // The hook holds a weak pointer so that it does not keep the store alive; once the store is
    // destroyed, the hook does nothing.
    host.AddFrameHook(FramePhase::BeginFrame, [weak] {
        if (auto s = weak.lock()) s->Tick(Time::UnscaledTime());
    });
    host.Provide<IStoreUpdateService>(store);
    return store;
}

StoreUpdateInfo LocalStoreUpdateService::AvailableUpdate() {
    StoreUpdateInfo info;
    info.Availability = StoreUpdateAvailability::Available;
    info.InstallStatus = StoreInstallStatus::Unknown;
    info.FlexibleAllowed = true;
    info.AvailableVersionCode = 2;
    return info;
}

StoreUpdateInfo LocalStoreUpdateService::DownloadedUpdate() {
    StoreUpdateInfo info = AvailableUpdate();
    info.InstallStatus = StoreInstallStatus::Downloaded;
    return info;
}

// Runs first in each store call, so a refused call is neither counted nor recorded and changes no
// status.
void LocalStoreUpdateService::ThrowIfFailing(StoreUpdateCall call) const {
    if (failing_.count(call) > 0) throw InvalidOperationError(std::string("The store refused ") + CallName(call) + ".");
}

std::unique_ptr<IStoreUpdateManager> LocalStoreUpdateService::CreateManager() {
    ThrowIfFailing(StoreUpdateCall::CreateManager);
    ++managers_;
    return std::make_unique<Manager>(*this);
}

std::shared_ptr<StoreUpdateRequest> LocalStoreUpdateService::RequestInfo() {
    ThrowIfFailing(StoreUpdateCall::RequestUpdateInfo);
    auto request = std::make_shared<StoreUpdateRequest>();
    infoRequests_.push_back(request);
    // The start time is that of the latest Tick(), or 0 before the first one, not the moment of
    // the call.
    pending_.push_back({request, now_, false});
    // With no delay set, the request is finished before it is returned, without waiting for a
    // frame. This also finishes any other pending request due at now_.
    if (options_.InfoSeconds && *options_.InfoSeconds <= 0.0) Tick(now_);
    return request;
}

std::shared_ptr<StoreUpdateRequest> LocalStoreUpdateService::StartDownload(const StoreUpdateInfo& info) {
    ThrowIfFailing(StoreUpdateCall::StartFlexibleUpdate);
    auto request = std::make_shared<StoreUpdateRequest>();
    request->SetStatus(StoreInstallStatus::Pending);
    downloads_.push_back(request);
    // Under way from now on: a check in the meantime says so.
    if (info.Availability == StoreUpdateAvailability::Available) options_.Update.InstallStatus = StoreInstallStatus::Pending;
    // Even with a delay of zero, a download waits for a later Tick() to finish.
    pending_.push_back({request, now_, true});
    return request;
}

std::shared_ptr<StoreUpdateRequest> LocalStoreUpdateService::Complete() {
    ThrowIfFailing(StoreUpdateCall::CompleteUpdate);
    auto request = std::make_shared<StoreUpdateRequest>();
    request->SetStatus(StoreInstallStatus::Installing);
    completions_.push_back(request);
    // The request is recorded before Restart runs, so the callback can already find it in
    // Completions().
    if (options_.Restart) options_.Restart();
    return request;
}

void LocalStoreUpdateService::Tick(double now) {
    now_ = now;
    for (Pending& pending : pending_) {
        StoreUpdateRequest& request = *pending.Request;
        // Skips requests finished from outside, such as by a test; they are removed after the
        // loop.
        if (request.IsDone()) continue;
        const std::optional<double>& seconds = pending.Download ? options_.DownloadSeconds : options_.InfoSeconds;
        // With 3 seconds set and a start at 10.0, a download is due from 13.0 on. Without a set
        // time it is never due.
        const bool due = seconds && now - *pending.StartedAt >= *seconds;
        if (!pending.Download) {
            // Answers with the update as it is now, not as it was when asked. Requests are handled
            // in the order they were made, so a check queued behind a download that finishes in
            // this same pass already reports it as downloaded.
            if (due) request.Succeed(options_.Update);
            continue;
        }
        if (!due) {
            // A tick at the very start time leaves the download Pending, so that state can be seen
            // before Downloading.
            if (now > *pending.StartedAt) {
                request.SetStatus(StoreInstallStatus::Downloading);
                options_.Update.InstallStatus = StoreInstallStatus::Downloading;
            }
            continue;
        }
        request.SetStatus(StoreInstallStatus::Downloaded);
        options_.Update.InstallStatus = StoreInstallStatus::Downloaded;
        request.Succeed();
    }
    std::erase_if(pending_, [](const Pending& p) { return p.Request->IsDone(); });
}

} // namespace Engine
