// The game played through the real executable, headless, from an empty data folder, with
// the committed input scripts in Playthroughs/: what the player did is read back from the
// save the game wrote when it quit, and from its log.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "App/PlaythroughFixture.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using TestSupport::PlaythroughTest;

const Json* Find(const Json& list, const std::string& key, const std::string& value) {
    for (const Json& item : list) {
        if (item.value(key, std::string()) == value) return &item;
    }
    return nullptr;
}

// The ids the save gives the items spawned during play, in save order.
std::vector<std::string> SpawnedIds(const Json& save) {
    std::vector<std::string> ids;
    for (const Json& item : save["WorldItems"]) {
        const std::string id = item.value("ObjectId", std::string());
        if (id.rfind("WorldItem_", 0) == 0) ids.push_back(id);
    }
    return ids;
}

bool Discovered(const Json& save, const std::string& zombie) {
    const Json& ids = save["DiscoveredZombieIds"];
    return std::find(ids.begin(), ids.end(), zombie) != ids.end();
}

// The save's day-one quest: the step it stands on and its progress.
std::pair<std::string, int> TutorialStep(const Json& save) {
    const Json* quest = Find(save["QuestProgress"], "QuestId", "Day1Tutorial");
    if (quest == nullptr) return {"", -1};
    return {quest->value("CurrentStepId", std::string()), quest->value("CurrentStepProgress", -1)};
}

// The player reads the letter, walks to the greenhouse, takes the three grown pea shooters,
// plants them on the marked beds of lanes 1 to 3 and the first wave, asked for once the
// plants were taken, breaks on them: the tutorial asks for the bodies next.
TEST_F(PlaythroughTest, TheFirstDefendersHoldTheFirstWave) {
    const Run run = Play("first-wave.txt", 9000);
    ExpectClean(run);
    EXPECT_EQ(run.Lines("Scene 'Gameplay' loaded"), 1) << run.Output;
    EXPECT_EQ(run.Lines(CheckpointLine()), 1) << run.Output;
    const Json save = Save();
    ASSERT_TRUE(save.is_object()) << run.Output;

    for (const char* pot : {"Day1_ReadyPeaShooterPot1", "Day1_ReadyPeaShooterPot2", "Day1_ReadyPeaShooterPot3"}) {
        const Json* record = Find(save["PlantPots"], "ObjectId", pot);
        ASSERT_NE(record, nullptr) << pot;
        EXPECT_FALSE((*record)["IsReadyToHarvest"].get<bool>()) << pot << " was harvested";
    }
    EXPECT_TRUE(save["Inventory"]["Slots"].empty()) << "all three are in the field: " << save["Inventory"];
    for (const Json& place : save["PlantPlaces"]) {
        const std::string id = place["ObjectId"];
        const bool planted = id == "plant-place-1-1" || id == "plant-place-2-1" || id == "plant-place-3-1";
        EXPECT_EQ(place["IsOccupied"].get<bool>(), planted) << id;
        if (planted) {
            EXPECT_EQ(place["PlantItemId"], "pea_shooter") << id;
        }
    }

    // The first wave is over and the night's is counting down; the door was never reached.
    EXPECT_EQ(save["WaveDirector"]["CurrentWaveIndex"], 1);
    EXPECT_EQ(save["WaveDirector"]["ScheduledWaveId"], "day1-night");
    EXPECT_TRUE(save["Wave"]["Enemies"].empty()) << save["Wave"];
    EXPECT_FALSE(save["RunState"]["IsGameOver"].get<bool>());
    EXPECT_TRUE(Discovered(save, "basic")) << save["DiscoveredZombieIds"];
    for (const Json& mower : save["GrassCutters"]) {
        EXPECT_FALSE(mower["IsConsumed"].get<bool>()) << mower["ObjectId"] << ": the plants held every lane";
    }
    // Each of the five zombies fell in its lane, in front of the plants, as a corpse to collect.
    int corpses = 0;
    for (const Json& item : save["WorldItems"]) {
        if (item["ItemId"] != "zombie_corpse") continue;
        ++corpses;
        EXPECT_TRUE(item["Exists"].get<bool>());
        const float x = item["Position"]["X"], z = item["Position"]["Z"];
        EXPECT_TRUE(std::fabs(x + 2.5f) < 0.01f || std::fabs(x) < 0.01f || std::fabs(x - 2.5f) < 0.01f) << item;
        EXPECT_GT(z, 0.3f) << item;
    }
    EXPECT_EQ(corpses, 5) << save["WorldItems"];
    EXPECT_EQ(TutorialStep(save), (std::pair<std::string, int>{"Day1_06_CollectBodies", 0}));
}

