/*
 * Chains signals by recursion through callbacks: RunFrom starts one signal and subscribes a call
 * for the next index to its completion. Operations that are already done may call back at once, so
 * several steps can run inside a single Run call.
 */
#include "Infrastructure/Services/AsyncOperationQueue/AsyncSignalQueue.h"

#include <algorithm>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"

namespace Infrastructure::Services::AsyncOperationQueue {

AsyncSignalQueue::AsyncSignalQueue(std::initializer_list<std::shared_ptr<Signal>> signals)
    : AsyncSignalQueue(std::vector<std::shared_ptr<Signal>>(signals)) {}

AsyncSignalQueue::AsyncSignalQueue(std::vector<std::shared_ptr<Signal>> signals) : signals_(std::move(signals)) {
    if (std::any_of(signals_.begin(), signals_.end(), [](const auto& s) { return !s; })) {
        throw Engine::ArgumentNullError("signals");
    }
}

void AsyncSignalQueue::Run() {
    if (signals_.empty()) {
        Engine::Log::Warning("No operations to run");
        return;
    }
    RunFrom(0);
}

void AsyncSignalQueue::RunFrom(std::size_t index) {
    if (index >= signals_.size()) return;
    Signal& signal = *signals_[index];
    signal.Run();
    // The signal must have run first, since OnReady throws without an operation. The last signal
    // gets no callback, which ends the chain.
    if (index + 1 < signals_.size()) signal.OnReady([this, index] { RunFrom(index + 1); });
}

bool AsyncSignalQueue::IsDone() const {
    return std::all_of(signals_.begin(), signals_.end(), [](const auto& s) { return s->IsDone(); });
}

} // namespace Infrastructure::Services::AsyncOperationQueue
