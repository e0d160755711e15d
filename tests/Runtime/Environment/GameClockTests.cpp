/*
 * Checks GameClock by feeding it real time or skipped hours and watching what it publishes through
 * its two events, with pause leases taken and dropped around those calls. The Watch helper copies
 * what arrives into vectors of the fixture, and a test then compares them with numbers worked out
 * by hand. The clocks that get built here have a day of 240 seconds, so one game hour is 240 / 24
 * = 10 progression seconds. A pause belongs to its lease: the clock runs again once no undisposed
 * lease is left, and pause owners are given as plain addresses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Runtime/Environment/GameClock.h"

namespace {

using Runtime::Environment::GameClock;
using Runtime::Environment::GameTimeAdvance;
using Runtime::Environment::GameTimeAdvanceKind;

constexpr float Inf = std::numeric_limits<float>::infinity();
// std::nanf is a run-time library call, so this is const while Inf can be constexpr.
const float NaN = std::nanf("");

// Records every advance and the order of the two events.
class GameClockTest : public ::testing::Test {
protected:
    std::vector<GameTimeAdvance> advances;
    std::vector<std::string> events;

    // The handlers capture this and append to the fixture's vectors. Watching several clocks in
    // one test adds to the same record, so a loop has to clear advances between its cases.
    void Watch(GameClock& clock) {
        subscriptions.push_back(clock.Advanced().Add([this](const GameTimeAdvance& a) {
            advances.push_back(a);
            events.push_back("advanced");
        }));
        subscriptions.push_back(
            clock.AdvanceCompleted().Add([this](const GameTimeAdvance&) { events.push_back("completed"); }));
    }
    // Declared after the vectors the handlers write to, so these are destroyed first. They also
    // outlive the clocks, which are locals of the test bodies.
    std::vector<Engine::Subscription> subscriptions;
};

// Returns the text of the out-of-range error so a test can search it for the argument's name.
// Without an error it returns a text that holds none of those names, so the search fails and so
// does the test. Other exception types pass through and fail the test as well.
std::string OutOfRangeMessage(const std::function<void()>& call) {
    try {
        call();
    } catch (const Engine::ArgumentOutOfRangeError& error) {
        return error.what();
    }
    return "(no error)";
}

// 5 real seconds at scale 2 are 10 progression seconds, which at 10 seconds per hour is 1 game
// hour. One call publishes a single advance, and the completed event follows it.
TEST_F(GameClockTest, AdvancesByTimeScaleTimesRealSecondsInGameHours) {
    GameClock clock(240.0f, true, 2.0f);
    Watch(clock);
    clock.AdvanceRealTime(5.0f);
    ASSERT_EQ(advances.size(), 1u);
    EXPECT_FLOAT_EQ(advances[0].ProgressionSeconds, 10.0f);
    EXPECT_FLOAT_EQ(advances[0].GameHours, 1.0f);
    EXPECT_EQ(advances[0].Kind, GameTimeAdvanceKind::Automatic);
    EXPECT_EQ(events, (std::vector<std::string>{"advanced", "completed"}));
}

// Each case blocks the advance in a single way and leaves the other settings running, so a failure
// points at one condition.
TEST_F(GameClockTest, HeldTimePublishesNothing) {
    struct Case {
        const char* Name;
        bool Automatic;
        float TimeScale;
        float RealSeconds;
        bool Paused;
    };
    const Case cases[] = {
        {"zero frame, as under a simulation pause", true, 1.0f, 0.0f, false},
        {"automatic advance off", false, 1.0f, 1.0f, false},
        {"time scale 0", true, 0.0f, 1.0f, false},
        {"pause lease held", true, 1.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        advances.clear();
        GameClock clock(240.0f, c.Automatic, c.TimeScale);
        Watch(clock);
        const int owner = 0;
        // The lease stays in scope until after the check; dropping it earlier would end the pause
        // and let the second count.
        const auto lease = c.Paused ? clock.AcquirePause(&owner) : nullptr;
        clock.AdvanceRealTime(c.RealSeconds);
        EXPECT_TRUE(advances.empty());
    }
}

TEST_F(GameClockTest, RejectsBadNumbersWithOutOfRangeErrorsNamingTheArgument) {
    EXPECT_NE(OutOfRangeMessage([] { GameClock(0.0f, true, 1.0f); }).find("cycleDurationSeconds"),
              std::string::npos);
    // NaN compares false with every number, so a plain "not above zero" comparison would let it
    // through. It needs a case of its own.
    EXPECT_NE(OutOfRangeMessage([] { GameClock(NaN, true, 1.0f); }).find("cycleDurationSeconds"),
              std::string::npos);
    // The day length is checked first.
    EXPECT_NE(OutOfRangeMessage([] { GameClock(-1.0f, true, -1.0f); }).find("cycleDurationSeconds"),
              std::string::npos);
    EXPECT_NE(OutOfRangeMessage([] { GameClock(240.0f, true, -0.5f); }).find("timeScale"), std::string::npos);
    EXPECT_NE(OutOfRangeMessage([] { GameClock(240.0f, true, Inf); }).find("timeScale"), std::string::npos);

    GameClock clock(240.0f, true, 1.0f);
    Watch(clock);
    // The same four values go to both entry points, and the expected name tells which argument was
    // refused: realSeconds or hours.
    for (const float bad : {-0.01f, NaN, Inf, -Inf}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(OutOfRangeMessage([&] { clock.AdvanceRealTime(bad); }).find("realSeconds"), std::string::npos);
        EXPECT_NE(OutOfRangeMessage([&] { clock.TrySkipHours(bad); }).find("hours"), std::string::npos);
    }
    // Bad time is refused even while the clock would drop it anyway.
    const int owner = 0;
    const auto lease = clock.AcquirePause(&owner);
    EXPECT_THROW(clock.AdvanceRealTime(NaN), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(clock.TrySkipHours(-1.0f), Engine::ArgumentOutOfRangeError);
    EXPECT_TRUE(advances.empty());
}

// Both leases share one owner, so the owner's address cannot be what is counted. Disposing the
// same lease twice takes away one pause, not two.
TEST_F(GameClockTest, PauseLeasesAreCountedByIdentity) {
    GameClock clock(240.0f, true, 1.0f);
    const int owner = 0;
    auto first = clock.AcquirePause(&owner);
    auto second = clock.AcquirePause(&owner);
    EXPECT_TRUE(clock.IsPaused());

    first->Dispose();
    first->Dispose();
    EXPECT_TRUE(clock.IsPaused()) << "a second disposal of one lease must not release the other";
    second->Dispose();
    EXPECT_FALSE(clock.IsPaused());
}

TEST_F(GameClockTest, NullPauseOwnerIsAnArgumentError) {
    GameClock clock(240.0f, true, 1.0f);
    try {
        clock.AcquirePause(nullptr);
        FAIL() << "no error";
    } catch (const Engine::ArgumentNullError& error) {
        EXPECT_EQ(error.Parameter, "owner");
    }
}

// A lease is shared by its copies, and the pause ends when the last copy is dropped. After the
// count has come down to zero the same owner can pause again.
TEST_F(GameClockTest, EachPauseEndsWithItsLeaseInAnyOrder) {
    GameClock clock(240.0f, true, 1.0f);
    const int window = 0, advert = 0;
    Engine::Lease first = clock.AcquirePause(&window);
    Engine::Lease second = clock.AcquirePause(&advert);
    Engine::Lease copy = first;
    first.reset();
    EXPECT_TRUE(clock.IsPaused()) << "a copy still holds the first pause";
    copy.reset();
    EXPECT_TRUE(clock.IsPaused()) << "the second pause is not the first's";
    second.reset();
    EXPECT_FALSE(clock.IsPaused());
    Engine::Lease again = clock.AcquirePause(&window);
    EXPECT_TRUE(clock.IsPaused());
}

// The inner scope destroys the clock while the lease lives on, so Dispose has to cope without the
// clock it came from.
TEST_F(GameClockTest, LeaseDisposedAfterTheClockIsGoneIsHarmless) {
    Engine::Lease lease;
    {
        GameClock clock(240.0f, true, 1.0f);
        const int owner = 0;
        lease = clock.AcquirePause(&owner);
    }
    EXPECT_NO_THROW(lease->Dispose());
}

// Automatic advance is off and the scale is 0, yet 3 hours still give 3 * 10 = 30 progression
// seconds. Zero hours count as a success that publishes nothing, while a held pause makes the skip
// return false.
TEST_F(GameClockTest, TrySkipHoursIgnoresAutomaticAdvanceAndTimeScaleButNotPauses) {
    GameClock clock(240.0f, false, 0.0f);
    Watch(clock);

    EXPECT_TRUE(clock.TrySkipHours(0.0f));
    EXPECT_TRUE(advances.empty());

    EXPECT_TRUE(clock.TrySkipHours(3.0f));
    ASSERT_EQ(advances.size(), 1u);
    EXPECT_FLOAT_EQ(advances[0].ProgressionSeconds, 30.0f);
    EXPECT_FLOAT_EQ(advances[0].GameHours, 3.0f);
    EXPECT_EQ(advances[0].Kind, GameTimeAdvanceKind::Skip);

    const int owner = 0;
    const auto lease = clock.AcquirePause(&owner);
    EXPECT_FALSE(clock.TrySkipHours(1.0f));
    EXPECT_EQ(advances.size(), 1u);
}

TEST_F(GameClockTest, ConvertsBetweenProgressionSecondsAndGameHoursWithTheDayLength) {
    const GameClock clock(240.0f, true, 1.0f);
    EXPECT_FLOAT_EQ(clock.ToGameHours(10.0f), 1.0f);
    EXPECT_FLOAT_EQ(clock.ToProgressionSeconds(24.0f), 240.0f);
}

} // namespace