// A run without --seed logs the seed it drew, and that seed replays the run: the first wave
// played again under it leaves the same save, byte for byte. Under another seed the
// corpses get other ids and the merchant other stock.
TEST_F(PlaythroughTest, TheLoggedSeedReplaysTheFirstWaveToTheByteAndAnotherSeedDealsOtherwise) {
    const fs::path drawn = data / "drawn", replayed = data / "replayed", other = data / "other";
    for (const fs::path& folder : {drawn, replayed, other}) fs::create_directories(folder);
    FILE* drawnRun = Start("first-wave.txt", 9000, "", drawn);
    FILE* otherRun = Start("first-wave.txt", 9000, "--seed 1", other);
    const Run first = Finish(drawnRun);
    const Run second = Finish(otherRun);
    ExpectClean(first);
    ExpectClean(second);
    const std::regex seedLine("(^|\\n)Random seed ([0-9]+) \\(--seed \\2 replays this run\\)\\n");
    std::smatch seed;
    ASSERT_TRUE(std::regex_search(first.Output, seed, seedLine)) << first.Output;
    EXPECT_EQ(second.Lines("Random seed 1 (--seed 1 replays this run)"), 1) << second.Output;

    const Run again = Finish(Start("first-wave.txt", 9000, "--seed " + seed[2].str(), replayed));
    ExpectClean(again);
    const std::string save = SaveBytes(drawn);
    ASSERT_FALSE(save.empty()) << first.Output;
    EXPECT_TRUE(save == SaveBytes(replayed)) << "the replay under seed " << seed[2] << " left another save";

    const Json one = Json::parse(save, nullptr, false), another = Json::parse(SaveBytes(other), nullptr, false);
    ASSERT_TRUE(another.is_object()) << second.Output;
    ASSERT_FALSE(SpawnedIds(one).empty()) << one["WorldItems"];
    EXPECT_NE(SpawnedIds(one), SpawnedIds(another));
    for (const std::string& id : SpawnedIds(another)) {
        EXPECT_TRUE(std::regex_match(id, std::regex("WorldItem_[a-z_]+_[0-9a-f]{32}"))) << id;
    }
}

// The plants are taken but none is planted: the first wave comes, a zombie reaches the
// door and the run is lost, kept so in the save. Started again, the game opens on the lose
// window; its restart gives a new game.
TEST_F(PlaythroughTest, PlantingNothingLosesAtTheDoorAndTheRestartGivesAFreshRun) {
    const Run lost = Play("idle-until-lost.txt", 8600);
    ExpectClean(lost);
    const Json defeat = Save();
    ASSERT_TRUE(defeat.is_object()) << lost.Output;
    EXPECT_TRUE(defeat["RunState"]["IsGameOver"].get<bool>());
    EXPECT_EQ(defeat["RunState"]["DefeatDayIndex"], 1);
    EXPECT_TRUE(defeat["Wave"]["IsWaveInProgress"].get<bool>());
    bool atTheDoor = false;
    for (const Json& zombie : defeat["Wave"]["Enemies"]) atTheDoor |= zombie["Position"]["Z"].get<float>() < -3.0f;
    EXPECT_TRUE(atTheDoor) << "a zombie stands past the mowers, at the house: " << defeat["Wave"];
    EXPECT_LT(defeat["Player"]["Position"]["Z"].get<float>(), -14.0f) << "the player stayed in the greenhouse";
    EXPECT_EQ(TutorialStep(defeat), (std::pair<std::string, int>{"Day1_04_PlantDefenders", 0}));
    ASSERT_EQ(defeat["Inventory"]["Slots"].size(), 1u);
    EXPECT_EQ(defeat["Inventory"]["Slots"][0]["Amount"], 3);

    const Run again = Play("restart-on-the-lose-window.txt", 420);
    ExpectClean(again);
    EXPECT_EQ(again.Lines("Scene 'Gameplay' loaded"), 2) << "the restart reloads the garden:\n" << again.Output;
    EXPECT_EQ(again.Lines(CheckpointLine()), 1) << "the new run keeps its first morning:\n" << again.Output;
    const Json fresh = Save();
    ASSERT_TRUE(fresh.is_object()) << again.Output;
    EXPECT_FALSE(fresh["RunState"]["IsGameOver"].get<bool>()) << fresh["RunState"];
    EXPECT_EQ(fresh["RunState"]["DefeatDayIndex"], 0);
    EXPECT_TRUE(fresh["DiscoveredZombieIds"].empty());
    EXPECT_TRUE(fresh["Wave"]["Enemies"].empty());
    // The new game starts its tutorial again: the clock stands at dawn and no wave is asked
    // for until the plants are taken.
    EXPECT_EQ(TutorialStep(fresh), (std::pair<std::string, int>{"Day1_01_ReadNote", 0}));
    EXPECT_EQ(fresh["WaveDirector"]["Phase"], 0);
    EXPECT_EQ(fresh["Calendar"]["DayIndex"], 1);
    EXPECT_EQ(fresh["Calendar"]["Hour"].get<float>(), 5.0f);
    for (const Json& mower : fresh["GrassCutters"]) EXPECT_FALSE(mower["IsConsumed"].get<bool>()) << mower;
    const Json* pot = Find(fresh["PlantPots"], "ObjectId", "Day1_ReadyPeaShooterPot1");
    ASSERT_NE(pot, nullptr);
    EXPECT_TRUE((*pot)["IsReadyToHarvest"].get<bool>());
}

