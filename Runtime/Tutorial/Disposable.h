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

    // Safe to re-enter: a release whose events dispose this again finds it empty.
    void Dispose() {
        if (!dispose_) return;
        std::function<void()> dispose = std::move(dispose_);
        dispose_ = nullptr;
        try {
            dispose();
        } catch (...) {
            if (!dispose_) dispose_ = std::move(dispose);
            throw;
        }
    }

private:
    std::function<void()> dispose_;
};

} // namespace Runtime::Tutorial
