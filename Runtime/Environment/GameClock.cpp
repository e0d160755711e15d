/*
 * Converts real frame time or a requested skip into game-time advances and publishes them to
 * listeners. Both paths end in Publish, which sends each advance out twice: first as the advance,
 * then as its completion. Any live pause lease stops both. The automatic switch and the time scale
 * affect frame time only.
 */
#include "Runtime/Environment/GameClock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Core/Errors.h"
#include "Engine/Time/Time.h"

namespace Runtime::Environment {
namespace {

[[noreturn]] void OutOfRange(const std::string& parameter, const std::string& rule) {
    throw Engine::ArgumentOutOfRangeError(parameter + " must be " + rule + ".");
}

} // namespace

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

// The id, not the owner, identifies a pause. One owner can hold several, and time resumes only
// when the last is released.
Engine::Lease GameClock::AcquirePause(const void* owner) {
    if (owner == nullptr) throw Engine::ArgumentNullError("owner");
    const std::uint64_t id = ++leases_->NextId;
    leases_->Live.emplace_back(id, owner);
    return Engine::MakeLease([clock = std::weak_ptr<Leases>(leases_), id] {
        const auto leases = clock.lock();
        if (!leases) return;
        std::erase_if(leases->Live, [id](const auto& live) { return live.first == id; });
    });
}

void GameClock::AdvanceRealTime(float realSeconds) {
    // Comes before the early returns, so a bad value throws even while time is held.
    if (!std::isfinite(realSeconds) || realSeconds < 0.0f) OutOfRange("realSeconds", "a finite number of at least 0");
    if (!advanceAutomatically_) return;
    if (realSeconds == 0.0f || IsPaused()) return;
    if (timeScale_ == 0.0f) return;
    // With scale 2, half a second becomes 1 second of progression; on a 1200-second day that is
    // 0.02 game hours.
    const float progression = timeScale_ * realSeconds;
    Publish({progression, ToGameHours(progression), GameTimeAdvanceKind::Automatic});
}

bool GameClock::TrySkipHours(float hours) {
    if (!std::isfinite(hours) || hours < 0.0f) OutOfRange("hours", "a finite number of at least 0");
    if (IsPaused()) return false;
    if (hours == 0.0f) return true;
    // Works backwards from hours: 6 hours of a 1200-second day are 300 seconds of progression.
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

// The second event lets listeners act once the first has been delivered; the calendar raises its
// mornings there.
void GameClock::Publish(const GameTimeAdvance& advance) {
    advanced_.Raise(advance);
    advanceCompleted_.Raise(advance);
}

} // namespace Runtime::Environment