// Lost at the door, the player takes the second chance; without adverts the fallback
// grants it: the wave is completed, the door whole and 400 coins paid.
TEST_F(PlaythroughTest, TheSecondChanceFallbackCompletesTheWaveRestoresTheDoorAndPays) {
    const Run run = Play("second-chance.txt", 8820);
    ExpectClean(run);
    EXPECT_EQ(run.Lines("Scene 'Gameplay' loaded"), 1) << run.Output;
    EXPECT_FALSE(run.Has("[Ads]")) << "the desktop has no adverts unless asked";
    const Json save = Save();
    ASSERT_TRUE(save.is_object()) << run.Output;
    EXPECT_FALSE(save["RunState"]["IsGameOver"].get<bool>()) << save["RunState"];
    EXPECT_EQ(save["RunState"]["DefeatDayIndex"], 0);
    EXPECT_EQ(save["Shop"]["Coins"], 400);
    EXPECT_TRUE(save["MainDoor"]["HasState"].get<bool>());
    EXPECT_FALSE(save["MainDoor"]["IsBroken"].get<bool>());
    EXPECT_EQ(save["MainDoor"]["CurrentHealth"], 10.0);
    // The first wave is complete, its last zombie gone; the night's wave is held back a while.
    EXPECT_TRUE(save["Wave"]["Enemies"].empty()) << save["Wave"];
    EXPECT_EQ(save["WaveDirector"]["CurrentWaveIndex"], 1);
    EXPECT_EQ(save["WaveDirector"]["ScheduledWaveId"], "day1-night");
    EXPECT_GT(save["WaveDirector"]["RecoveryNotBeforeAbsoluteHour"].get<double>(), 0.0);
    EXPECT_TRUE(Discovered(save, "basic"));
    EXPECT_EQ(save["Calendar"]["DayIndex"], 1);
    // The completed first wave plants the defenders and survives it for the tutorial.
    EXPECT_EQ(TutorialStep(save), (std::pair<std::string, int>{"Day1_06_CollectBodies", 0}));
    // The hold is 15 s of the 240 s day, 1.5 game hours, from the grant: the clock has run
    // on since (the two seconds after the grant are a fifth of an hour), the HUD is back.
    const double granted = save["WaveDirector"]["RecoveryNotBeforeAbsoluteHour"].get<double>() - 1.5;
    EXPECT_GT(save["Calendar"]["Hour"].get<double>(), granted + 0.1);
}

// The advert events of a run, read back from the analytics stand-in's file: each one's
// name, with its reason when it has one.
static std::vector<std::string> AdvertEvents(const fs::path& folder) {
    std::vector<std::string> events;
    std::ifstream in(folder / "analytics_events.jsonl");
    for (std::string line; std::getline(in, line);) {
        const Json event = Json::parse(line, nullptr, false);
        if (!event.is_object()) continue;
        const std::string name = event.value("event", "");
        if (name.rfind("ad_", 0) != 0 && name.rfind("second_chance", 0) != 0) continue;
        if (name == "ad_loaded" || name == "ad_sdk_init_started" || name == "ad_sdk_initialized" ||
            name == "ad_revenue_test" || name == "ad_opportunity" || name == "ad_skipped")
            continue;
        const Json& parameters = event["parameters"];
        events.push_back(parameters.contains("reason") ? name + " " + parameters["reason"].get<std::string>() : name);
    }
    return events;
}

// With the stand-in adverts on, the second chance is an advert: closed at once it pays
// nothing and the lose window stays; watched to the end on the second try it pays 400.
TEST_F(PlaythroughTest, TheSecondChanceAdvertPaysOnlyWhenWatchedToTheEnd) {
    const Run run = Play("second-chance-advert-closed.txt", 9350, "--ads placeholder");
    ExpectClean(run);
    EXPECT_TRUE(run.Has("[Ads] Initializing local / consent")) << run.Output;
    EXPECT_EQ(AdvertEvents(data), (std::vector<std::string>{"ad_reward_requested", "ad_request", "ad_shown", "ad_closed",
                                                            "ad_reward_requested", "ad_request", "ad_shown",
                                                            "second_chance_granted", "ad_reward_earned", "ad_closed"}));
    const Json save = Save();
    ASSERT_TRUE(save.is_object()) << run.Output;
    EXPECT_FALSE(save["RunState"]["IsGameOver"].get<bool>());
    EXPECT_EQ(save["Shop"]["Coins"], 400);
}

