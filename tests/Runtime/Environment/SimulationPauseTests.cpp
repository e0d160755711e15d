/*
 * Checks the pause that freezes the whole simulation: time scale 0, audio paused and, if one is
 * given, a game clock held too. The state is static and shared by all leases. The first lease
 * saves the time scale and audio pause it finds, and the last one to go puts them back.
 */
#include <gtest/gtest.h>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Core/Errors.h"
#include "Engine/Host.h"
#include "Engine/Time/Time.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/SimulationPause.h"

namespace {

using Runtime::Environment::GameClock;
using Runtime::Environment::SimulationPause;

class SimulationPauseTest : public ::testing::Test {
protected:
    Engine::Host host;
    void SetUp() override {
        // Reset hands back what live leases had saved, so it comes before the audio statics are
        // cleared. The other way round it could write an old audio pause over the clean state.
        SimulationPause::Reset();
        Engine::AudioListener::ResetStatics();
    }
    void TearDown() override {
        SimulationPause::Reset();
        Engine::AudioListener::ResetStatics();
    }
};

TEST_F(SimulationPauseTest, OverlappingPausesRestoreWhatWasThereBeforeTheFirst) {
    Engine::Time::SetTimeScale(0.5f);
    GameClock clock(240.0f, true, 1.0f);
    const int window = 0, advert = 0;

    auto first = SimulationPause::Acquire(&clock, &window);
    EXPECT_TRUE(SimulationPause::IsPaused());
    EXPECT_TRUE(clock.IsPaused());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Engine::AudioListener::Pause());

    // The scale saved by the first lease was 0.5. The second lease must not save this 2 in its
    // place, or the final check would find 2.
    Engine::Time::SetTimeScale(2.0f); // someone meddles while paused
    // A pause without a clock is allowed; it still counts toward the shared state.
    auto second = SimulationPause::Acquire(nullptr, &advert);
    first->Dispose();
    first->Dispose();
    EXPECT_TRUE(SimulationPause::IsPaused()) << "a second disposal must not count";
    EXPECT_FALSE(clock.IsPaused()) << "the first lease's clock pause went with it";
    EXPECT_TRUE(Engine::AudioListener::Pause());

    second.reset(); // dropping the last copy releases as well
    EXPECT_FALSE(SimulationPause::IsPaused());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
    EXPECT_FALSE(Engine::AudioListener::Pause());
}

// Releasing restores the earlier audio state, so a pause set by someone else survives.
TEST_F(SimulationPauseTest, KeepsAnAudioPauseThatWasAlreadyThere) {
    Engine::AudioListener::SetPause(true);
    auto lease = SimulationPause::Acquire(nullptr, this);
    lease->Dispose();
    EXPECT_TRUE(Engine::AudioListener::Pause());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

// The error must leave no half-taken pause behind, because the caller gets no lease with which to
// undo it.
TEST_F(SimulationPauseTest, NullOwnerWithAClockFailsAndTakesNothing) {
    GameClock clock(240.0f, true, 1.0f);
    EXPECT_THROW(SimulationPause::Acquire(&clock, nullptr), Engine::ArgumentNullError);
    EXPECT_FALSE(SimulationPause::IsPaused());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(SimulationPauseTest, ResetGivesBackWhatLiveLeasesTookAndOldLeasesNoLongerCount) {
    Engine::Time::SetTimeScale(0.75f);
    auto stale = SimulationPause::Acquire(nullptr, this);
    SimulationPause::Reset();
    EXPECT_FALSE(SimulationPause::IsPaused());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.75f);
    EXPECT_FALSE(Engine::AudioListener::Pause());

    auto fresh = SimulationPause::Acquire(nullptr, this);
    // The stale lease was taken before the reset. If its disposal still counted, it would end the
    // pause that the fresh lease holds.
    stale->Dispose();
    EXPECT_TRUE(SimulationPause::IsPaused());
    fresh->Dispose();
    EXPECT_FALSE(SimulationPause::IsPaused());
}

} // namespace
