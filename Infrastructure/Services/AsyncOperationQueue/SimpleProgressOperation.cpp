/*
 * Holds actions until Ready is called, then runs them in order.
 */
#include "Infrastructure/Services/AsyncOperationQueue/SimpleProgressOperation.h"

namespace Infrastructure::Services::AsyncOperationQueue {

void SimpleProgressOperation::SubscribeOnReady(std::function<void()> action) {
    if (!done_) {
        pending_.push_back(std::move(action));
        return;
    }
    if (action) action();
}

void SimpleProgressOperation::Ready() {
    if (done_) return;
    // Set before the actions run, so one that subscribes again is called at once instead of
    // joining the emptied pending list.
    done_ = true;
    auto actions = std::move(pending_);
    pending_.clear();
    for (auto& action : actions) {
        if (action) action();
    }
}

} // namespace Infrastructure::Services::AsyncOperationQueue