// With a stand-in that never has an advert, the press waits 8 s for one, then the lose
// window grants the second chance anyway ("ad_unavailable").
TEST_F(PlaythroughTest, WithoutAnAdvertTheSecondChanceIsGrantedEightSecondsAfterThePress) {
    const fs::path early = data.string() + "-early";
    fs::remove_all(early);
    // Pressed at frame 8701: 7.5 s later nothing is paid yet; 8.5 s later it is.
    FILE* before = Start("second-chance.txt", 9151, "--ads no-fill", early);
    const Run run = Finish(Start("second-chance.txt", 9211, "--ads no-fill", data));
    const Run waiting = Finish(before);
    for (const Run* r : {&run, &waiting}) {
        EXPECT_EQ(r->Exit, 0) << r->Output;
        EXPECT_FALSE(r->Has("[Error]")) << r->Output;
    }
    EXPECT_EQ(AdvertEvents(early), (std::vector<std::string>{"ad_load_failed", "ad_load_failed", "ad_reward_requested"}));
    EXPECT_EQ(AdvertEvents(data),
              (std::vector<std::string>{"ad_load_failed", "ad_load_failed", "ad_reward_requested", "ad_load_timeout",
                                        "ad_reward_unavailable load_timeout", "second_chance_granted",
                                        "second_chance_fallback ad_unavailable"}));
    EXPECT_EQ(Save()["Shop"]["Coins"], 400);
    const Json waited = Json::parse(SaveBytes(early), nullptr, false);
    ASSERT_TRUE(waited.is_object()) << waiting.Output;
    EXPECT_TRUE(waited["RunState"]["IsGameOver"].get<bool>());
    fs::remove_all(early);
}

// The interstitial events of a run, each with its parameters after the common ones.
struct AdvertEvent {
    std::string Name;
    Json Parameters;
};
static std::vector<AdvertEvent> InterstitialEvents(const fs::path& folder) {
    std::vector<AdvertEvent> events;
    std::ifstream in(folder / "analytics_events.jsonl");
    for (std::string line; std::getline(in, line);) {
        const Json event = Json::parse(line, nullptr, false);
        if (!event.is_object() || event["parameters"].value("ad_format", "") != "interstitial") continue;
        const std::string name = event.value("event", "");
        if (name == "ad_loaded" || name.rfind("ad_revenue", 0) == 0) continue;
        Json parameters = event["parameters"];
        for (const char* common : {"ad_platform", "test_mode", "ad_format"}) parameters.erase(common);
        events.push_back({name, parameters});
    }
    return events;
}

// With the stand-in adverts on, a run saved on day three before the afternoon wave, both
// tutorials done: that wave ends some 80 s into play, too soon for an advert; the night's
// ends past 150 s and the interstitial follows it, holding the game for its 4 s.
TEST_F(PlaythroughTest, AnInterstitialFollowsTheFirstWaveEndedAfter150SecondsOfPlay) {
    fs::create_directories(data);
    fs::copy_file(std::string(GARDEN_TEST_DATA_DIR) + "/App/Playthroughs/interstitial-after-wave.save.json",
                  data / "player_save.v2.json");
    constexpr int frames = 11000;
    const Run run = Play("interstitial-after-wave.txt", frames, "--ads placeholder");
    ExpectClean(run);
    std::smatch interval;
    ASSERT_TRUE(std::regex_search(run.Output, interval, std::regex("\n\\[Ads\\] Skipped: interval ([0-9]+)/150 sec\n")))
        << run.Output;
    EXPECT_LT(std::stoi(interval[1].str()), 150);
    EXPECT_EQ(run.Lines("[Ads] Requested after wave"), 1) << run.Output;
    EXPECT_EQ(run.Lines("[Ads] Interstitial shown"), 1) << run.Output;

    const std::vector<AdvertEvent> events = InterstitialEvents(data);
    std::vector<std::string> names;
    for (const AdvertEvent& e : events) names.push_back(e.Name);
    ASSERT_EQ(names, (std::vector<std::string>{"ad_opportunity", "ad_skipped", "ad_opportunity", "ad_request",
                                               "ad_shown", "ad_closed"}));
    // The afternoon wave is the fifth, the night's the sixth.
    EXPECT_EQ(events[0].Parameters["wave"], 5);
    EXPECT_EQ(events[0].Parameters["active_seconds"].get<int>(), std::stoi(interval[1].str()));
    EXPECT_EQ(events[1].Parameters, (Json{{"placement", "wave_end"}, {"reason", "interval"}, {"wave", 5}}));
    EXPECT_EQ(events[2].Parameters["wave"], 6);
    EXPECT_GE(events[2].Parameters["active_seconds"].get<int>(), 150);
    for (std::size_t i = 3; i < events.size(); ++i) {
        EXPECT_EQ(events[i].Parameters, (Json{{"placement", "wave_end"}, {"wave", 6}})) << events[i].Name;
    }

    const Json save = Save();
    ASSERT_TRUE(save.is_object()) << run.Output;
    EXPECT_FALSE(save["RunState"]["IsGameOver"].get<bool>());
    EXPECT_EQ(save["WaveDirector"]["CurrentWaveIndex"], 6) << "the next afternoon's wave is queued";
    // The clock ran from the Continue click (frame 242) but stood still under the advert:
    // 10 s of play to the game hour, 240 to the day, from 10:00 on day three.
    const double played = (frames - 242) / 60.0;
    const double clock =
        ((save["Calendar"]["DayIndex"].get<int>() - 3) * 24.0 + save["Calendar"]["Hour"].get<double>() - 10.0) * 10.0;
    // The stand-in's shown and closed events cross its worker thread, and on a headless run a
    // busy machine's wake-up can cost the card a few frames more: at least the 4 s, not much over.
    EXPECT_GE(played - clock, 3.75) << save["Calendar"];
    EXPECT_LE(played - clock, 5.0) << save["Calendar"];
}

