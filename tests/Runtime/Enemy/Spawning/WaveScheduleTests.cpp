/*
 * Tests the data side of wave scheduling: how rows turn days and hours into time windows, how wave
 * entries turn into spawn offsets, and how a schedule is read from JSON. Row builds bare rows for
 * the arithmetic, while ScheduleLoad plays the asset loader; waves must be registered through
 * AddWave before a schedule that names them is loaded. Numbers out of range are repaired, but a
 * missing wave, an unknown start mode or a shared id makes the load throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/ConfigAssetError.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Enemy/Spawning/ScheduledWave.h"
#include "Runtime/Enemy/Spawning/WaveScheduleConfig.h"

namespace {

using namespace Runtime::Enemy::Spawning;
using nlohmann::json;

// Loads a schedule from JSON with the given wave assets, as the content loader would.
class ScheduleLoad {
public:
    std::map<std::string, std::shared_ptr<EnemyWaveConfig>> Waves;

    std::shared_ptr<EnemyWaveConfig> AddWave(const std::string& name, const json& data) {
        auto wave = std::make_shared<EnemyWaveConfig>();
        wave->SetName(name);
        Engine::AssetLoadContext context(name, [](const std::string&) { return nullptr; });
        wave->Load(data, context);
        Waves[name] = wave;
        return wave;
    }

    WaveScheduleConfig Load(const json& data, const std::string& name = "Waves/Schedule") {
        WaveScheduleConfig schedule;
        schedule.SetName(name);
        // An unknown name throws instead of giving null, so a schedule naming a missing wave fails
        // to load.
        Engine::AssetLoadContext context(name, [this](const std::string& wave) -> std::shared_ptr<const Engine::ConfigAsset> {
            auto it = Waves.find(wave);
            if (it == Waves.end()) throw Engine::ConfigAssetError(wave, "missing");
            return it->second;
        });
        schedule.Load(data, context);
        return schedule;
    }
};

ScheduledWave Row(int startDay, float startHour, int endDay, float endHour, WaveStartMode mode = WaveStartMode::CalendarScheduled) {
    ScheduledWave row;
    row.StartMode = mode;
    row.StartDay = startDay;
    row.StartHour = startHour;
    row.EndDay = endDay;
    row.EndHour = endHour;
    return row;
}

// Days count from 1, so the result is (day - 1) * 24 plus the wrapped hour. Day 2 at hour 30 gives
// 24 + 6 = 30, and day 3 at hour -2 gives 48 + 22 = 70. Day 0 counts as day 1, and a NaN hour as
// 0.
TEST(ScheduledWaveTest, AbsoluteHoursTakeTheDayAsAtLeastOneAndTheHourModulo24) {
    struct Case { int day; float hour; double expected; };
    for (const Case c : {Case{0, 8, 8}, {1, 8, 8}, {2, 30, 30}, {3, -2, 70}, {1, 24, 0}, {2, 0, 24}}) {
        EXPECT_DOUBLE_EQ(ScheduledWave::ToAbsoluteHour(c.day, c.hour), c.expected) << c.day << " " << c.hour;
    }
    EXPECT_DOUBLE_EQ(ScheduledWave::ToAbsoluteHour(1, NAN), 0.0);
}

TEST(ScheduledWaveTest, WindowsAndTheirValidation) {
    EXPECT_FLOAT_EQ(Row(1, 8, 1, 18).ScheduledDurationHours(), 10.0f);
    // A window whose start and end are equal gets a minimum of 0.01 hours instead of zero.
    EXPECT_FLOAT_EQ(Row(1, 8, 1, 8).ScheduledDurationHours(), 0.01f);

    ScheduledWave backwards = Row(2, 20, 2, 6);
    // The end lies 14 hours before the start, so Validate moves it to one full day after the
    // start: day 3 at 20.
    backwards.Validate();
    EXPECT_EQ(backwards.EndDay, 3);
    EXPECT_FLOAT_EQ(backwards.EndHour, 20.0f);

    ScheduledWave plain = Row(2, 20, 2, 6, WaveStartMode::Automatic);
    plain.CountdownDuration = INFINITY;
    plain.StartHour = -4;
    plain.EndHour = 30;
    // Validate clamps hours to 0 to 23.99, unlike ToAbsoluteHour, which wraps them: 30 becomes
    // 23.99 here, not 6. An infinite countdown becomes 0.
    plain.Validate();
    EXPECT_EQ(plain.EndDay, 2) << "only calendar rows are stretched to a day";
    EXPECT_FLOAT_EQ(plain.StartHour, 0.0f);
    EXPECT_FLOAT_EQ(plain.EndHour, 23.99f);
    EXPECT_FLOAT_EQ(plain.CountdownDuration, 0.0f);
}

// The row's own Id comes first, then the last part of the wave's asset name, then the start. In
// the start form, day and hour are padded to two digits, and a fraction appears when the hour has
// one.
TEST(ScheduledWaveTest, StableIdsFallBackToTheWaveNameThenTheFormattedStart) {
    struct Case { float hour; int day; const char* expected; };
    for (const Case c : {Case{8, 2, "wave-02-08"}, {8.5f, 1, "wave-01-08.5"}, {13.25f, 12, "wave-12-13.25"}, {0, 1, "wave-01-00"}}) {
        ScheduledWave row = Row(c.day, c.hour, c.day, 23);
        EXPECT_EQ(row.StableId(), c.expected);
    }
    ScheduledWave named = Row(1, 8, 1, 18);
    named.Wave = std::make_shared<EnemyWaveConfig>();
    named.Wave->SetName("Waves/Day1Night");
    EXPECT_EQ(named.StableId(), "Day1Night");
    named.Id = "first";
    EXPECT_EQ(named.StableId(), "first");
}

// The wave lasts until its latest spawn. Entry a ends at 2 + (3 - 1) * 4 = 10 and c at 0 + (5 - 1)
// * 1 = 4, so the duration is 10. The total is 3 + 5, as the count of -2 adds nothing.
TEST(EnemyWaveTest, TotalsAndDurationIgnoreMissingEntriesAndNegativeCounts) {
    EnemyWaveConfig wave;
    EnemyWaveEntry a; a.count = 3; a.spawnTime = 2; a.spawnInterval = 4;
    EnemyWaveEntry b; b.count = -2; b.spawnTime = 1;
    EnemyWaveEntry c; c.count = 5; c.spawnTime = 0; c.spawnInterval = 1;
    wave.Entries = {a, b, std::nullopt, c};
    EXPECT_EQ(wave.TotalEnemies(), 8);
    EXPECT_FLOAT_EQ(wave.Duration(), 10.0f);
    EXPECT_EQ(EnemyWaveConfig{}.TotalEnemies(), 0);
    EXPECT_FLOAT_EQ(EnemyWaveConfig{}.Duration(), 0.0f);
}

TEST(EnemyWaveTest, SpawnOffsetsInCalendarWindows) {
    const ScheduledWave row = Row(1, 8, 1, 18);
    struct Case {
        const char* name;
        EnemyWaveEntry entry;
        float duration;
        int index;
        float expectedHours;
    };
    // The row's window is 10 hours long. A relative entry is spread over it by its share of the
    // wave's duration: spawnTime 10 of 40 gives 2.5 hours, and an interval of 4 gives 1 hour per
    // index. Explicit times are held between 0 and the window's length.
    EnemyWaveEntry stretched; stretched.spawnTime = 10;
    EnemyWaveEntry interval; interval.spawnTime = 10; interval.spawnInterval = 4; interval.count = 3;
    EnemyWaveEntry early; early.useExplicitGameTime = true; early.scheduledHour = 7;
    EnemyWaveEntry minutes; minutes.useExplicitGameTime = true; minutes.scheduledHour = 9; minutes.count = 3;
    minutes.scheduledSpawnOffsetsMinutes = {0, 30, 20};
    minutes.Validate();
    // The list has two values for three enemies, so it is passed over and spawnInterval is taken
    // as minutes: index 2 gets 1 hour + 2 * 15 minutes = 1.5 hours.
    EnemyWaveEntry shortList = minutes; shortList.scheduledSpawnOffsetsMinutes = {0, 30}; shortList.spawnInterval = 15;
    EnemyWaveEntry late; late.useExplicitGameTime = true; late.scheduledDayOffset = 3;
    for (const Case& c : {Case{"share of the wave", stretched, 40, 0, 2.5f},
                          Case{"interval stretched too", interval, 40, 2, 2.5f + 2 * 1.0f},
                          Case{"no duration", stretched, 0, 0, 0.0f},
                          Case{"explicit before the window", early, 0, 0, 0.0f},
                          Case{"minute list", minutes, 0, 2, 1.5f},
                          Case{"minute list of the wrong length", shortList, 0, 2, 1.5f},
                          Case{"explicit after the window", late, 0, 0, 10.0f}}) {
        EXPECT_NEAR(c.entry.GetScheduledSpawnOffsetHours(&row, c.duration, c.index), c.expectedHours, 1e-4) << c.name;
    }
    EXPECT_EQ(minutes.scheduledSpawnOffsetsMinutes, (std::vector<float>{0, 30, 30}));
    EXPECT_FLOAT_EQ(minutes.GetScheduledSpawnOffsetHours(&row, 0, 1), 1.5f);
    // Without a row there is no window to spread over, and the plain spawnTime comes back.
    EXPECT_FLOAT_EQ(stretched.GetScheduledSpawnOffsetHours(nullptr, 0, 0), 10.0f);
}

TEST(EnemyWaveTest, EntryValidationAndClampingToTheRow) {
    EnemyWaveEntry entry;
    entry.count = 0;
    entry.laneIndex = -3;
    entry.spawnTime = NAN;
    entry.spawnInterval = -1;
    entry.scheduledHour = 30;
    entry.scheduledDayOffset = -1;
    // Negative and NaN minutes become 0, then each value is raised to at least the one before it,
    // so 4 after 10 turns into 10.
    entry.scheduledSpawnOffsetsMinutes = {-5, NAN, 10, 4};
    entry.Validate();
    EXPECT_EQ(entry.count, 1);
    EXPECT_EQ(entry.laneIndex, 0);
    EXPECT_EQ(entry.spawnTime, 0.0f);
    EXPECT_EQ(entry.spawnInterval, 0.0f);
    EXPECT_FLOAT_EQ(entry.scheduledHour, 23.99f);
    EXPECT_EQ(entry.scheduledDayOffset, 0);
    EXPECT_EQ(entry.scheduledSpawnOffsetsMinutes, (std::vector<float>{0, 0, 10, 10}));

    EnemyWaveEntry early;
    early.useExplicitGameTime = true;
    early.scheduledHour = 7;
    early.ClampToSchedule(Row(1, 8, 1, 18));
    EXPECT_EQ(early.scheduledDayOffset, 0);
    EXPECT_FLOAT_EQ(early.scheduledHour, 8.0f);
}

TEST(WaveScheduleTest, FindIndexByStableId) {
    WaveScheduleConfig schedule;
    // An empty row keeps its place: Count includes it, and GetEntry gives null for it just as for
    // a negative index.
    schedule.ScheduledWaves = {Row(1, 8, 1, 18), std::nullopt};
    EXPECT_EQ(schedule.FindIndex("wave-01-08"), 0);
    EXPECT_EQ(schedule.FindIndex("  "), -1);
    EXPECT_EQ(schedule.FindIndex("nope"), -1);
    EXPECT_EQ(schedule.Count(), 2);
    EXPECT_EQ(schedule.GetEntry(1), nullptr);
    EXPECT_EQ(schedule.GetEntry(-1), nullptr);
}

TEST(WaveScheduleTest, LoadingValidatesRowsWarnsOnOverlapAndClampsCalendarWaves) {
    Engine::CaptureLogScope log;
    ScheduleLoad load;
    load.AddWave("Waves/Night", json::parse(R"({"Entries":[{"useExplicitGameTime":true,"scheduledHour":7,"count":0}, null]})"));
    const WaveScheduleConfig schedule = load.Load(json::parse(R"({
        "StartAutomatically": true,
        "ScheduledWaves": [
            {"Id": "first", "Wave": "Waves/Night", "StartMode": "Automatic", "CountdownDuration": 60},
            {"Id": "a", "Wave": "Waves/Night", "StartMode": 20, "StartDay": 1, "StartHour": 8, "EndDay": 1, "EndHour": 18},
            {"Id": "b", "Wave": "Waves/Night", "StartMode": "CalendarScheduled", "StartDay": 1, "StartHour": 12, "EndDay": 1, "EndHour": 20}
        ]})"));
    EXPECT_TRUE(schedule.StartAutomatically);
    ASSERT_EQ(schedule.Count(), 3);
    // Messages number rows from 1: wave 2 runs from 8 to 18, and wave 3 starts at 12. The entry's
    // hour 7 is moved to 8 in the row's own copy of the wave, since all three rows name the same
    // asset.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Schedule: wave 3 starts before the previous scheduled wave ends."));
    EXPECT_FALSE(log.Contains("wave 2 starts"));
    const EnemyWaveEntry* clamped = schedule.GetEntry(1)->Wave->GetEntry(0);
    ASSERT_NE(clamped, nullptr);
    EXPECT_FLOAT_EQ(clamped->scheduledHour, 8.0f);
    EXPECT_EQ(clamped->count, 1);
    EXPECT_FLOAT_EQ(load.Waves["Waves/Night"]->GetEntry(0)->scheduledHour, 7.0f) << "the shared asset is left alone";
    EXPECT_EQ(schedule.GetEntry(0)->Wave->AssetName(), "Night");
}

// Rows 1 and 3 have no Id, so both are filled from the wave name, and the different StartDay does
// not tell them apart. Using one wave in two rows takes an explicit Id on at least one of them.
TEST(WaveScheduleTest, RowIdsCollidingAfterFillingFailTheLoadNamingAssetAndRows) {
    ScheduleLoad load;
    load.AddWave("Waves/Night", json::parse(R"({"Entries":[{}]})"));
    try {
        load.Load(json::parse(R"({"ScheduledWaves": [
            {"Wave": "Waves/Night"}, {"Id": "other"}, {"Wave": "Waves/Night", "StartDay": 2}]})"));
        FAIL() << "a shared id was accepted";
    } catch (const Engine::ConfigAssetError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Schedule: rows 1 and 3 share the id 'Night'"), std::string::npos) << message;
    }
    EXPECT_THROW(load.Load(json::parse(R"({"ScheduledWaves": [{"StartMode": "Sometimes"}]})")), Engine::ConfigAssetError);
    EXPECT_THROW(load.Load(json::parse(R"({"ScheduledWaves": [{"Wave": "Waves/Missing"}]})")), Engine::ConfigAssetError);
}

} // namespace
