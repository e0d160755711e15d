#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Engine/Core/Event.h"

namespace Engine::Ads {

// An event an SDK may raise from any thread. Handlers run on the raising thread; once a
// subscription is reset no handler of it runs or is still running, so a listener may go
// right after letting go. Handlers must not block.
template <class... Args> class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    SdkEvent() = default;
    SdkEvent(const SdkEvent&) = delete;
    SdkEvent& operator=(const SdkEvent&) = delete;

    Subscription Add(Handler handler) {
        std::lock_guard lock(state_->Mutex);
        const std::uint64_t id = ++state_->NextId;
        state_->Handlers.emplace_back(id, std::move(handler));
        return Subscription(std::weak_ptr<ISubscriptionSource>(state_), id);
    }

    void Raise(Args... args) const {
        std::lock_guard lock(state_->Mutex);
        for (const auto& [id, handler] : state_->Handlers) handler(args...);
    }

    bool HasHandlers() const {
        std::lock_guard lock(state_->Mutex);
        return !state_->Handlers.empty();
    }

private:
    struct State final : ISubscriptionSource {
        // Recursive: a handler may add or remove handlers of the event it runs in.
        mutable std::recursive_mutex Mutex;
        std::uint64_t NextId = 0;
        std::vector<std::pair<std::uint64_t, Handler>> Handlers;
        void Unsubscribe(std::uint64_t id) noexcept override {
            std::lock_guard lock(Mutex);
            std::erase_if(Handlers, [id](const auto& entry) { return entry.first == id; });
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Engine::Ads