// Quit on the take-plants step with two of the three pea shooters taken, the run comes
// back there: the inventory, the pots, the step's count, and the tutorial's hold on the
// clock and the first wave taken up again.
TEST_F(PlaythroughTest, ARunQuitOnTheTakePlantsStepContinuesThere) {
    const Run first = Play("first-wave.txt", 1125);
    ExpectClean(first);
    const Json quit = Save();
    ASSERT_TRUE(quit.is_object()) << first.Output;
    EXPECT_EQ(TutorialStep(quit), (std::pair<std::string, int>{"Day1_03_TakePlants", 2}));
    ASSERT_EQ(quit["Inventory"]["Slots"].size(), 1u) << quit["Inventory"];
    EXPECT_EQ(quit["Inventory"]["Slots"][0]["ItemId"], "pea_shooter");
    EXPECT_EQ(quit["Inventory"]["Slots"][0]["Amount"], 2);
    EXPECT_EQ(quit["Calendar"]["Hour"].get<float>(), 5.0f) << "the clock stands until the defenders are planted";

    const Run second = Play("continue.txt", 300);
    ExpectClean(second);
    EXPECT_EQ(second.Lines("Scene 'Gameplay' loaded"), 1) << second.Output;
    const Json again = Save();
    ASSERT_TRUE(again.is_object()) << second.Output;
    for (const char* part : {"Inventory", "PlantPlaces", "PlantPots", "SimpleDoors", "MainDoor", "RunState"}) {
        EXPECT_EQ(again[part], quit[part]) << part;
    }
    EXPECT_EQ(TutorialStep(again), (std::pair<std::string, int>{"Day1_03_TakePlants", 2}));
    EXPECT_EQ(again["Calendar"], quit["Calendar"]) << "the restored tutorial holds the clock again";
    EXPECT_EQ(again["WaveDirector"]["Phase"], 0) << "no wave before the plants are taken";
}

// The bioroot machine's first line, as a save records it.
const Json& FirstJob(const Json& save) { return save["BioRoots"][0]["ProcessingJobs"][0]; }

