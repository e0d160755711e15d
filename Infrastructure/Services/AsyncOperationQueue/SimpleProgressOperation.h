#pragma once
#include <functional>
#include <vector>

#include "Infrastructure/Services/AsyncOperationQueue/IProgressOperation.h"

namespace Infrastructure::Services::AsyncOperationQueue {

// An operation its owner drives: it sets Progress and calls Ready once.
class SimpleProgressOperation final : public IProgressOperation {
public:
    float Progress() const override { return progress_; }
    void SetProgress(float progress) { progress_ = progress; }
    bool IsDone() const override { return done_; }

    void SubscribeOnReady(std::function<void()> action) override;
    // Completes the operation and runs the pending actions in subscription order; later
    // calls do nothing.
    void Ready();

private:
    float progress_ = 0.0f;
    bool done_ = false;
    std::vector<std::function<void()>> pending_;
};

} // namespace Infrastructure::Services::AsyncOperationQueue
