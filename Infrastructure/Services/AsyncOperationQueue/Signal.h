#pragma once
#include <functional>
#include <memory>

#include "Infrastructure/Services/AsyncOperationQueue/IProgressOperation.h"

namespace Infrastructure::Services::AsyncOperationQueue {

// What a queue's step shows of itself.
class IReadOnlySignal {
public:
    virtual ~IReadOnlySignal() = default;
    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
    // Invalid-operation before the signal has been run.
    virtual IReadOnlySignal& OnReady(std::function<void()> action) = 0;
};

// One queued step: a factory that starts it and the operation the last run returned.
class Signal final : public IReadOnlySignal {
public:
    using Factory = std::function<std::shared_ptr<IProgressOperation>()>;

    Signal() = default;
    explicit Signal(Factory action) : action_(std::move(action)) {}

    // Starts the step; without a factory the kept operation becomes none.
    std::shared_ptr<IProgressOperation> Run();
    bool IsDone() const override;
    float GetProgress() const override;
    Signal& OnReady(std::function<void()> action) override;

private:
    Factory action_;
    std::shared_ptr<IProgressOperation> operation_;
};

} // namespace Infrastructure::Services::AsyncOperationQueue
