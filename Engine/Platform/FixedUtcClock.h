#pragma once
#include "Engine/Platform/IUtcClock.h"

namespace Engine {

// A clock that says what the test tells it.
class FixedUtcClock final : public IUtcClock {
public:
    FixedUtcClock() = default;
    explicit FixedUtcClock(UtcTimePoint now) : now_(now) {}

    UtcTimePoint UtcNow() const override { return now_; }
    void Set(UtcTimePoint now) { now_ = now; }
    void Advance(std::chrono::system_clock::duration by) { now_ += by; }

private:
    UtcTimePoint now_{};
};

} // namespace Engine
