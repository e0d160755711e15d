/*
 * Exercises the enemy spawner on its own and then the wave director that drives it, both in a
 * simulated scene with test save services. The first fixture lays out five lanes and builds the
 * spawner; the second derives from it and adds a start gate, a hand-set calendar and a schedule of
 * wave rows. Director tests add rows, queue or restore one, advance time or the calendar, and then
 * read the director's phase and the zombies the spawner put out. The spawner's totals belong to
 * the current wave and start again when the wave changes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Engine/Core/Log.h"
#include "Infrastructure/Services/PlayerSaves/WaveSaveData.h"
#include "Runtime/Enemy/EnemyFakes.h"
#include "Runtime/Enemy/EnemyRig.h"
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"
#include "Runtime/Enemy/Simple/EnemyDoorShield.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Infrastructure/Services/PlayerSaves/WaveDirectorSaveData.h"
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"
#include "Runtime/Enemy/Spawning/ScheduledWave.h"
#include "Runtime/Enemy/Spawning/WaveAvailabilityGate.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveScheduleConfig.h"

namespace {

using Infrastructure::Services::PlayerSaves::EnemySaveData;
using Infrastructure::Services::PlayerSaves::WaveSaveData;
using Runtime::Enemy::Simple::SimpleEnemy;
using namespace Runtime::Enemy::Spawning;

// The callback captures by value because the template runs it when a zombie is instantiated, after
// these arguments are gone. A shield above 0 also sets MaxHealth to 15; otherwise the component's
// default stands, which the restore test relies on being 10.
Engine::Template ZombieTemplate(const std::string& typeId, float spacing = 0.0f, float shield = 0.0f) {
    return Engine::Template(typeId, [typeId, spacing, shield](Engine::GameObject& root) {
        auto& zombie = root.AddComponent<SimpleEnemy>();
        zombie.EnemyTypeId = typeId;
        zombie.MinimumSpawnSpacing = spacing;
        zombie.MoveSpeed = 1.0f;
        if (shield > 0.0f) {
            zombie.MaxHealth = 15;
            root.AddComponent<Runtime::Enemy::Simple::EnemyDoorShield>().maxDurability = shield;
        }
    });
}

// Five lanes along -z at x = 0, 2, 4, 6, 8, three columns each, one approach point and the door.
class SpawnerTest : public EnemyWorld {
protected:
    Engine::Template basic = ZombieTemplate("basic");
    Engine::Template cone = ZombieTemplate("cone");
    Engine::Template spaced = ZombieTemplate("spaced", 2.0f);
    MemorySaveService saves;
    CountingSaveRequests requests;
    std::unique_ptr<Runtime::Enemy::Encyclopedia::ZombieDiscoveryService> discovery;
    EnemiesService registry;
    EnemySpawner* spawner = nullptr;
    Engine::Transform* doorTarget = nullptr;
    Engine::Transform* approach = nullptr;

    // The points and the spawner need the base's scene, so its set-up runs first. Only cone is
    // listed for saves and basic is the default, so another type comes back from a save as basic
    // unless the test lists its template.
    void SetUp() override {
        EnemyWorld::SetUp();
        discovery = std::make_unique<Runtime::Enemy::Encyclopedia::ZombieDiscoveryService>(&saves, &requests);
        doorTarget = Point("door", {4, 0, -14});
        approach = Point("approach", {4, 0, -11});
        spawner = &scene->CreateGameObject("Spawner").AddComponent<EnemySpawner>();
        for (int lane = 0; lane < 5; ++lane) {
            const float x = 2.0f * lane;
            EnemyLanePath path;
            path.SpawnPoint = Point("spawn", {x, 0, 0});
            path.LineEndPoint = Point("end", {x, 0, -9});
            // Column 0 is the one nearest the door. Zombies walk from z = 0 toward -9, so they
            // meet c2 at -4 first and c0 at -8 last, and column indices fall along the way.
            path.ColumnPoints = {Point("c0", {x, 0, -8}), Point("c1", {x, 0, -6}), Point("c2", {x, 0, -4})};
            spawner->Lanes.push_back(path);
        }
        spawner->DoorApproachPoints = {approach};
        spawner->DefaultEnemyTemplate = &basic;
        spawner->saveEnemyTemplates = {&cone};
        spawner->Construct(&factory, &registry, &requests, doorTarget, &field, nullptr, &door, discovery.get());
        requests.Reset();
    }
};

TEST_F(SpawnerTest, PathsRunFromTheFarColumnToTheDoor) {
    EnemyLanePath lane = spawner->Lanes[0];
    std::vector<Engine::Transform*> points;
    std::vector<int> columns;
    Engine::Transform* second = Point("approach 2", {4, 0, -12});
    lane.BuildPathToDoor({approach, second}, doorTarget, points, columns);
    EXPECT_EQ(points, (std::vector<Engine::Transform*>{lane.ColumnPoints[2], lane.ColumnPoints[1], lane.ColumnPoints[0], approach, second, doorTarget}));
    // The two output lists run in parallel: each point has its column index, or -1 for approach
    // points and the door.
    EXPECT_EQ(columns, (std::vector<int>{2, 1, 0, -1, -1, -1}));

    // Without columns the lane's end point takes their place, marked INT_MAX. The lists still hold
    // the previous path when passed in again and must come back with the new one alone.
    lane.ColumnPoints.clear();
    lane.BuildPathToDoor({approach, doorTarget}, doorTarget, points, columns);
    EXPECT_EQ(points, (std::vector<Engine::Transform*>{lane.LineEndPoint, approach, doorTarget})) << "the door target is not doubled";
    EXPECT_EQ(columns, (std::vector<int>{INT_MAX, -1, -1}));
}

TEST_F(SpawnerTest, SpawnsCountAndDiscoverTheirType) {
    spawner->BeginDirectedWave(nullptr, 0);
    EXPECT_TRUE(spawner->SpawnLane(1));
    EXPECT_TRUE(spawner->SpawnLane(&cone, 2));
    // Valid lanes are 0 to 4, so 5 is the first index past the end. A refused spawn must leave no
    // trace: the counts below stay at 2, and factory.Spawned still shows 2 at the end.
    for (int refused : {-1, 5, 7}) EXPECT_FALSE(spawner->SpawnLane(refused)) << refused;
    EXPECT_FALSE(spawner->SpawnLane(nullptr, 1));
    EXPECT_EQ(spawner->CurrentWaveSpawned(), 2);
    EXPECT_EQ(spawner->CurrentWaveAlive(), 2);
    EXPECT_EQ(registry.Count(), 2);
    EXPECT_TRUE(discovery->IsDiscovered("basic"));
    EXPECT_TRUE(discovery->IsDiscovered("cone"));
    SimpleEnemy* zombie = spawner->AliveEnemies()[0];
    EXPECT_EQ(zombie->LaneIndex, 1);
    EXPECT_EQ(zombie->CurrentColumnIndex(), 2);
    EXPECT_EQ(zombie->Door(), &door);

    zombie->Defeat();
    EXPECT_EQ(spawner->CurrentWaveDefeated(), 1);
    EXPECT_EQ(spawner->CurrentWaveAlive(), 1);
    EXPECT_EQ(registry.Count(), 1);
    EXPECT_EQ(requests.Immediate, 1) << "a death asks for a save";

    spawner->PrepareDirectedWave(nullptr, 1);
    Frames(1);
    EXPECT_EQ(spawner->CurrentWaveDefeated(), 0) << "a wave change drops leftovers without counting them";
    EXPECT_EQ(registry.Count(), 0);
    EXPECT_EQ(factory.Spawned, 2);
}

TEST_F(SpawnerTest, SpacingHoldsBackTheNextSpawnOfTheSameLaneOnly) {
    ASSERT_TRUE(spawner->SpawnLane(&spaced, 0));
    EXPECT_FALSE(spawner->SpawnLane(&spaced, 0));
    EXPECT_FALSE(spawner->SpawnLane(&basic, 0)) << "the larger spacing of the two counts";
    EXPECT_TRUE(spawner->SpawnLane(&spaced, 1));
    // At speed 1 the first zombie has walked about 2.2 by now, just past its spacing of 2, so the
    // lane opens again.
    Seconds(2.2f);
    EXPECT_TRUE(spawner->SpawnLane(&spaced, 0));
}

TEST_F(SpawnerTest, CaptureWritesTheLivingFromLastToFirstAndPrunesTheRest) {
    spawner->BeginDirectedWave(nullptr, 3);
    spawner->SpawnLane(0);
    spawner->SpawnLane(1);
    spawner->SpawnLane(2);
    SimpleEnemy* destroyed = spawner->AliveEnemies()[1];
    // This zombie, from lane 1, is destroyed directly instead of being defeated, and the capture
    // must still leave it out. The two others are written back to front: lane 2, then lane 0.
    Engine::Destroy(destroyed->GetGameObject());
    Frames(1);
    const WaveSaveData data = spawner->CaptureSave();
    ASSERT_EQ(data.Enemies->size(), 2u);
    EXPECT_EQ(data.CurrentWaveAlive, 2);
    EXPECT_EQ((*data.Enemies)[0]->LaneIndex, 2);
    EXPECT_EQ((*data.Enemies)[1]->LaneIndex, 0);
    EXPECT_EQ((*data.Enemies)[0]->ObjectId, "Enemy_2");
    EXPECT_TRUE(data.HasState);
    EXPECT_TRUE(data.IsWaveInProgress);
    EXPECT_EQ(spawner->AliveEnemies().size(), 2u);
}

TEST_F(SpawnerTest, RestoreFindsLanesTemplatesAndNormalisesCounts) {
    EnemyWaveConfig wave;
    // One entry of count 4 makes the wave's total 4, which the saved totals contradict. The 9
    // defeated are cut to 4, and the 0 spawned are raised to 4 defeated + 2 restored = 6, so
    // spawned does not fall below defeated plus alive.
    EnemyWaveEntry entry;
    entry.count = 4;
    wave.Entries = {entry};
    WaveSaveData data;
    data.HasState = true;
    data.CurrentWaveIndex = 2;
    data.IsWaveInProgress = true;
    data.CurrentWaveSpawned = 0;
    data.CurrentWaveDefeated = 9;
    EnemySaveData far;
    far.EnemyTypeId = "cone";
    far.LaneIndex = 7;
    // The nearest end point is (6, 0, -9), that of lane 3, which replaces the impossible lane 7.
    // The route origin then becomes that lane's spawn point, (6, 0, 0), while the saved path index
    // of 1 is kept.
    far.Position = {6.2f, 0, -8.5f};
    far.Health = 4;
    far.PathIndex = 1;
    EnemySaveData unknown;
    unknown.EnemyTypeId = "dragon";
    unknown.LaneIndex = 0;
    unknown.Health = 30;
    data.Enemies = {far, unknown};
    int started = 0;
    const Engine::Subscription kept173 = spawner->WaveStarted.Add([&](const EnemyWaveConfig*, int, int) { ++started; });

    Engine::CaptureLogScope log;
    spawner->RestoreSave(&data, &wave);
    const auto alive = spawner->AliveEnemies();
    ASSERT_EQ(alive.size(), 2u);
    EXPECT_EQ(alive[0]->EnemyTypeId, "cone");
    EXPECT_EQ(spawner->GetLaneIndex(alive[0]), 3) << "lane 7 of 5 falls back to the nearest end point";
    EXPECT_EQ(alive[0]->PathIndex(), 1);
    EXPECT_FLOAT_EQ(alive[0]->CurrentHealth(), 4.0f);
    EXPECT_EQ(alive[0]->RouteOrigin(), glm::vec3(6, 0, 0));
    EXPECT_EQ(alive[1]->EnemyTypeId, "basic");
    EXPECT_FLOAT_EQ(alive[1]->CurrentHealth(), 10.0f) << "health is capped at the type's maximum";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'dragon' has no registered template; restored as 'basic'"));
    EXPECT_EQ(spawner->CurrentWaveDefeated(), 4);
    EXPECT_EQ(spawner->CurrentWaveSpawned(), 6) << "raised to defeated + alive";
    EXPECT_EQ(started, 1);

    spawner->RestoreSave(nullptr, nullptr);
    EXPECT_EQ(spawner->CurrentWaveIndex(), -1);
}

TEST_F(SpawnerTest, ShieldedZombiesRestoreTheirDurability) {
    Engine::Template carrier = ZombieTemplate("door_carrier", 0, 5);
    // A restore looks templates up by type id; left out of this list, door_carrier would come back
    // as basic, without a shield.
    spawner->saveEnemyTemplates.push_back(&carrier);
    spawner->BeginDirectedWave(nullptr, 0);
    ASSERT_TRUE(spawner->SpawnLane(&carrier, 0));
    // The hit counts against both the shield and the total: durability 5 - 3 = 2 and health 15 - 3
    // = 12. The save marks the door's share as included in health, and the restore must bring back
    // both numbers without subtracting the loss twice.
    spawner->AliveEnemies()[0]->ApplyDamage(3);
    const WaveSaveData data = spawner->CaptureSave();
    ASSERT_EQ(data.Enemies->size(), 1u);
    EXPECT_TRUE((*data.Enemies)[0]->HasDoorDurability);
    EXPECT_TRUE((*data.Enemies)[0]->DoorHealthIncluded);
    EXPECT_FLOAT_EQ((*data.Enemies)[0]->DoorDurability, 2.0f);
    spawner->RestoreSave(&data, nullptr);
    SimpleEnemy* restored = spawner->AliveEnemies()[0];
    EXPECT_FLOAT_EQ(restored->CurrentHealth(), 12.0f);
    EXPECT_FLOAT_EQ(restored->GetComponent<Runtime::Enemy::Simple::EnemyDoorShield>()->CurrentDurability(), 2.0f);
}

TEST_F(SpawnerTest, ASpawnerMissingLanesOrDoorLogsOncePerWaveAndKeepsTheEntry) {
    EnemyWaveEntry entry;
    // Tells two situations apart. Lane 9 is hopeless while the spawner has its five lanes, but
    // once it has none at all the same entry answers true, so the wave waits for the set-up
    // instead of dropping the entry. A null entry is refused even then.
    entry.laneIndex = 9;
    EXPECT_FALSE(spawner->CanEverSpawn(&entry)) << "a lane the spawner lacks can never spawn";
    spawner->Lanes.clear();
    Engine::CaptureLogScope log;
    spawner->BeginDirectedWave(nullptr, 4);
    EXPECT_TRUE(spawner->CanEverSpawn(&entry));
    EXPECT_TRUE(spawner->CanEverSpawn(&entry));
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("wave 5 waits for its zombies, but the spawner has no lanes."));
    EXPECT_EQ(spawner->MissingSetup(), "lanes");
    EXPECT_FALSE(spawner->CanEverSpawn(nullptr));
}

// ---- The wave director over this spawner ----

class TestCalendar final : public IWaveGameCalendar {
public:
    // The clock stands still unless a test assigns Day or HourOfDay; simulated seconds do not move
    // it. A cycle of 1440 s at scale 1 makes 60 s per game hour, the rate behind the countdown
    // figures in the calendar tests.
    int Day = 1;
    float HourOfDay = 8;
    float Cycle = 1440;
    float Scale = 1;
    int DayIndex() const override { return Day; }
    float Hour() const override { return HourOfDay; }
    float CycleDurationSeconds() const override { return Cycle; }
    float TimeScale() const override { return Scale; }
};

class DirectorTest : public SpawnerTest {
protected:
    WaveAvailabilityGate gate;
    TestCalendar calendar;
    WaveDirector* director = nullptr;
    std::shared_ptr<WaveScheduleConfig> schedule = std::make_shared<WaveScheduleConfig>();
    std::vector<float> countdowns;
    std::vector<WaveLoopPhase> phases;
    Engine::Subscription countdownSubscription;
    Engine::Subscription phaseSubscription;
    int owner = 0;

    void SetUp() override {
        SpawnerTest::SetUp();
        director = &scene->CreateGameObject("Director").AddComponent<WaveDirector>();
        // The schedule is still empty here; rows a test adds later reach the director through the
        // shared pointer.
        director->Schedule = schedule;
        director->Construct(spawner, &gate, &requests, &calendar);
        countdownSubscription = spawner->WaveCountdownChanged.Add([this](const EnemyWaveConfig*, int, float s) { countdowns.push_back(s); });
        phaseSubscription = director->PhaseChanged.Add([this](WaveLoopPhase p, int) { phases.push_back(p); });
    }

    static std::shared_ptr<EnemyWaveConfig> Wave(std::vector<EnemyWaveEntry> entries, const std::string& name = "Waves/W") {
        auto wave = std::make_shared<EnemyWaveConfig>();
        wave->SetName(name);
        for (auto& e : entries) wave->Entries.emplace_back(e);
        return wave;
    }
    static EnemyWaveEntry Entry(int lane, int count = 1, float time = 0, float interval = 0) {
        EnemyWaveEntry e;
        e.laneIndex = lane;
        e.count = count;
        e.spawnTime = time;
        e.spawnInterval = interval;
        return e;
    }
    // Ids follow the position, so the first row is "row0" and the next "row1". The reference
    // returned is to the row held by the schedule, not to the local, so CalendarRow can go on
    // filling it in.
    ScheduledWave& Row(std::shared_ptr<EnemyWaveConfig> wave, WaveStartMode mode, float countdown = 5) {
        ScheduledWave row;
        row.Wave = std::move(wave);
        row.StartMode = mode;
        row.CountdownDuration = countdown;
        row.Id = "row" + std::to_string(schedule->Count());
        schedule->ScheduledWaves.emplace_back(row);
        return *schedule->ScheduledWaves.back();
    }
    ScheduledWave& CalendarRow(std::shared_ptr<EnemyWaveConfig> wave, int startDay, float startHour, int endDay, float endHour) {
        ScheduledWave& row = Row(std::move(wave), WaveStartMode::CalendarScheduled);
        row.StartDay = startDay;
        row.StartHour = startHour;
        row.EndDay = endDay;
        row.EndHour = endHour;
        return row;
    }
};

TEST_F(DirectorTest, TheGateSuspendsACountdownAndItsReleaseResumesIt) {
    Row(Wave({Entry(0)}), WaveStartMode::Automatic, 5);
    director->QueueWave(0);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::CountdownToWave);
    Seconds(2.0f);
    EXPECT_NEAR(director->CountdownRemainingTime(), 3.0f, 0.02f);
    // Drops the values recorded while the countdown ran, leaving only the single 0 that blocking
    // sends to listeners.
    countdowns.clear();
    Engine::Lease lease = gate.Block(&owner);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::WaitingForStart);
    EXPECT_EQ(countdowns, (std::vector<float>{0.0f}));
    Seconds(10.0f);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::WaitingForStart);
    // Releasing the lease resumes the countdown within this call, with the 3 s that were left; the
    // 10 s spent blocked did not count.
    lease->Dispose();
    EXPECT_EQ(director->Phase(), WaveLoopPhase::CountdownToWave);
    EXPECT_NEAR(director->CountdownRemainingTime(), 3.0f, 0.02f);
    Seconds(3.1f);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress);

    lease = gate.Block(&owner);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress) << "a wave in progress ignores the gate";
}

TEST_F(DirectorTest, ARowQueuedWhileBlockedWaitsAndAZeroCountdownBeginsAtOnce) {
    Row(Wave({Entry(0)}), WaveStartMode::Automatic, 0);
    Engine::Lease lease = gate.Block(&owner);
    director->QueueWave(0);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::WaitingForStart);
    lease.reset();
    EXPECT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress) << "released, the 0 s countdown begins the wave in that call";
}

TEST_F(DirectorTest, APlainWaveEndsOnceAllSpawnedAndNoneLives) {
    Row(Wave({Entry(0, 2, 0, 1)}), WaveStartMode::Automatic, 0);
    Row(nullptr, WaveStartMode::Automatic);
    int completed = 0;
    const Engine::Subscription kept328 = spawner->WaveCompleted.Add([&](const EnemyWaveConfig*, int) { ++completed; });
    director->QueueWave(0);
    Seconds(1.1f);
    EXPECT_EQ(spawner->CurrentWaveSpawned(), 2);
    spawner->AliveEnemies()[0]->Defeat();
    Frames(3);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress) << "one zombie still lives";
    // The defeated zombie has left the list, so index 0 is now the survivor.
    spawner->AliveEnemies()[0]->Defeat();
    Frames(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::Completed) << "the next row has no wave";
}

TEST_F(DirectorTest, ACalendarRowQueuedLateCatchesUpAndOneQueuedEarlyWaits) {
    // Authored spawn times are stretched over the window. It lasts 10 h and the last time is 30,
    // so 10 falls at 10 / 30 * 10 = 3.33 h and 30 at 10 h, which is 18:00. At 12:00 four hours
    // have passed, hence an elapsed time of 4, counted in hours here, with two entries already
    // due.
    CalendarRow(Wave({Entry(0, 1, 0), Entry(1, 1, 10), Entry(2, 1, 30)}), 2, 8, 2, 18);
    calendar.Day = 2;
    calendar.HourOfDay = 12;
    director->QueueWave(0);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress);
    EXPECT_FLOAT_EQ(director->WaveElapsedTime(), 4.0f);
    EXPECT_EQ(spawner->CurrentWaveSpawned(), 2) << "entries due at 0 h and 3.33 h spawn in the first frame";
    // Unlike an automatic wave, a calendar wave does not end because its field is empty; its
    // window has to close as well.
    spawner->DefeatRemainingEnemies();
    calendar.HourOfDay = 17.9f;
    Frames(3);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress) << "runs until its window closes";
    calendar.HourOfDay = 18.0f;
    Frames(1);
    EXPECT_EQ(spawner->CurrentWaveSpawned(), 3) << "the last entry is due as the window closes";
    spawner->DefeatRemainingEnemies();
    Frames(3);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::Completed);

    // From day 1, 20:00 to the row's start on day 2, 08:00 is 12 h, and at 60 s per hour that is
    // 720 s.
    calendar.Day = 1;
    calendar.HourOfDay = 20;
    director->QueueWave(0);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::CountdownToWave);
    EXPECT_FLOAT_EQ(director->CountdownRemainingTime(), 720.0f);
}

TEST_F(DirectorTest, ASecondChanceHoldsTheNextCalendarRowBack15Seconds) {
    Row(Wave({Entry(0, 3)}), WaveStartMode::Automatic, 0);
    // Day 3, 10:00 lies inside this row's window, so without the recovery pause the row could
    // begin at once. At 60 s per hour, 15 s is 0.25 h; absolute hours count from day 1, 00:00,
    // which gives (3 - 1) * 24 + 10 + 0.25 = 58.25.
    CalendarRow(Wave({Entry(1)}, "Waves/Next"), 3, 9, 3, 18);
    calendar.Day = 3;
    calendar.HourOfDay = 10;
    director->QueueWave(0);
    Frames(1);
    ASSERT_TRUE(director->CanCompleteForSecondChance());
    int defeatedBefore = spawner->CurrentWaveDefeated();
    ASSERT_TRUE(director->CompleteForSecondChance());
    EXPECT_EQ(defeatedBefore, 0);
    EXPECT_EQ(director->CurrentWaveIndex(), 1);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::CountdownToWave);
    EXPECT_NEAR(director->RecoveryNotBeforeAbsoluteHour(), 48 + 10.25, 1e-6);
    calendar.HourOfDay = 10.25f;
    Frames(2);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress);
    EXPECT_FALSE(WaveDirector().CanCompleteForSecondChance());
}

TEST_F(DirectorTest, RestoresResolveRowsByIdExtendSchedulesAndStayQuiet) {
    Row(Wave({Entry(0)}), WaveStartMode::Manual);
    Row(Wave({Entry(1)}), WaveStartMode::Manual);
    CalendarRow(Wave({Entry(2)}), 4, 8, 4, 18);
    calendar.Day = 5;
    calendar.HourOfDay = 10;
    requests.Reset();

    Infrastructure::Services::PlayerSaves::WaveDirectorSaveData saved;
    saved.HasState = true;
    // A finished wave is not replayed: row1 is saved as Completed, so the restore moves on to
    // index 2. That row's window, day 4 from 08:00 to 18:00, is past on day 5 at 10:00. One day's
    // shift would land in a window already open; the expected shift is 2, to day 6, whose start is
    // still ahead and is counted down to.
    saved.CurrentWaveIndex = 1;
    saved.ScheduledWaveId = "row1";
    saved.Phase = static_cast<int>(WaveLoopPhase::Completed);
    director->RestoreSave(&saved);
    EXPECT_EQ(director->CurrentWaveIndex(), 2);
    EXPECT_EQ(director->CalendarDayOffset(), 2);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::CountdownToWave);
    EXPECT_EQ(requests.Immediate, 0) << "a restore asks for no save";

    saved.CurrentWaveIndex = 0;
    saved.ScheduledWaveId = "row1";
    EXPECT_EQ(director->ResolveSavedWaveIndex(&saved, 0), 1) << "an id found at another index wins";
    // An id that no row carries leaves the index to decide. With duplicate ids the saved index
    // wins too, so the result below is 1 and not the first match, 0.
    saved.ScheduledWaveId = "gone";
    EXPECT_EQ(director->ResolveSavedWaveIndex(&saved, 0), 0);
    schedule->ScheduledWaves[0]->Id = "same";
    schedule->ScheduledWaves[1]->Id = "same";
    saved.CurrentWaveIndex = 1;
    saved.ScheduledWaveId = "same";
    EXPECT_EQ(director->ResolveSavedWaveIndex(&saved, 1), 1) << "the saved row keeps its index while it carries the id";

    saved.Phase = 77;
    director->RestoreSave(&saved);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::None);
}

TEST_F(DirectorTest, AnEntryOnAMissingLaneIsSkippedNamingItSoTheWaveEnds) {
    // Lanes run from 0 to 4, so this sole entry cannot spawn. Left pending, it would keep the wave
    // open for good; skipped, it leaves nothing to wait for, and with no further row the director
    // ends as Completed. The log names the wave by the part after the slash.
    Row(Wave({Entry(7)}, "Waves/Broken"), WaveStartMode::Automatic, 0);
    Engine::CaptureLogScope log;
    director->QueueWave(0);
    Frames(2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "WaveDirector: wave 'Broken' entry 0 (lane 7) can never spawn; skipping it so the wave can complete."));
    EXPECT_EQ(director->Phase(), WaveLoopPhase::Completed);
}

} // namespace
