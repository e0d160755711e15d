#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Infrastructure/Services/AsyncOperationQueue/Signal.h"

namespace Infrastructure::Services::AsyncOperationQueue {

// Runs its signals one after the other: each starts when the one before reports ready.
class AsyncSignalQueue {
public:
    // Argument-null when any signal is missing. The queue must outlive the signals' runs.
    AsyncSignalQueue(std::initializer_list<std::shared_ptr<Signal>> signals);
    explicit AsyncSignalQueue(std::vector<std::shared_ptr<Signal>> signals);

    // Logs "No operations to run" for an empty queue.
    void Run();
    void RunFrom(std::size_t index);
    // True when every signal reports done; an empty queue counts as done.
    bool IsDone() const;

    const std::vector<std::shared_ptr<Signal>>& Signals() const { return signals_; }

private:
    std::vector<std::shared_ptr<Signal>> signals_;
};

} // namespace Infrastructure::Services::AsyncOperationQueue
