/*
 * Tests the calendar that turns clock time into days, mornings and save requests. A typical test
 * loads the scene, puts the calendar on a day and hour, advances the shared clock or skips hours,
 * and compares the journal. An ordinary advance and a skip behave differently: an advance reports
 * its change at once, while a skip runs the clock in segments up to each morning and holds the
 * change and the checkpoint back until it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"

namespace {

using Infrastructure::Services::Save::SaveRequestKind;
using Infrastructure::Services::Save::SaveRequestService;
using Runtime::Environment::GameCalendar;
using Runtime::Environment::GameClock;
using Runtime::Environment::GameTimeAdvance;
using Runtime::Environment::TimeOfDayConfig;
using Runtime::Environment::TimeOfDayController;

// The calendar on a 240 s day (ten real seconds per game hour), with every event and save
// request written to one journal in the order they happen.
class GameCalendarTest : public ::testing::Test {
protected:
    // The clock and save requests outlive the scene, as the container's services do.
    GameClock clock{240.0f, true, 1.0f};
    SaveRequestService saves;
    Engine::Host host;
    GameCalendar* calendar = nullptr;
    TimeOfDayController* timeOfDay = nullptr;
    std::vector<std::string> journal;
    // Load reads this and the next two settings, so a test must change them before calling it.
    bool withSun = true;
    bool withController = true;
    int initialDay = 1;
    // Declared after the journal, so the listeners are removed before the journal they write to is
    // destroyed.
    std::vector<Engine::Subscription> subscriptions;

    void SetUp() override { Engine::RenderSettings::Reset(); }
    void TearDown() override { Engine::RenderSettings::Reset(); }

    void Load() {
        host.Scenes().Register("T", [this](Engine::Scene& scene) {
            auto& sun = scene.CreateGameObject("Sun").AddComponent<Engine::Light>(Engine::LightType::Directional);
            auto& holder = scene.CreateGameObject("Calendar");
            timeOfDay = &holder.AddComponent<TimeOfDayController>();
            timeOfDay->Config = std::make_shared<TimeOfDayConfig>();
            if (withSun) timeOfDay->Sun = &sun;
            calendar = &holder.AddComponent<GameCalendar>();
            if (withController) calendar->TimeOfDay = timeOfDay;
            calendar->InitialDay = initialDay;
            calendar->Construct(&saves, &clock);
        });
        host.Scenes().LoadScene("T");
        // The listeners join after the scene has loaded, so nothing raised during loading reaches
        // the journal.
        subscriptions.push_back(calendar->Changed.Add([this] { journal.push_back("changed"); }));
        subscriptions.push_back(calendar->DayStarted.Add([this](int day) { journal.push_back("day " + std::to_string(day)); }));
        subscriptions.push_back(calendar->MorningReached.Add([this](int day) { journal.push_back("morning " + std::to_string(day)); }));
        subscriptions.push_back(calendar->Restored.Add([this] { journal.push_back("restored"); }));
        subscriptions.push_back(saves.Requested().Add([this](SaveRequestKind kind) {
            journal.push_back(kind == SaveRequestKind::Regular ? "save" : kind == SaveRequestKind::Checkpoint ? "checkpoint"
                                                                                                             : "immediate");
        }));
    }

    // Puts the calendar on a day and hour and forgets what that raised.
    void At(int day, float hour) {
        calendar->Restore(day, hour);
        journal.clear();
    }

    // Makes one clock call however large the value is, so two hours are a single jump and not a
    // series of frames.
    void AdvanceHours(float hours) { clock.AdvanceRealTime(hours * 10.0f); }
};

// 23:59 plus 0.02 hours is 24.0033, which becomes hour 0.0033 of day 2. The new day asks for a
// checkpoint, and no regular save goes with it.
TEST_F(GameCalendarTest, MidnightStartsANewDayWithACheckpointAndNoMorning) {
    Load();
    At(1, 23.0f + 59.0f / 60.0f);
    AdvanceHours(0.02f);
    EXPECT_EQ(calendar->DayIndex(), 2);
    EXPECT_NEAR(calendar->Hour(), 0.00333f, 1e-3f);
    EXPECT_EQ(journal, (std::vector<std::string>{"day 2", "changed", "checkpoint"}));
}

TEST_F(GameCalendarTest, MorningComesAfterEveryAdvancedListenerOnce) {
    Load();
    // This listener joins after the calendar has loaded, yet the morning must still come after it,
    // so that morning listeners find the advance already applied elsewhere.
    const auto advancedSubscription = clock.Advanced().Add([this](const GameTimeAdvance&) { journal.push_back("pot grows"); });
    At(3, 4.0f + 58.0f / 60.0f);
    AdvanceHours(0.05f); // to 05:01
    EXPECT_EQ(journal, (std::vector<std::string>{"changed", "pot grows", "morning 3"}));
    journal.clear();
    AdvanceHours(0.05f);
    EXPECT_EQ(journal, (std::vector<std::string>{"changed", "pot grows"}));
}

// An ordinary advance raises the morning when it ends shortly after 05:00. Ending at 06:00 is too
// late, while ending at 5.023, as in the next test, still counts.
TEST_F(GameCalendarTest, AJumpWellPastFiveRaisesNoMorning) {
    Load();
    At(2, 4.0f);
    AdvanceHours(2.0f);
    EXPECT_FLOAT_EQ(calendar->Hour(), 6.0f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "morning 2"), 0);
}

TEST_F(GameCalendarTest, AThirdOfASecondAtTheDefaultDayStaysInsideTheMorningTolerance) {
    Load();
    At(1, 4.99f);
    // A third of a second is 1/30 of a game hour at ten seconds per hour; one slow frame of this
    // length must not lose the morning.
    clock.AdvanceRealTime(1.0f / 3.0f);
    EXPECT_NEAR(calendar->Hour(), 4.99f + 1.0f / 30.0f, 1e-4f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "morning 1"), 1);
}

TEST_F(GameCalendarTest, RegularSaveEveryQuarterHour) {
    Load();
    At(1, 10.0f);
    int saved = 0;
    // The quarter hour counts from the last save, not from fixed marks: after a save at 10.3 the
    // next is due from 10.55, so 10.5 passes without one and 10.6 saves.
    for (int step = 0; step < 10; ++step) {
        AdvanceHours(0.1f);
        saved = static_cast<int>(std::count(journal.begin(), journal.end(), "save"));
    }
    // At 10.3 (0.3 past 10.0), 10.6 and 10.9.
    EXPECT_EQ(saved, 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "changed"), 10);
}

TEST_F(GameCalendarTest, SkippingTwoDaysStopsAtEachMorningAndEndsWithOneChangeAndCheckpoint) {
    Load();
    std::vector<float> segments;
    const auto advancedSubscription = clock.Advanced().Add([&](const GameTimeAdvance& a) { segments.push_back(a.GameHours); });
    At(1, 10.0f);
    EXPECT_TRUE(calendar->TrySkipHours(48.0f));
    // From 10:00 to the next 05:00 is 19 hours, then comes a full 24, and 48 - 43 leaves 5.
    EXPECT_EQ(segments, (std::vector<float>{19.0f, 24.0f, 5.0f}));
    EXPECT_EQ(journal, (std::vector<std::string>{"day 2", "morning 2", "day 3", "morning 3", "changed", "checkpoint"}));
    EXPECT_EQ(calendar->DayIndex(), 3);
    EXPECT_FLOAT_EQ(calendar->Hour(), 10.0f);
}

// Starting exactly on 05:00 must not produce a segment of zero length, which would not move the
// skip forward.
TEST_F(GameCalendarTest, FromFiveOClockTheNextMorningIsADayAway) {
    Load();
    std::vector<float> segments;
    const auto advancedSubscription = clock.Advanced().Add([&](const GameTimeAdvance& a) { segments.push_back(a.GameHours); });
    At(1, 5.0f);
    EXPECT_TRUE(calendar->TrySkipHours(30.0f));
    EXPECT_EQ(segments, (std::vector<float>{24.0f, 6.0f}));
    EXPECT_EQ(calendar->DayIndex(), 2);
    EXPECT_FLOAT_EQ(calendar->Hour(), 11.0f);
}

TEST_F(GameCalendarTest, ASkipStopsWhenTheClockBecomesPaused) {
    Load();
    Engine::Lease pause;
    // The pause is taken at the end of the first 19-hour segment. The skip gives up the remaining
    // hours and returns false, but still reports the change and the checkpoint for the hours that
    // did pass.
    const auto morningReachedSubscription = calendar->MorningReached.Add([&](int) { pause = calendar->AcquirePause(this); });
    At(1, 10.0f);
    EXPECT_FALSE(calendar->TrySkipHours(48.0f));
    EXPECT_EQ(calendar->DayIndex(), 2);
    EXPECT_FLOAT_EQ(calendar->Hour(), 5.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"day 2", "morning 2", "changed", "checkpoint"}));

    journal.clear();
    EXPECT_FALSE(calendar->TrySkipHours(1.0f));
    EXPECT_TRUE(journal.empty());
    pause->Dispose();
    // With the pause released, a skip of zero hours succeeds and raises nothing.
    EXPECT_TRUE(calendar->TrySkipHours(0.0f));
    EXPECT_TRUE(journal.empty());
}

TEST_F(GameCalendarTest, ASkipThatThrowsStillEndsTheSkip) {
    Load();
    At(1, 10.0f);
    // Added after the journal's listener, so day 2 is written before the throw. The change and
    // checkpoint behind it show that the skip is closed on this path too.
    auto broken = calendar->DayStarted.Add([](int) { throw std::runtime_error("listener broke"); });
    EXPECT_THROW(calendar->TrySkipHours(20.0f), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"day 2", "changed", "checkpoint"}));
    broken.Reset();
    journal.clear();
    // A calendar still in its skipping state would hold this change back.
    AdvanceHours(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"changed"})) << "no longer skipping";
}

TEST_F(GameCalendarTest, BadSkipLengthsAreOutOfRange) {
    Load();
    // NaN < 0 is false, so a plain check for negative values would let NaN through.
    for (const float bad : {-1.0f, std::nanf(""), INFINITY}) {
        SCOPED_TRACE(bad);
        try {
            calendar->TrySkipHours(bad);
            FAIL() << "no error";
        } catch (const Engine::ArgumentOutOfRangeError& error) {
            EXPECT_NE(std::string(error.what()).find("hours"), std::string::npos);
        }
    }
}

TEST_F(GameCalendarTest, RestoreSetsDayAndHourAndOnlyRaisesChanged) {
    Load();
    journal.clear();
    // Day 0 is raised to day 1 and hour 30 wraps to 6. No day, morning or save request comes of
    // it, so restoring a game does not count as time passing.
    calendar->Restore(0, 30.0f);
    EXPECT_EQ(calendar->DayIndex(), 1);
    EXPECT_FLOAT_EQ(calendar->Hour(), 6.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"changed", "restored"}));
    // The quarter-hour counts from the restored hour.
    AdvanceHours(0.2f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "save"), 0);
}

// A restored day at the top of the int range must not wrap on the next midnight: the day
// stops at the largest int and only the days that fit are announced.
TEST_F(GameCalendarTest, TheDayStopsAtTheLargestIntWithoutWrapping) {
    constexpr int last = std::numeric_limits<int>::max();
    struct Case {
        int day;
        float hours;
        std::vector<std::string> days;
    };
    // 23.99 + 0.05 crosses one midnight, and 23.99 + 50 = 73.99 crosses three. From last - 1 the
    // first midnight still fits, and the other two leave the day where it is.
    const Case cases[] = {
        {last, 0.05f, {}},
        {last, 50.0f, {}},
        {last - 1, 0.05f, {"day " + std::to_string(last)}},
        {last - 1, 50.0f, {"day " + std::to_string(last)}},
    };
    Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + " + " + std::to_string(c.hours) + " h");
        At(c.day, 23.99f);
        AdvanceHours(c.hours);
        EXPECT_EQ(calendar->DayIndex(), last);
        std::vector<std::string> days;
        for (const auto& entry : journal) {
            if (entry.rfind("day ", 0) == 0) days.push_back(entry);
        }
        EXPECT_EQ(days, c.days);
    }
}

TEST_F(GameCalendarTest, InitialDayBelowOneStartsOnDayOne) {
    initialDay = 0;
    Load();
    EXPECT_EQ(calendar->DayIndex(), 1);
    EXPECT_FLOAT_EQ(calendar->Hour(), 5.0f);
    EXPECT_FLOAT_EQ(calendar->CycleDurationSeconds(), 240.0f);
}

TEST_F(GameCalendarTest, InjectionNeedsAClock) {
    Load();
    try {
        calendar->Construct(&saves, nullptr);
        FAIL() << "no error";
    } catch (const Engine::ArgumentNullError& error) {
        EXPECT_EQ(error.Parameter, "clock");
    }
}

TEST_F(GameCalendarTest, WithoutAControllerTheCalendarFailsToWakeButNeverBreaksTheClock) {
    Engine::CaptureLogScope log;
    withController = false;
    Load();
    EXPECT_TRUE(log.Contains("GameCalendar requires TimeOfDayController."));
    // Counts a listener that joins after the calendar: an exception out of the calendar during
    // Advanced would keep it from running.
    int later = 0;
    const auto advancedSubscription = clock.Advanced().Add([&](const GameTimeAdvance&) { ++later; });
    EXPECT_NO_THROW(AdvanceHours(1.0f));
    EXPECT_EQ(later, 1);
    EXPECT_FLOAT_EQ(calendar->CycleDurationSeconds(), 0.0f);
}

TEST_F(GameCalendarTest, WithoutASunTheCalendarStillKeepsDaysMorningsAndCheckpoints) {
    Engine::CaptureLogScope log;
    withSun = false;
    Load();
    EXPECT_FALSE(timeOfDay->Enabled());
    At(1, 23.0f);
    // 23 + 6.02 = 29.02, so one advance crosses midnight and ends just past 05:00 on day 2, with
    // the morning raised last.
    AdvanceHours(6.02f);
    EXPECT_EQ(calendar->DayIndex(), 2);
    EXPECT_NEAR(calendar->Hour(), 5.02f, 1e-3f);
    EXPECT_EQ(journal, (std::vector<std::string>{"day 2", "changed", "checkpoint", "morning 2"}));
}

TEST_F(GameCalendarTest, DestroyedCalendarStopsListening) {
    Load();
    Engine::Destroy(calendar->GetGameObject());
    EXPECT_NO_THROW(AdvanceHours(1.0f));
    // The fixture itself does not listen to Advanced, so an empty event shows that the calendar
    // removed its own listener.
    EXPECT_TRUE(clock.Advanced().Empty());
}

} // namespace