// All of day one in three runs on one data folder, each ended by quitting: a new game to
// the buy-accelerators step; continued there, the accelerators bought, brought and taken;
// continued on the accelerate step, the machine accelerated, its output taken and a pot
// sown and accelerated. Each continue takes up the tutorial's holds again.
TEST_F(PlaythroughTest, DayOnePlayedInThreeRunsQuitOnTheBuyAndAccelerateStepsEndsWithTheNightWaveQueued) {
    const Run first = Play("day-one-a.txt", 8400);
    ExpectClean(first);
    const Json fed = Save();
    ASSERT_TRUE(fed.is_object()) << first.Output;
    EXPECT_EQ(TutorialStep(fed), (std::pair<std::string, int>{"Day1_08_BuyAccelerators", 0}));
    EXPECT_TRUE(fed["Inventory"]["Slots"].empty()) << "the body went into the machine: " << fed["Inventory"];
    ASSERT_EQ(fed["BioRoots"][0]["ProcessingJobs"].size(), 1u) << fed["BioRoots"];
    EXPECT_EQ(FirstJob(fed)["MaterialItemId"], "zombie_corpse");
    EXPECT_EQ(fed["Shop"]["Coins"], 120) << "topped up to the price of two catalysts";

    const Run second = Play("day-one-b.txt", 1260);
    ExpectClean(second);
    EXPECT_EQ(second.Lines("Scene 'Gameplay' loaded"), 1) << second.Output;
    const Json bought = Save();
    ASSERT_TRUE(bought.is_object()) << second.Output;
    EXPECT_EQ(TutorialStep(bought), (std::pair<std::string, int>{"Day1_10_AccelerateBioRoot", 0}));
    // The restored step allowed only the accelerator: the click on the soil chose nothing
    // and both buys were catalysts, brought at once and taken from the chest.
    ASSERT_EQ(bought["Inventory"]["Slots"].size(), 1u) << bought["Inventory"];
    EXPECT_EQ(bought["Inventory"]["Slots"][0]["ItemId"], "bio_catalyst");
    EXPECT_EQ(bought["Inventory"]["Slots"][0]["Amount"], 2);
    EXPECT_EQ(bought["Shop"]["Coins"], 0);
    EXPECT_TRUE(bought["Shop"]["PendingDelivery"].empty()) << bought["Shop"];
    EXPECT_TRUE(bought["Shop"]["DeliveredCargo"].empty()) << bought["Shop"];
    // The hold on the clock came back with the step: neither the clock nor the machine's
    // job moved in the whole second run.
    EXPECT_EQ(bought["Calendar"], fed["Calendar"]);
    ASSERT_EQ(bought["BioRoots"][0]["ProcessingJobs"].size(), 1u) << bought["BioRoots"];
    EXPECT_EQ(FirstJob(bought)["RemainingTime"], FirstJob(fed)["RemainingTime"]);
    EXPECT_FALSE(FirstJob(bought)["IsReadyToStore"].get<bool>());

    const Run third = Play("day-one-c.txt", 1960);
    ExpectClean(third);
    EXPECT_EQ(third.Lines("Scene 'Gameplay' loaded"), 1) << third.Output;
    const Json done = Save();
    ASSERT_TRUE(done.is_object()) << third.Output;
    const Json* quest = Find(done["QuestProgress"], "QuestId", "Day1Tutorial");
    ASSERT_NE(quest, nullptr) << done["QuestProgress"];
    EXPECT_TRUE((*quest)["IsCompleted"].get<bool>()) << *quest;
    EXPECT_EQ(done["WaveDirector"]["CurrentWaveIndex"], 1);
    EXPECT_EQ(done["WaveDirector"]["ScheduledWaveId"], "day1-night");
    EXPECT_EQ(done["WaveDirector"]["Phase"], 10) << "waiting for its start, not under way";
    EXPECT_TRUE(done["Wave"]["Enemies"].empty()) << done["Wave"];
    EXPECT_FALSE(done["RunState"]["IsGameOver"].get<bool>());
    EXPECT_TRUE(done["BioRoots"][0]["ProcessingJobs"].empty()) << "the output was taken: " << done["BioRoots"];
    const Json* pot = Find(done["PlantPots"], "ObjectId", "greenhouse_pot_1");
    ASSERT_NE(pot, nullptr);
    EXPECT_TRUE((*pot)["HasSoil"].get<bool>() && (*pot)["HasSeed"].get<bool>()) << *pot;
    EXPECT_EQ((*pot)["GrownPlantItemId"], "pea_shooter");
    for (const Json& slot : done["Inventory"]["Slots"]) {
        EXPECT_NE(slot["ItemId"], "bio_catalyst") << "both catalysts were used: " << done["Inventory"];
    }
    // The clock stood again on the restored accelerate step, then ran once the machine was
    // accelerated, about frame 890 of 1960: some 1.7 hours, where the whole run is 2.9.
    EXPECT_EQ(done["Calendar"]["DayIndex"], 1);
    const double hours = done["Calendar"]["Hour"].get<double>() - bought["Calendar"]["Hour"].get<double>();
    EXPECT_GT(hours, 1.0);
    EXPECT_LT(hours, 2.2);
}

