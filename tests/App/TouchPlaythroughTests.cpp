// Day one played with the touch controls (--input-mode mobile) through the real executable,
// as a chain of runs on one data folder: each run continues the save the one before left
// when it went back to the main menu.
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "App/PlaythroughFixture.h"

namespace {

using Json = nlohmann::json;

class TouchPlaythroughTest : public TestSupport::PlaythroughTest {
protected:
    // Seeded: the machine's bonus outputs and where bodies fall decide which slots the taps meet.
    Run PlayTouch(const std::string& script, int frames) const {
        return Play(script, frames, "--input-mode mobile --seed 2");
    }

    // The save's day-one quest: the step it stands on and its progress.
    static std::pair<std::string, int> TutorialStep(const Json& save) {
        for (const Json& quest : save["QuestProgress"]) {
            if (quest.value("QuestId", std::string()) != "Day1Tutorial") continue;
            return {quest.value("CurrentStepId", std::string()), quest.value("CurrentStepProgress", -1)};
        }
        return {"", -1};
    }
    static int Carried(const Json& save, const std::string& item) {
        int amount = 0;
        for (const Json& slot : save["Inventory"]["Slots"]) {
            if (slot["ItemId"] == item) amount += slot["Amount"].get<int>();
        }
        return amount;
    }
};

// From a new game: the letter, the greenhouse, the three pea shooters planted, the first wave
// held, a body taken to the cellar and fed to the machine; quit on the buy step. The next run
// continues there, buys the two bio-catalysts at the computer, takes them from the delivery
// chest and quits on the accelerate step, the clock still held for the machine's job. The
// last run puts a catalyst into the machine, takes its result, sows a greenhouse pot and
// speeds it up: the quest is done and the night's wave waits for its hour.
TEST_F(TouchPlaythroughTest, AllOfDayOneWithTheTouchControlsQuittingOnTheBuyAndAccelerateSteps) {
    const Run first = PlayTouch("touch-day-one-to-step-8.txt", 9100);
    ExpectClean(first);
    EXPECT_EQ(first.Lines("Scene 'Gameplay' loaded"), 1) << first.Output;
    const Json bought = Save();
    ASSERT_TRUE(bought.is_object()) << first.Output;
    EXPECT_EQ(TutorialStep(bought), (std::pair<std::string, int>{"Day1_08_BuyAccelerators", 0}));
    int planted = 0;
    for (const Json& place : bought["PlantPlaces"]) planted += place["IsOccupied"].get<bool>();
    EXPECT_EQ(planted, 3) << bought["PlantPlaces"];
    EXPECT_EQ(bought["WaveDirector"]["CurrentWaveIndex"], 1) << "the first wave is over";
    EXPECT_FALSE(bought["RunState"]["IsGameOver"].get<bool>());
    // The restored buy step tops the wallet up to the two catalysts' price.
    EXPECT_EQ(bought["Shop"]["Coins"], 120);

    const Run second = PlayTouch("touch-day-one-to-step-10.txt", 1500);
    ExpectClean(second);
    const Json collected = Save();
    ASSERT_TRUE(collected.is_object()) << second.Output;
    EXPECT_EQ(TutorialStep(collected), (std::pair<std::string, int>{"Day1_10_AccelerateBioRoot", 0}));
    EXPECT_EQ(Carried(collected, "bio_catalyst"), 2) << collected["Inventory"];
    EXPECT_EQ(collected["Shop"]["Coins"], 0);
    EXPECT_EQ(collected["Calendar"], bought["Calendar"]) << "the clock stands from buying to accelerating";

    const Run third = PlayTouch("touch-day-one-to-the-end.txt", 2200);
    ExpectClean(third);
    const Json done = Save();
    ASSERT_TRUE(done.is_object()) << third.Output;
    bool completed = false;
    for (const Json& quest : done["QuestProgress"]) {
        if (quest["QuestId"] == "Day1Tutorial") completed = quest["IsCompleted"].get<bool>();
    }
    EXPECT_TRUE(completed) << done["QuestProgress"];
    EXPECT_EQ(Carried(done, "bio_catalyst"), 0) << done["Inventory"];
    EXPECT_EQ(done["WaveDirector"]["CurrentWaveIndex"], 1);
    EXPECT_EQ(done["WaveDirector"]["ScheduledWaveId"], "day1-night");
    EXPECT_EQ(done["WaveDirector"]["Phase"], 10) << "waiting for its start";
    EXPECT_LT(done["Calendar"]["Hour"].get<double>(), 20.0) << "before the night's wave";
    EXPECT_FALSE(done["RunState"]["IsGameOver"].get<bool>());
}

} // namespace
