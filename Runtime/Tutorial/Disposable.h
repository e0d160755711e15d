#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "Engine/Core/Event.h"

namespace Runtime::Tutorial {

// Something held that is given back once: a lease, a subscription, or any release. Its
// release may throw; then it stays held, so the caller can see what failed.
class Disposable {
public:
    Disposable() = default;
    Disposable(Engine::Lease lease) {
        if (lease) dispose_ = [lease = std::move(lease)] { lease->Dispose(); };
    }
    Disposable(Engine::Subscription subscription) {
        if (subscription.IsActive()) {
            auto held = std::make_shared<Engine::Subscription>(std::move(subscription));
            dispose_ = [held] { held->Reset(); };
        }
    }
    explicit Disposable(std::function<void()> dispose) : dispose_(std::move(dispose)) {}

    Disposable(Disposable&&) noexcept = default;
    Disposable& operator=(Disposable&&) noexcept = default;
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;

    explicit operator bool() const { return static_cast<bool>(dispose_); }

    void Dispose() {
        if (!dispose_) return;
        dispose_();
        dispose_ = nullptr;
    }

private:
    std::function<void()> dispose_;
};

} // namespace Runtime::Tutorial