// The watermelon after the tenth wave, from saves standing the player before the trader stand:
// with a full backpack the trader keeps it and game time stands still; with one free slot it
// is taken, and time runs again once the trader window is closed.
TEST_F(PlaythroughTest, TheWatermelonWaitsForAFreeSlotAndTheNextWaveForTheClosedWindow) {
    struct Case {
        const char* save;
        bool taken;
    };
    for (const Case c : {Case{"watermelon-full.save.json", false}, Case{"watermelon-room.save.json", true}}) {
        SCOPED_TRACE(c.save);
        fs::remove_all(data);
        fs::create_directories(data);
        fs::copy_file(fs::path(GARDEN_TEST_DATA_DIR) / "App/Playthroughs" / c.save, data / "player_save.v2.json");
        const Run run = Play("watermelon-gift.txt", 720);
        ExpectClean(run);
        const Json save = Save();
        ASSERT_TRUE(save.is_object()) << run.Output;
        EXPECT_TRUE(save["RunState"]["CrawlerQuestUnlocked"].get<bool>());
        EXPECT_EQ(save["RunState"]["CrawlerGiftClaimed"].get<bool>(), c.taken);
        int melons = 0;
        for (const Json& slot : save["Inventory"]["Slots"]) melons += slot["ItemId"] == "watermelon";
        EXPECT_EQ(melons, c.taken ? 1 : 0);
        const Json* quest = Find(save["QuestProgress"], "QuestId", "CrawlerWarning");
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ((*quest)["CurrentStepIndex"], c.taken ? 1 : 0) << "on to the crawler wave once taken";
        const double hour = save["Calendar"]["Hour"].get<double>();
        if (c.taken) {
            EXPECT_GT(hour, 8.05) << "time runs once the window is closed";
        } else {
            EXPECT_DOUBLE_EQ(hour, 8.0) << "time waits for the watermelon";
        }
    }
}

// Day two from the end of day one: the player orders the pea seed and the frost culture at
// the computer, takes them from the road chest once the truck has brought them, and starts
// the frost cross at the greenhouse workbench. Game time and the night's wave wait for it.
TEST_F(PlaythroughTest, DayTwoOrdersTheMaterialsTakesThemFromTheChestAndStartsTheFrostCross) {
    fs::create_directories(data);
    fs::copy_file(fs::path(GARDEN_TEST_DATA_DIR) / "App/Playthroughs/day-two.save.json", data / "player_save.v2.json");
    const Run run = Play("day-two-cross.txt", 2150);
    ExpectClean(run);
    const Json save = Save();
    ASSERT_TRUE(save.is_object()) << run.Output;
    const Json* quest = Find(save["QuestProgress"], "QuestId", "Day2ShopTutorial");
    ASSERT_NE(quest, nullptr) << save["QuestProgress"];
    EXPECT_TRUE((*quest)["IsCompleted"].get<bool>()) << *quest;

    // The workbench took both materials and runs the frost cross in its first slot.
    const Json& processes = save["SeedBreeding"]["Processes"];
    ASSERT_FALSE(processes.empty()) << save["SeedBreeding"];
    EXPECT_EQ(processes[0]["Phase"], 10) << "processing";
    EXPECT_EQ(processes[0]["RecipeId"], "pea_shooter_frost");
    EXPECT_EQ(processes[0]["BaseSeedId"], "pea_shooter_seed");
    EXPECT_EQ(processes[0]["GeneticMaterialId"], "frost_gene_culture");
    EXPECT_GT(processes[0]["RemainingTime"].get<double>(), 0.0);
    for (const Json& slot : save["Inventory"]["Slots"]) {
        EXPECT_NE(slot["ItemId"], "pea_shooter_seed") << save["Inventory"];
        EXPECT_NE(slot["ItemId"], "frost_gene_culture") << save["Inventory"];
    }
    // Day one left no coins: the tutorial paid exactly for the two, and the chest is empty.
    EXPECT_EQ(save["Shop"]["Coins"], 0);
    EXPECT_TRUE(save["Shop"]["PendingDelivery"].empty()) << save["Shop"];
    EXPECT_TRUE(save["Shop"]["DeliveredCargo"].empty()) << save["Shop"];

    // Half a minute of play would have been three game hours: the clock stood at 17:12 until
    // the cross started and has run since; the night's wave counts down again.
    EXPECT_EQ(save["Calendar"]["DayIndex"], 1);
    const double hour = save["Calendar"]["Hour"].get<double>();
    EXPECT_GT(hour, 17.25);
    EXPECT_LT(hour, 17.6);
    EXPECT_EQ(save["WaveDirector"]["CurrentWaveIndex"], 1);
    EXPECT_EQ(save["WaveDirector"]["Phase"], 20) << save["WaveDirector"];
}

