/*
 * Runs a real wave director and spawner for one lane and checks what the wave panel over them
 * shows: title, subtitle, bar and fade. A test adds rows to the shared schedule, queues a wave and
 * lets time pass, so updates reach the panel through director phases and spawner events; some
 * tests raise spawner events directly to pick exact numbers. The calendar is a stub that moves
 * only when a test sets it. The time-of-day clock label is tested here too, first its text format
 * and then its redraw rate and its handling of a missing label.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Support/TestBackends.h"
#include "Engine/Core/Log.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Enemy/EnemyFakes.h"
#include "Runtime/Enemy/EnemyRig.h"
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"
#include "Runtime/Enemy/Spawning/ScheduledWave.h"
#include "Runtime/Enemy/Spawning/WaveAvailabilityGate.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveScheduleConfig.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/Environment/TimeOfDayPhase.h"
#include "Runtime/UI/Panels/ProgressPanelTransition.h"
#include "Runtime/UI/Panels/TimeOfDayHud.h"
#include "Runtime/UI/Panels/WaveProgressPanel.h"

namespace {

using namespace Runtime::Enemy::Spawning;
using Runtime::UI::Panels::ProgressPanelTransition;
using Runtime::UI::Panels::TimeOfDayHud;
using Runtime::UI::Panels::WaveProgressPanel;

// Frames do not advance this clock, so a calendar wave keeps the same progress until a test
// changes the hour.
class Calendar final : public IWaveGameCalendar {
public:
    int Day = 1;
    float HourOfDay = 8;
    int DayIndex() const override { return Day; }
    float Hour() const override { return HourOfDay; }
    float CycleDurationSeconds() const override { return 1440; }
    float TimeScale() const override { return 1; }
};

Engine::Template BasicZombie() {
    return Engine::Template("basic", [](Engine::GameObject& root) {
        auto& zombie = root.AddComponent<Runtime::Enemy::Simple::SimpleEnemy>();
        zombie.EnemyTypeId = "basic";
        // Slow next to the 9-unit lane, so a zombie stays far from the door during a test of a few
        // seconds.
        zombie.MoveSpeed = 0.1f;
    });
}

// The real director and spawner of one lane, and the wave panel over them.
class WavePanelTest : public EnemyWorld {
protected:
    // The base SetUp must come first, since the scene and the objects handed to the spawner come
    // from it. Then the spawner is wired, then the director that uses it, then the panel that
    // listens to both.
    void SetUp() override {
        EnemyWorld::SetUp();
        discovery = std::make_unique<Runtime::Enemy::Encyclopedia::ZombieDiscoveryService>(&saves, &requests);
        spawner = &scene->CreateGameObject("Spawner").AddComponent<EnemySpawner>();
        EnemyLanePath path;
        // The lane runs along negative z: spawn at 0, line end at -9, door approach at -11 and the
        // door at -14.
        path.SpawnPoint = Point("spawn", {0, 0, 0});
        path.LineEndPoint = Point("end", {0, 0, -9});
        spawner->Lanes.push_back(path);
        spawner->DoorApproachPoints = {Point("approach", {0, 0, -11})};
        spawner->DefaultEnemyTemplate = &basic;
        spawner->Construct(&factory, &registry, &requests, Point("door", {0, 0, -14}), &field, nullptr, &door,
                           discovery.get());
        director = &scene->CreateGameObject("Director").AddComponent<WaveDirector>();
        // The schedule is still empty here. The director shares the pointer, so rows a test adds
        // later are visible to it.
        director->Schedule = schedule;
        director->Construct(spawner, &gate, &requests, &calendar);

        Engine::GameObject& root = scene->CreateGameObject("Wave Panel");
        root.SetActive(false);
        root.AddComponent<Engine::UI::RectTransform>().SetSizeDelta({380, 104});
        group = &root.AddComponent<Engine::UI::CanvasGroup>();
        // Starts transparent and, with ShowOnEnable off, stays so until a wave event shows it. A
        // visible panel in a test is therefore the result of an event.
        group->SetAlpha(0.0f);
        title = &root.CreateChild("Title").AddComponent<Engine::UI::TextLabel>();
        subtitle = &root.CreateChild("Subtitle").AddComponent<Engine::UI::TextLabel>();
        Engine::GameObject& bar = root.CreateChild("Bar");
        barRect = &bar.AddComponent<Engine::UI::RectTransform>();
        barRect->SetSizeDelta({320, 16});
        // A nonzero x lets a test notice if the layout overwrites the horizontal position while
        // moving the bar vertically.
        barRect->SetAnchoredPosition({7, 0});
        Engine::GameObject& fillObject = bar.CreateChild("Fill");
        fillObject.AddComponent<Engine::UI::RectTransform>().SetSizeDelta({320, 16});
        panel = &root.AddComponent<WaveProgressPanel>();
        panel->ShowOnEnable = false;
        panel->titleText = title;
        panel->progressText = subtitle;
        panel->progressFill = &fillObject.AddComponent<Engine::UI::Image>();
        root.SetActive(true);
        transition = root.GetComponent<ProgressPanelTransition>();
        // Called after activation, so the panel has to hook up to the director and spawner while
        // it is already enabled.
        panel->Construct(director, spawner);
    }

    // One entry on lane 0, the only lane, with the zombies spaced half a second apart.
    static std::shared_ptr<EnemyWaveConfig> Wave(int zombies) {
        auto wave = std::make_shared<EnemyWaveConfig>();
        wave->SetName("Waves/W");
        EnemyWaveEntry entry;
        entry.laneIndex = 0;
        entry.count = zombies;
        entry.spawnInterval = 0.5f;
        wave->Entries.emplace_back(entry);
        return wave;
    }
    // Returns the schedule's own element, not the local row, so the caller can go on editing it.
    // The id uses the count before the insertion: the first row is row0, the next row1.
    ScheduledWave& Row(std::shared_ptr<EnemyWaveConfig> wave, WaveStartMode mode, float countdown) {
        ScheduledWave row;
        row.Wave = std::move(wave);
        row.StartMode = mode;
        row.CountdownDuration = countdown;
        row.Id = "row" + std::to_string(schedule->Count());
        schedule->ScheduledWaves.emplace_back(row);
        return *schedule->ScheduledWaves.back();
    }
    ScheduledWave& CalendarRow(int startDay, float startHour, int endDay, float endHour) {
        // The countdown is 0 because the start and end dates set the timing of a calendar row. The
        // fields below are written through the reference, straight into the schedule.
        ScheduledWave& row = Row(Wave(1), WaveStartMode::CalendarScheduled, 0);
        row.StartDay = startDay;
        row.StartHour = startHour;
        row.EndDay = endDay;
        row.EndHour = endHour;
        return row;
    }
    std::string Subtitle() const { return subtitle->GetGameObject().ActiveSelf() ? subtitle->Text() : "<none>"; }

    Engine::Template basic = BasicZombie();
    MemorySaveService saves;
    CountingSaveRequests requests;
    // Built from the addresses of saves and requests. Both are declared above it and so are
    // destroyed after it.
    std::unique_ptr<Runtime::Enemy::Encyclopedia::ZombieDiscoveryService> discovery;
    EnemiesService registry;
    WaveAvailabilityGate gate;
    Calendar calendar;
    std::shared_ptr<WaveScheduleConfig> schedule = std::make_shared<WaveScheduleConfig>();
    EnemySpawner* spawner = nullptr;
    WaveDirector* director = nullptr;
    WaveProgressPanel* panel = nullptr;
    ProgressPanelTransition* transition = nullptr;
    Engine::UI::CanvasGroup* group = nullptr;
    Engine::UI::TextLabel* title = nullptr;
    Engine::UI::TextLabel* subtitle = nullptr;
    Engine::UI::RectTransform* barRect = nullptr;
    // Only the address matters: it identifies who holds the block on the gate.
    int owner = 0;
};

TEST_F(WavePanelTest, ACountdownShowsTheWaveNumberTheSecondsLeftAndAFillingBar) {
    const auto wave = Wave(10);
    Row(wave, WaveStartMode::Automatic, 20);
    director->QueueWave(0);
    ASSERT_EQ(director->Phase(), WaveLoopPhase::CountdownToWave);
    Seconds(7.7f);
    ASSERT_NEAR(director->CountdownRemainingTime(), 12.3f, 0.02f);
    EXPECT_EQ(title->Text(), "ВОЛНА 1");
    // The seconds are rounded up, so 12.3 s left reads 13. The bar shows the elapsed share, 1 -
    // 12.3 / 20 = 0.385.
    EXPECT_EQ(Subtitle(), "До начала: 13");
    EXPECT_NEAR(transition->TargetProgress(), 1.0f - 12.3f / 20.0f, 0.01f);
    EXPECT_NEAR(group->Alpha(), 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(barRect->AnchoredPosition().y, -80.0f);
    EXPECT_FLOAT_EQ(barRect->AnchoredPosition().x, 7.0f) << "only the height changes";

    // The spawner reports every frame; the panel redraws at most every 0.1 s of real time,
    // and a new countdown redraws at once.
    spawner->WaveCountdownStarted.Raise(wave.get(), 0, 11.2f);
    EXPECT_EQ(Subtitle(), "До начала: 12");
    // The first change after a new countdown still gets through, and 10.2 reads 11. The next comes
    // with no time in between, so 9.2 does not turn the text into 10.
    spawner->WaveCountdownChanged.Raise(wave.get(), 0, 10.2f);
    EXPECT_EQ(Subtitle(), "До начала: 11");
    spawner->WaveCountdownChanged.Raise(wave.get(), 0, 9.2f);
    EXPECT_EQ(Subtitle(), "До начала: 11") << "throttled";
}

TEST_F(WavePanelTest, WaveViewsCountKillsOrArrivalsAndMoveTheBarWithoutASubtitle) {
    const auto wave = Wave(10);
    Row(wave, WaveStartMode::Automatic, 20);
    director->QueueWave(0);
    // Four kills of ten give both the text 4/10 and a bar target of 0.4.
    spawner->WaveProgressChanged.Raise(wave.get(), 0, 4, 10);
    EXPECT_EQ(Subtitle(), "Убито 4/10");
    EXPECT_NEAR(transition->TargetProgress(), 0.4f, 1e-5f);

    // The wave index counts from 0 and the title from 1, so index 1 reads as wave 2.
    spawner->WaveStarted.Raise(wave.get(), 1, 0); // a total of 0: how many have appeared
    EXPECT_EQ(title->Text(), "ВОЛНА 2");
    EXPECT_EQ(Subtitle(), "Появилось 0");
    EXPECT_FLOAT_EQ(transition->TargetProgress(), 0.0f);

    // A calendar wave in progress: no subtitle, the time progress, and the bar moves up.
    schedule->ScheduledWaves.clear();
    CalendarRow(1, 8.0f, 1, 12.0f);
    // Hour 9 lies inside the 8 to 12 window, so the wave can begin without a countdown. One hour
    // of four has passed, hence the target of 0.25.
    calendar.HourOfDay = 9.0f;
    director->QueueWave(0);
    Seconds(0.5f);
    ASSERT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress);
    // Longer than the 0.1 s redraw interval, so the panel has drawn the running wave at least
    // once.
    Seconds(0.15f);
    EXPECT_EQ(Subtitle(), "<none>");
    EXPECT_NEAR(transition->TargetProgress(), 0.25f, 0.01f);
    // With the subtitle hidden the bar sits at -58 instead of -80, closing the gap it leaves.
    EXPECT_FLOAT_EQ(barRect->AnchoredPosition().y, -58.0f);
}

TEST_F(WavePanelTest, ACalendarCountdownNamesTheDayAndHour) {
    // The stub stands at day 1, hour 8, so the start on day 3 is still ahead and the director
    // counts down. The fraction in 8.5 becomes 30 minutes.
    CalendarRow(3, 8.5f, 3, 12.0f);
    director->QueueWave(0);
    ASSERT_EQ(director->Phase(), WaveLoopPhase::CountdownToWave);
    Seconds(0.2f);
    EXPECT_EQ(title->Text(), "ВОЛНА 1");
    EXPECT_EQ(Subtitle(), "Начало: день 3, 08:30");
}

TEST_F(WavePanelTest, TheLastWaveFillsHoldsHalfASecondAndFadesOutInAFifth) {
    Row(Wave(1), WaveStartMode::Automatic, 0.5f);
    director->QueueWave(0);
    // Just past the 0.5 s countdown, so the single zombie has appeared.
    Seconds(0.6f);
    ASSERT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress);
    ASSERT_EQ(spawner->AliveEnemies().size(), 1u);
    spawner->AliveEnemies()[0]->Defeat();
    EXPECT_EQ(Subtitle(), "Убито 1/1");
    // The director may need some frames to see that the wave is over. The limit of 30 keeps a
    // panel that does not react from hanging the test; the assert after the loop then fails.
    int frames = 0;
    while (!panel->IsCompletingWave() && frames++ < 30) Frames(1);
    ASSERT_TRUE(panel->IsCompletingWave());
    EXPECT_EQ(director->Phase(), WaveLoopPhase::Completed);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(transition->TargetProgress(), 1.0f);
    // Counted from completion, the waits reach 0.45 s, still held; 0.6 s, inside the fade from 0.5
    // to 0.7; and 0.75 s, after it.
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "held";
    Seconds(0.15f);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f) << "fading";
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(panel->IsCompletingWave());
}

TEST_F(WavePanelTest, ASuspendedCountdownNeverTurnsIntoAnEmptyWaveView) {
    Row(Wave(10), WaveStartMode::Automatic, 5);
    director->QueueWave(0);
    Seconds(2.0f);
    ASSERT_EQ(Subtitle(), "До начала: 3");
    // The block lasts as long as this lease, so it has to be kept in a variable until the reset
    // further down.
    Engine::Lease block = gate.Block(&owner);
    ASSERT_EQ(director->Phase(), WaveLoopPhase::WaitingForStart);
    EXPECT_EQ(Subtitle(), "До начала: 3") << "the countdown of 0 the spawner reported is not a wave";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << "the phase change hid it";
    EXPECT_EQ(Subtitle(), "До начала: 3");

    // The director keeps waiting; more zero countdowns leave the panel hidden.
    spawner->WaveCountdownChanged.Raise(director->GetWaveAt(0), 0, 0.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);

    // The countdown resumes where it stopped: about 3 s less the 0.3 s below still reads 3.
    // Starting again from 5 would read 5.
    block.reset();
    ASSERT_EQ(director->Phase(), WaveLoopPhase::CountdownToWave);
    Seconds(0.3f);
    EXPECT_NEAR(group->Alpha(), 1.0f, 0.01f);
    EXPECT_EQ(Subtitle(), "До начала: 3");
}

TEST(TimeOfDayHudText, DayPartAndClock) {
    using Runtime::Environment::TimeOfDayPhase;
    // Stacked puts the day on a small line above a larger clock. Minutes are cut, not rounded, so
    // 23.99 reads 23:59, and hour 24 reads 00:00 without changing the day. The Day phase adds no
    // name.
    struct Case {
        int Day;
        float Hour;
        TimeOfDayPhase Phase;
        bool Stacked;
        const char* Text;
    };
    const Case cases[] = {
        {1, 23.99f, TimeOfDayPhase::Night, false, "День 1  Ночь  23:59"},
        {2, 0.0f, TimeOfDayPhase::Night, false, "День 2  Ночь  00:00"},
        {2, 24.0f, TimeOfDayPhase::Night, false, "День 2  Ночь  00:00"},
        {1, 6.5f, TimeOfDayPhase::Morning, false, "День 1  Утро  06:30"},
        {3, 12.25f, TimeOfDayPhase::Day, false, "День 3  12:15"},
        {4, 19.75f, TimeOfDayPhase::Evening, true, "<size=18>День 4  ·  Вечер</size>\n<size=28>19:45</size>"},
        {1, 12.0f, TimeOfDayPhase::Day, true, "<size=18>День 1</size>\n<size=28>12:00</size>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeOfDayHud::Format(c.Day, c.Hour, static_cast<int>(c.Phase), c.Stacked), c.Text) << c.Hour;
    }
}

TEST_F(WavePanelTest, TheClockRedrawsFourTimesASecondWhilePausedAndRefusesMissingParts) {
    Engine::GameObject& calendarObject = scene->CreateGameObject("Calendar");
    calendarObject.SetActive(false);
    auto& timeOfDay = calendarObject.AddComponent<Runtime::Environment::TimeOfDayController>();
    auto& gameCalendar = calendarObject.AddComponent<Runtime::Environment::GameCalendar>();
    gameCalendar.TimeOfDay = &timeOfDay;
    Engine::GameObject& clockObject = scene->CreateGameObject("Clock");
    clockObject.SetActive(false);
    auto& label = clockObject.AddComponent<Engine::UI::TextLabel>();
    // The calendar goes live before the clock, so the clock has a working time source when it
    // draws on being enabled.
    calendarObject.SetActive(true);
    auto& clock = clockObject.AddComponent<TimeOfDayHud>();
    clock.controller = &timeOfDay;
    clock.Calendar = &gameCalendar;
    clock.label = &label;
    clockObject.SetActive(true);
    EXPECT_EQ(label.Text(), "День 1  Ночь  00:00");

    // With game time stopped, the redraw below can only come from real time.
    Engine::Time::SetTimeScale(0.0f);
    gameCalendar.Restore(2, 7.5f);
    // 0.1 s is short of the quarter-second interval; the next wait brings the total to 0.3 s,
    // which is past it.
    Seconds(0.1f);
    EXPECT_EQ(label.Text(), "День 1  Ночь  00:00") << "not yet";
    Seconds(0.2f);
    EXPECT_EQ(label.Text(), "День 2  Ночь  07:30");

    Engine::CaptureLogScope log;
    Engine::GameObject& broken = scene->CreateGameObject("Broken Clock");
    broken.SetActive(false);
    auto& missing = broken.AddComponent<TimeOfDayHud>();
    // The label is left null on purpose, with the controller set, to reach the error about missing
    // parts.
    missing.controller = &timeOfDay;
    broken.SetActive(true);
    Seconds(0.5f);
    // Half a second of frames yields a single error, because the component disables itself after
    // reporting instead of complaining on each update.
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("TimeOfDayHud requires a controller and text label."));
    EXPECT_TRUE(log.Contains("Broken Clock"));
    EXPECT_FALSE(missing.Enabled());
}

} // namespace
