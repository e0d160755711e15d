#pragma once
#include <functional>

namespace Infrastructure::Services::AsyncOperationQueue {

// A loading step that finishes some time later.
class IProgressOperation {
public:
    virtual ~IProgressOperation() = default;
    // 0 to 1.
    virtual float Progress() const = 0;
    virtual bool IsDone() const = 0;
    // Runs the action once the step is done: at once when it already is.
    virtual void SubscribeOnReady(std::function<void()> action) = 0;
};

} // namespace Infrastructure::Services::AsyncOperationQueue
