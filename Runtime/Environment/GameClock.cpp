#include "Runtime/Environment/GameClock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Core/Errors.h"
#include "Engine/Time/Time.h"

namespace Runtime::Environment {
namespace {

[[noreturn]] void OutOfRange(const std::string& parameter, const std::string& rule) {
    throw Engine::ArgumentOutOfRangeError(parameter + " must be " + rule + ". (Parameter '" + parameter + "')");
}

} // namespace

class GameClock::PauseLease final : public Engine::IDisposableToken {
public:
    PauseLease(std::weak_ptr<Leases> clock, const void* owner) : clock_(std::move(clock)), owner_(owner) {}

    const void* Owner() const { return owner_; }

    void Dispose() override {
        const auto clock = clock_.lock();
        clock_.reset();
        if (!clock) return;
        auto& live = clock->Live;
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
    }

private:
    std::weak_ptr<Leases> clock_;
    const void* owner_;
};

GameClock::GameClock(float cycleDurationSeconds, bool advanceAutomatically, float timeScale)
    : leases_(std::make_shared<Leases>()),
      advanceAutomatically_(advanceAutomatically),
      timeScale_(timeScale),
      cycleDurationSeconds_(cycleDurationSeconds) {
    if (!std::isfinite(cycleDurationSeconds) || cycleDurationSeconds <= 0.0f) {
        OutOfRange("cycleDurationSeconds", "a finite number above 0");
    }
    if (!std::isfinite(timeScale) || timeScale < 0.0f) OutOfRange("timeScale", "a finite number of at least 0");
}

GameClock::~GameClock() = default;

bool GameClock::IsPaused() const { return !leases_->Live.empty(); }

Engine::Lease GameClock::AcquirePause(const void* owner) {
    if (owner == nullptr) throw Engine::ArgumentNullError("owner");
    auto lease = std::make_shared<PauseLease>(leases_, owner);
    leases_->Live.push_back(lease.get());
    return lease;
}

void GameClock::AdvanceRealTime(float realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0.0f) OutOfRange("realSeconds", "a finite number of at least 0");
    if (!advanceAutomatically_) return;
    if (realSeconds == 0.0f || IsPaused()) return;
    if (timeScale_ == 0.0f) return;
    const float progression = timeScale_ * realSeconds;
    Publish({progression, ToGameHours(progression), GameTimeAdvanceKind::Automatic});
}

bool GameClock::TrySkipHours(float hours) {
    if (!std::isfinite(hours) || hours < 0.0f) OutOfRange("hours", "a finite number of at least 0");
    if (IsPaused()) return false;
    if (hours == 0.0f) return true;
    Publish({ToProgressionSeconds(hours), hours, GameTimeAdvanceKind::Skip});
    return true;
}

void GameClock::Tick() { AdvanceRealTime(Engine::Time::DeltaTime()); }

float GameClock::ToGameHours(float progressionSeconds) const {
    return progressionSeconds * 24.0f / cycleDurationSeconds_;
}

float GameClock::ToProgressionSeconds(float gameHours) const {
    return cycleDurationSeconds_ * gameHours / 24.0f;
}

void GameClock::Publish(const GameTimeAdvance& advance) {
    advanced_.Raise(advance);
    advanceCompleted_.Raise(advance);
}

} // namespace Runtime::Environment
