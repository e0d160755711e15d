#pragma once
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace Engine::Ads {

// First in, first out, filled from any thread and drained on the main thread. An empty
// queue is seen without taking the lock.
class AdsCallbackQueue {
public:
    using Action = std::function<void()>;

    void Enqueue(Action action) {
        std::lock_guard lock(mutex_);
        actions_.push_back(std::move(action));
        count_.store(actions_.size(), std::memory_order_release);
    }

    bool TryDequeue(Action& action) {
        if (count_.load(std::memory_order_acquire) == 0) return false;
        std::lock_guard lock(mutex_);
        if (actions_.empty()) return false;
        action = std::move(actions_.front());
        actions_.pop_front();
        count_.store(actions_.size(), std::memory_order_release);
        return true;
    }

    std::size_t Count() const { return count_.load(std::memory_order_acquire); }

    void Clear() {
        std::lock_guard lock(mutex_);
        actions_.clear();
        count_.store(0, std::memory_order_release);
    }

private:
    std::mutex mutex_;
    std::deque<Action> actions_;
    std::atomic<std::size_t> count_{0};
};

} // namespace Engine::Ads
