#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/DI/Hooks.h"
#include "Runtime/Environment/IGameClock.h"

namespace Runtime::Environment {

// Turns the engine's scaled frame time into game-time advances. Built once per gameplay
// scene from the calendar's values and ticked by the container every frame.
class GameClock final : public IGameClock, public Engine::DI::ITickable {
public:
    // Argument-out-of-range unless the day length is finite and above 0 and the time
    // scale finite and at least 0 (the day length is checked first).
    GameClock(float cycleDurationSeconds, bool advanceAutomatically, float timeScale);
    ~GameClock() override;
    GameClock(const GameClock&) = delete;
    GameClock& operator=(const GameClock&) = delete;

    Engine::Event<const GameTimeAdvance&>& Advanced() override { return advanced_; }
    Engine::Event<const GameTimeAdvance&>& AdvanceCompleted() override { return advanceCompleted_; }
    bool IsPaused() const override;
    float CycleDurationSeconds() const override { return cycleDurationSeconds_; }
    bool AdvancesAutomatically() const { return advanceAutomatically_; }
    float TimeScale() const { return timeScale_; }

    Engine::Lease AcquirePause(const void* owner) override;
    bool TrySkipHours(float hours) override;

    // Publishes timeScale x realSeconds of progression unless time is held: automatic
    // advance off, a pause lease live, a zero frame or a zero time scale.
    void AdvanceRealTime(float realSeconds);
    void Tick() override;

    float ToGameHours(float progressionSeconds) const;
    float ToProgressionSeconds(float gameHours) const;

private:
    // Shared with the leases, so one released after the clock is gone is harmless.
    struct Leases {
        std::vector<std::pair<std::uint64_t, const void*>> Live; // id, owner
        std::uint64_t NextId = 0;
    };

    void Publish(const GameTimeAdvance& advance);

    std::shared_ptr<Leases> leases_;
    bool advanceAutomatically_;
    float timeScale_;
    float cycleDurationSeconds_;
    Engine::Event<const GameTimeAdvance&> advanced_;
    Engine::Event<const GameTimeAdvance&> advanceCompleted_;
};

} // namespace Runtime::Environment
