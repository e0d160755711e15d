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
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class PlaythroughTest : public ::testing::Test {
protected:
    PlaythroughTest()
        : data(fs::temp_directory_path() /
               ("garden-playthrough-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()))) {
        fs::remove_all(data);
    }
    ~PlaythroughTest() override { fs::remove_all(data); }

    struct Run {
        int Exit = -1;
        std::string Output;
        // How many lines of the output are exactly this.
        int Lines(const std::string& line) const {
            int found = 0;
            std::size_t at = 0;
            while ((at = Output.find(line + "\n", at)) != std::string::npos) {
                if (at == 0 || Output[at - 1] == '\n') ++found;
                at += line.size() + 1;
            }
            return found;
        }
        bool Has(const std::string& text) const { return Output.find(text) != std::string::npos; }
    };

    // Plays the script for that many frames on this test's data folder, output and errors
    // folded together.
    Run Play(const std::string& script, int frames, const std::string& more = "") const {
        return Finish(Start(script, frames, more, data));
    }
    // The same in steps, so that runs on other folders can play side by side.
    static FILE* Start(const std::string& script, int frames, const std::string& more, const fs::path& folder) {
        const std::string path = std::string(GARDEN_TEST_DATA_DIR) + "/App/Playthroughs/" + script;
        const std::string command = std::string("'") + GARDEN_EXECUTABLE + "' --headless --frames " +
                                    std::to_string(frames) + " --data-dir '" + folder.string() + "' --input-script '" +
                                    path + "' " + more + " 2>&1";
        return ::popen(command.c_str(), "r");
    }
    static Run Finish(FILE* pipe) {
        Run run;
        if (pipe == nullptr) return run;
        char buffer[1024];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.Output += buffer;
        const int status = ::pclose(pipe);
        run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    // The save the last run left behind.
    Json Save() const { return Json::parse(SaveBytes(data), nullptr, false); }
    static std::string SaveBytes(const fs::path& folder) {
        std::ifstream in(folder / "player_save.v2.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Every run ends cleanly, with nothing logged as going wrong.
    static void ExpectClean(const Run& run) {
        EXPECT_EQ(run.Exit, 0) << run.Output;
        for (const char* bad : {"[Error]", "[Exception]", "[Warning]"}) {
            EXPECT_FALSE(run.Has(bad)) << run.Output;
        }
    }
    std::string CheckpointLine() const {
        return "[SAVE][Info][DEATH_CHECKPOINT_SAVED] path=\"" + (data / "death_recovery/morning_day_000001.json").string() +
               "\" Morning recovery checkpoint for day 1 was saved.";
    }

    const fs::path data;
};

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

// The player walks from the letter to the greenhouse, takes the three grown pea shooters,
// plants them in lanes 1 to 3 and the first wave breaks on them.
TEST_F(PlaythroughTest, TheFirstDefendersHoldTheFirstWave) {
    const Run run = Play("first-wave.txt", 6900);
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
}

// A run without --seed logs the seed it drew, and that seed replays the run: the first wave
// played again under it leaves the same save, byte for byte. Under another seed the
// corpses get other ids and the merchant other stock.
TEST_F(PlaythroughTest, TheLoggedSeedReplaysTheFirstWaveToTheByteAndAnotherSeedDealsOtherwise) {
    const fs::path drawn = data / "drawn", replayed = data / "replayed", other = data / "other";
    for (const fs::path& folder : {drawn, replayed, other}) fs::create_directories(folder);
    FILE* drawnRun = Start("first-wave.txt", 6900, "", drawn);
    FILE* otherRun = Start("first-wave.txt", 6900, "--seed 1", other);
    const Run first = Finish(drawnRun);
    const Run second = Finish(otherRun);
    ExpectClean(first);
    ExpectClean(second);
    const std::regex seedLine("(^|\\n)Random seed ([0-9]+) \\(--seed \\2 replays this run\\)\\n");
    std::smatch seed;
    ASSERT_TRUE(std::regex_search(first.Output, seed, seedLine)) << first.Output;
    EXPECT_EQ(second.Lines("Random seed 1 (--seed 1 replays this run)"), 1) << second.Output;

    const Run again = Finish(Start("first-wave.txt", 6900, "--seed " + seed[2].str(), replayed));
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

// Nobody defends the garden: a zombie reaches the door and the run is lost, kept so in the
// save. Started again, the game opens on the lose window; its restart gives a new game.
TEST_F(PlaythroughTest, DoingNothingLosesAtTheDoorAndTheRestartGivesAFreshRun) {
    const Run lost = Play("idle-until-lost.txt", 7500);
    ExpectClean(lost);
    const Json defeat = Save();
    ASSERT_TRUE(defeat.is_object()) << lost.Output;
    EXPECT_TRUE(defeat["RunState"]["IsGameOver"].get<bool>());
    EXPECT_EQ(defeat["RunState"]["DefeatDayIndex"], 1);
    EXPECT_TRUE(defeat["Wave"]["IsWaveInProgress"].get<bool>());
    bool atTheDoor = false;
    for (const Json& zombie : defeat["Wave"]["Enemies"]) atTheDoor |= zombie["Position"]["Z"].get<float>() < -3.0f;
    EXPECT_TRUE(atTheDoor) << "a zombie stands past the mowers, at the house: " << defeat["Wave"];
    EXPECT_EQ(defeat["Player"]["Position"]["X"], -2.5) << "the player never moved";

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
    EXPECT_EQ(fresh["WaveDirector"]["ScheduledWaveId"], "first-wave");
    // The new game is under way: its clock and the first countdown run.
    EXPECT_EQ(fresh["Calendar"]["DayIndex"], 1);
    EXPECT_GT(fresh["Calendar"]["Hour"].get<float>(), 5.0f);
    EXPECT_LT(fresh["Calendar"]["Hour"].get<float>(), 5.5f);
    EXPECT_LT(fresh["WaveDirector"]["CountdownRemainingTime"].get<float>(), 60.0f);
    EXPECT_GT(fresh["WaveDirector"]["CountdownRemainingTime"].get<float>(), 55.0f);
    for (const Json& mower : fresh["GrassCutters"]) EXPECT_FALSE(mower["IsConsumed"].get<bool>()) << mower;
    const Json* pot = Find(fresh["PlantPots"], "ObjectId", "Day1_ReadyPeaShooterPot1");
    ASSERT_NE(pot, nullptr);
    EXPECT_TRUE((*pot)["IsReadyToHarvest"].get<bool>());
}

// Lost at the door, the player takes the second chance; without adverts the fallback
// grants it: the wave is completed, the door whole and 400 coins paid.
TEST_F(PlaythroughTest, TheSecondChanceFallbackCompletesTheWaveRestoresTheDoorAndPays) {
    const Run run = Play("second-chance.txt", 7620);
    ExpectClean(run);
    EXPECT_EQ(run.Lines("Scene 'Gameplay' loaded"), 1) << run.Output;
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
    // The hold is 15 s of the 240 s day, 1.5 game hours, from the grant: the clock has run
    // on since (the two seconds after the grant are a fifth of an hour), the HUD is back.
    const double granted = save["WaveDirector"]["RecoveryNotBeforeAbsoluteHour"].get<double>() - 1.5;
    EXPECT_GT(save["Calendar"]["Hour"].get<double>(), granted + 0.1);
}

// Quit in the middle of the first day, the run comes back as it was: the inventory, the
// plants, the pots, the day and the hour; then it goes on.
TEST_F(PlaythroughTest, ARunQuitMidDayContinuesFromItsSave) {
    const Run first = Play("first-wave.txt", 2900);
    ExpectClean(first);
    const Json quit = Save();
    ASSERT_TRUE(quit.is_object()) << first.Output;
    ASSERT_EQ(quit["Inventory"]["Slots"].size(), 1u) << quit["Inventory"];
    EXPECT_EQ(quit["Inventory"]["Slots"][0]["ItemId"], "pea_shooter");
    EXPECT_EQ(quit["Inventory"]["Slots"][0]["Amount"], 1);
    int planted = 0;
    for (const Json& place : quit["PlantPlaces"]) planted += place["IsOccupied"].get<bool>();
    EXPECT_EQ(planted, 2);
    EXPECT_EQ(quit["Calendar"]["DayIndex"], 1);
    const float hour = quit["Calendar"]["Hour"];
    EXPECT_GT(hour, 9.0f) << "quit by day";
    EXPECT_LT(hour, 10.0f);

    const Run second = Play("continue.txt", 300);
    ExpectClean(second);
    EXPECT_EQ(second.Lines("Scene 'Gameplay' loaded"), 1) << second.Output;
    const Json again = Save();
    ASSERT_TRUE(again.is_object()) << second.Output;
    for (const char* part : {"Inventory", "PlantPlaces", "PlantPots", "SimpleDoors", "MainDoor", "Player", "RunState"}) {
        EXPECT_EQ(again[part], quit[part]) << part;
    }
    EXPECT_EQ(again["Calendar"]["DayIndex"], 1);
    // About a second of play after the continue: a tenth of a game hour.
    EXPECT_GE(again["Calendar"]["Hour"].get<float>(), hour);
    EXPECT_LT(again["Calendar"]["Hour"].get<float>(), hour + 0.2f);
    EXPECT_EQ(again["WaveDirector"]["ScheduledWaveId"], "first-wave");
    EXPECT_LT(again["WaveDirector"]["CountdownRemainingTime"].get<float>(),
              quit["WaveDirector"]["CountdownRemainingTime"].get<float>())
        << "the countdown goes on from where it stood";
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
