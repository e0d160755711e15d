#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"

namespace Infrastructure::Services::Save { class ISaveRequestService; }

namespace Runtime::Environment {

class IGameClock;
class TimeOfDayController;
struct GameTimeAdvance;

// Turns game-clock advances into days and hours: moves the time-of-day controller,
// announces new days and each morning at 05:00, and asks for saves as time passes.
class GameCalendar final : public Engine::Behaviour, public Enemy::Spawning::IWaveGameCalendar {
public:
    static constexpr float MorningCheckpointHour = 5.0f;
    static constexpr float MorningReachedTolerance = 0.1f;
    static constexpr float TimeEpsilon = 0.0001f;

    // Set in the scene. TimeOfDay is required.
    TimeOfDayController* TimeOfDay = nullptr;
    // The day a fresh scene starts on; below 1 counts as 1.
    int InitialDay = 1;
    // Read by the composition root when it builds the game clock.
    bool AdvanceTime = true;
    float TimeScale() const override { return timeScale_; }
    // Never below 0.
    void SetTimeScale(float timeScale);

    Engine::Event<> Changed;
    Engine::Event<int> DayStarted;
    Engine::Event<int> MorningReached;
    // After each Restore, once the saved day and hour are in place.
    Engine::Event<> Restored;

    GameCalendar();
    ~GameCalendar() override;

    // Argument-null for no clock; the save requests may be missing.
    void Construct(Infrastructure::Services::Save::ISaveRequestService* saveRequests, IGameClock* clock);

    void Awake() override;
    void OnDestroy() override;

    int DayIndex() const override { return dayIndex_; }
    // The time-of-day controller's hour, 0 without one.
    float Hour() const override;
    // The controller's day length, 0 when the controller or its config is missing.
    float CycleDurationSeconds() const override;
    IGameClock* Clock() const { return clock_; }

    // A pause of the game clock (invalid-operation before a clock was injected).
    Engine::Lease AcquirePause(const void* owner);
    // Puts the calendar on a saved day and hour; no new-day event, no save request.
    void Restore(int dayIndex, float hour);
    // Skips game time, stopping at every 05:00 on the way so each morning is raised;
    // false when the clock is paused (also part-way). One Changed and one checkpoint at the end.
    bool TrySkipHours(float hours);

private:
    void OnAdvanced(const GameTimeAdvance& advance);
    void OnAdvanceCompleted(const GameTimeAdvance& advance);
    void TestMorning(int previousDay, float previousHour, float advancedHours);
    float HoursUntilNextMorning() const;
    void EndSkip();
    void RequestSave() const;
    void RequestCheckpoint() const;
    void Unsubscribe();

    float timeScale_ = 1.0f;
    int dayIndex_ = 1;
    IGameClock* clock_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;
    float lastSaveDirtyHour_ = 0.0f;
    int pendingMorningDay_ = -1;
    bool skipping_ = false;
    bool skipChanged_ = false;
    Engine::Subscription advanced_;
    Engine::Subscription advanceCompleted_;
};

} // namespace Runtime::Environment