// The shovel after the fifth wave, from a save in front of the house: the truck comes for the
// gift, the player walks to the trader stand and takes the shovel there; with the trader
// window closed its introduction opens over the garden and is acknowledged, and the rating
// request that follows it is put off.
TEST_F(PlaythroughTest, TheShovelComesAfterTheFifthWaveAndItsIntroductionFollowsTheTraderWindow) {
    fs::create_directories(data);
    fs::copy_file(fs::path(GARDEN_TEST_DATA_DIR) / "App/Playthroughs/shovel-after-wave-five.save.json",
                  data / "player_save.v2.json");
    const Run run = Play("shovel-gift.txt", 900);
    ExpectClean(run);
    const Json save = Save();
    ASSERT_TRUE(save.is_object()) << run.Output;
    const Json& state = save["RunState"];
    for (const char* flag : {"ShovelDelivered", "ShovelClaimed", "ShovelIntroAcknowledged", "RatingPromptShown"}) {
        EXPECT_TRUE(state[flag].get<bool>()) << flag << " in " << state;
    }
    EXPECT_FALSE(state["CrawlerQuestUnlocked"].get<bool>());
    int shovels = 0;
    for (const Json& slot : save["Inventory"]["Slots"]) shovels += slot["ItemId"] == "garden_shovel" ? slot["Amount"].get<int>() : 0;
    EXPECT_EQ(shovels, 1) << save["Inventory"];
    const Json* quest = Find(save["QuestProgress"], "QuestId", "ShovelGift");
    ASSERT_NE(quest, nullptr) << save["QuestProgress"];
    EXPECT_TRUE((*quest)["IsCompleted"].get<bool>()) << *quest;
    // The garden runs on towards the night's wave.
    EXPECT_EQ(save["Calendar"]["DayIndex"], 3);
    EXPECT_GT(save["Calendar"]["Hour"].get<double>(), 18.0);
    EXPECT_EQ(save["WaveDirector"]["CurrentWaveIndex"], 5);
}

// Settings the game left in this test's data folder.
Json StoredSettings(const fs::path& folder) {
    std::ifstream in(folder / "settings.json", std::ios::binary);
    return Json::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), nullptr, false);
}

// The stand-in store offers a download on the main menu; the player takes it, puts off the
// install offer that follows and continues the garden, which then runs.
TEST_F(PlaythroughTest, TheStoreOffersTheDownloadThenTheInstallAndLaterPutsItOff) {
    const Run run = Play("update-later.txt", 900, "--store-update available");
    ExpectClean(run);
    const Json settings = StoredSettings(data);
    ASSERT_TRUE(settings.is_object()) << run.Output;
    const Json& stamps = settings["strings"];
    for (const char* key : {"Garden.Update.OfferUtc", "Garden.Update.InstallUtc"}) {
        ASSERT_TRUE(stamps.contains(key)) << key << " in " << settings;
        EXPECT_GT(std::stoll(stamps[key].get<std::string>()), 638396640000000000LL) << "a tick stamp after 2024";
    }
    EXPECT_FALSE(run.Has("Store update installed")) << "nothing installed";
    const Json save = Save();
    ASSERT_TRUE(save.is_object()) << run.Output;
    // After "Позже" the garden plays on; a new game's clock waits for the day-one
    // tutorial's planting, so the hour is still the first morning's.
    EXPECT_FLOAT_EQ(save["Calendar"]["Hour"].get<float>(), 5.0f) << save["Calendar"];
}

// The stand-in store has the update downloaded: the player installs it from the main menu,
// the game saves, and quits at once, cleanly, as the restart would.
TEST_F(PlaythroughTest, InstallingADownloadedUpdateSavesAndQuits) {
    const Run run = Play("update-install.txt", 2000, "--store-update downloaded");
    ExpectClean(run);
    const std::regex installed("Store update installed at frame ([0-9]+); restarting the game\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.Output, match, installed)) << run.Output;
    EXPECT_LT(std::stoi(match[1].str()), 400) << "quit right after the install, not at the last frame";
    EXPECT_TRUE(StoredSettings(data)["strings"].contains("Garden.Update.InstallUtc"));
    EXPECT_TRUE(Save().is_object()) << "saved before the install";
}

// A run saved in the tenth wave with its last, weak zombie in front of a pea shooter: the wave
// ends in play, the community invitation opens over the garden and holds the clock, and the
// player's click on its later button gives the garden back.
TEST_F(PlaythroughTest, TheTenthWaveEndsAndTheCommunityInvitationOpensOnce) {
    fs::create_directories(data);
    fs::copy_file(std::string(GARDEN_TEST_DATA_DIR) + "/App/Playthroughs/tenth-wave.save.json",
                  data / "player_save.v2.json");
    const Run run = Play("tenth-wave.txt", 900);
    ExpectClean(run);
    const Json save = Save();
    ASSERT_TRUE(save.is_object()) << run.Output;
    EXPECT_TRUE(save["Wave"]["Enemies"].empty()) << save["Wave"];
    EXPECT_EQ(save["WaveDirector"]["CurrentWaveIndex"], 10) << "the tenth wave is over";
    EXPECT_TRUE(save["RunState"]["CommunityPromptShown"].get<bool>());
    // The wave's window closed at 02:00 and the clock stood there while the invitation showed;
    // closed a hundred frames before the end, it ran on.
    EXPECT_EQ(save["Calendar"]["DayIndex"], 6);
    EXPECT_GT(save["Calendar"]["Hour"].get<double>(), 2.08);
}

} // namespace
