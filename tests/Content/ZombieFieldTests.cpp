/*
 * Builds the Gameplay scene headless for each test, from the game's own content registration, and
 * plays its zombie waves in fixed steps. SetUp puts the tutorial aside and asks for the first
 * wave, so a test begins with that wave counting down. The director decides when a calendar row
 * starts, the spawner puts zombies on the lanes and counts them, and the mowers are the last
 * defence of a lane. The tests drive these through the fixture's pointers, run frames, and then
 * read counts, phases, the game over service or the save file.
 */
#include <gtest/gtest.h>

#include "Support/EnterGameplay.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "Support/TestBackends.h"
#include "Content/GameContent.h"
#include "Content/Templates/Zombies.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/ConfigAssetError.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Runtime/Enemy/Encyclopedia/ZombieCatalogConfig.h"
#include "Runtime/Enemy/Simple/EnemyDoorShield.h"
#include "Runtime/Enemy/Simple/EnemyTypeIds.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveScheduleConfig.h"
#include "Runtime/GrassCutters/GrassCutter.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Runtime/GrassCutters/GrassCuttersService.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include <fstream>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace {

using namespace Runtime::Enemy::Spawning;
using Runtime::Enemy::Simple::SimpleEnemy;
using Runtime::GrassCutters::GrassCutter;

// One simulated step; sixty of them make a second, so the frame limits below are written as 60
// times the seconds.
constexpr float Frame = 1.0f / 60.0f;

// The Gameplay scene as the game builds it, headless.
class ZombieFieldTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's saves. Tests
    // of one process share the path, so TearDown deletes it.
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("garden-zombies-" + std::to_string(getpid()));
    // Created with the fixture, before SetUp loads anything, so checks on the log also cover
    // messages from building the scene.
    std::unique_ptr<Engine::CaptureLogScope> log = std::make_unique<Engine::CaptureLogScope>();
    std::unique_ptr<Engine::Host> host;
    // These pointers lead into the loaded scene and are valid only until TearDown destroys the
    // host.
    EnemySpawner* spawner = nullptr;
    WaveDirector* director = nullptr;
    std::vector<GrassCutter*> mowers;

    void SetUp() override {
        // The load hooks and render settings are shared by the whole process, so they are reset
        // before and after each test to keep one from inheriting another's.
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::HostOptions options;
        options.DataDirectory = data.string();
        host = std::make_unique<TestSupport::PhysicsHost>(options);
        // The order matters: content is registered and the hooks run before the scene is loaded by
        // name, and only a loaded scene can enter gameplay and be searched.
        Content::RegisterGameContent(*host);
        Engine::Host::RunLoadHooks();
        host->Scenes().LoadScene("Gameplay");
        TestSupport::EnterGameplay(*host->Scenes().ActiveScene());
        host->RunFrames(2, Frame);
        Engine::Scene& scene = *host->Scenes().ActiveScene();
        spawner = scene.FindFirst<EnemySpawner>();
        director = scene.FindFirst<WaveDirector>();
        mowers = scene.Container()->Resolve<Runtime::GrassCutters::GrassCuttersService>().GrassCutters();
        // The field past the tutorial, whose first wave it asks for as the plants are taken.
        firstWaveWaited = director->Phase() == WaveLoopPhase::None;
        TestSupport::SetTutorialAside(scene);
        // This moves the director on to the countdown, so the phase before it has to be read
        // first.
        director->RequestStartCurrentWave();
    }
    // Whether the director still stood at None before SetUp made its request. It is kept because
    // no test body can see that state any more.
    bool firstWaveWaited = false;
    void TearDown() override {
        // The host goes before its data directory is deleted, so nothing of it is still running
        // when the files disappear.
        host.reset();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        std::filesystem::remove_all(data);
    }
    // Searches by the current LaneIndex, so a mower whose index a test has changed is no longer
    // found under its old lane. Null when no mower has the lane.
    GrassCutter* MowerOfLane(int lane) {
        for (GrassCutter* mower : mowers)
            if (mower && mower->LaneIndex == lane) return mower;
        return nullptr;
    }
};

TEST_F(ZombieFieldTest, TheContentCheckFindsEveryEntrySpawnable) {
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(spawner->MissingSetup(), "") << "the spawner has lanes and a door target";
    ASSERT_EQ(spawner->Lanes.size(), 5u);
    for (const auto& lane : spawner->Lanes) {
        EXPECT_TRUE(lane.IsValid());
        EXPECT_EQ(lane.ColumnPoints.size(), 9u);
    }
    // Zombies walk over the plant places of their lane, so they meet what is planted there.
    int matched = 0;
    // The at calls throw on a lane or column outside the spawner's table, so a misnumbered place
    // fails the test instead of reading past the end.
    for (auto* place : host->Scenes().ActiveScene()->FindAll<Runtime::Interactable::Target::PlantPlace::PlantPlace>(true)) {
        const auto& lane = spawner->Lanes.at(static_cast<std::size_t>(place->LaneIndex()));
        const Engine::Transform* point = lane.ColumnPoints.at(static_cast<std::size_t>(place->ColumnIndex()));
        ASSERT_NE(point, nullptr);
        EXPECT_LT(glm::distance(point->Position(), place->GetTransform().Position()), 1e-3f)
            << "lane " << place->LaneIndex() << " column " << place->ColumnIndex();
        ++matched;
    }
    // Five lanes of nine columns. Without the count, a scene with no plant places would pass the
    // loop above.
    EXPECT_EQ(matched, 45);
    ASSERT_NE(director->Schedule, nullptr);
    const WaveScheduleConfig& schedule = *director->Schedule;
    // The first day's tutorial asks for the first wave once the plants are taken.
    EXPECT_FALSE(schedule.StartAutomatically);
    ASSERT_EQ(schedule.Count(), 12);
    std::set<std::string> ids;
    for (int row = 0; row < schedule.Count(); ++row) {
        const ScheduledWave* wave = schedule.GetEntry(row);
        ASSERT_NE(wave, nullptr);
        ASSERT_TRUE(wave->HasWave()) << row;
        // insert reports false in second when the id is already in the set, which points at the
        // later of two rows sharing one.
        EXPECT_TRUE(ids.insert(wave->StableId()).second) << "row " << row << " has its own id";
        for (const auto& entry : wave->Wave->Entries) {
            ASSERT_TRUE(entry.has_value());
            EXPECT_TRUE(spawner->CanEverSpawn(&*entry)) << "row " << row << " lane " << entry->laneIndex;
        }
    }
    // Automatic does not contradict the schedule's StartAutomatically being false: the schedule
    // waits for a request, and this row then counts down its 60 seconds by itself.
    const ScheduledWave& first = *schedule.GetEntry(0);
    EXPECT_EQ(first.StartMode, WaveStartMode::Automatic);
    EXPECT_FLOAT_EQ(first.CountdownDuration, 60.0f);
    EXPECT_EQ(first.Wave->TotalEnemies(), 5);
    // Lanes count from zero, so 1 to 3 are the middle three of five. The pea shooter test plants
    // only those lanes and relies on this range.
    for (const auto& entry : first.Wave->Entries) {
        EXPECT_GE(entry->laneIndex, 1);
        EXPECT_LE(entry->laneIndex, 3);
        EXPECT_EQ(entry->enemyTemplateOverride, nullptr) << "the first wave is all basic";
    }
    // Rows count from zero too: 11 is the twelfth and last wave, 10 the eleventh.
    EXPECT_GE(schedule.GetEntry(11)->Wave->TotalEnemies(), 28);
    bool crawler = false;
    // An entry may have no override, so the pointer is tested before its name is read.
    for (const auto& entry : schedule.GetEntry(10)->Wave->Entries)
        crawler |= entry->enemyTemplateOverride && entry->enemyTemplateOverride->Name() == "Zombies/Crawler";
    EXPECT_TRUE(crawler) << "the eleventh wave brings the crawler";
    EXPECT_FALSE(log->Contains(Engine::LogLevel::Warning, "starts before the previous scheduled wave ends"));
    EXPECT_TRUE(firstWaveWaited) << "the first wave waits for the tutorial";
    EXPECT_EQ(director->Phase(), WaveLoopPhase::CountdownToWave) << "asked for, the first wave counts down";

    const auto catalog = host->Get<Engine::IResources>().Load<Runtime::Enemy::Encyclopedia::ZombieCatalogConfig>(
        "Encyclopedia/ZombieCatalog");
    ASSERT_EQ(catalog->Entries.size(), 5u);
    // The window shows more slots than there are zombies: 5 entries leave 19 of the 24 without
    // one.
    EXPECT_EQ(catalog->VisibleSlotCount(), 24);
    for (const char* id : {"basic", "cone", "bucket", "door_carrier", "crawler"}) EXPECT_NE(catalog->Find(id), nullptr) << id;
}

TEST_F(ZombieFieldTest, ATemplateWithoutTypeIdFailsNamed) {
    // The two broken templates differ in one point: blank leaves EnemyTypeId unset, while twin
    // takes the id that the basic zombie already has.
    Engine::Template blank("Zombies/Nameless", [](Engine::GameObject& root) { root.AddComponent<SimpleEnemy>(); });
    Engine::Template twin("Zombies/Twin", [](Engine::GameObject& root) { root.AddComponent<SimpleEnemy>().EnemyTypeId = "basic"; });
    const Content::ZombieTemplates zombies =
        Content::RegisterZombieTemplates(host->Templates(), host->Get<Engine::IResources>());
    try {
        // The valid template stands first, so the error has to name the second one as the culprit.
        Runtime::Enemy::Simple::RequireDistinctEnemyTypeIds({zombies.Basic, &blank});
        // Reached only when nothing was thrown. It also ends the test, so the duplicate id is not
        // tried after a failure here.
        FAIL();
    } catch (const Engine::ConfigAssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Zombies/Nameless: the zombie has no EnemyTypeId"), std::string::npos) << e.what();
    }
    try {
        Runtime::Enemy::Simple::RequireDistinctEnemyTypeIds({zombies.Basic, &twin});
        FAIL();
    } catch (const Engine::ConfigAssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Zombies/Twin: EnemyTypeId 'basic' is already used by Zombies/Basic"),
                  std::string::npos) << e.what();
    }
}

TEST_F(ZombieFieldTest, EachLanesFirstZombieStartsItsMower) {
    director->QueueWave(1); // a calendar row far ahead: nothing else spawns meanwhile
    for (int lane = 0; lane < 5; ++lane) ASSERT_TRUE(spawner->SpawnLane(lane)) << lane;
    // The loops below use the result of MowerOfLane without a check, so a missing mower has to
    // stop the test here.
    for (int lane = 0; lane < 5; ++lane) ASSERT_NE(MowerOfLane(lane), nullptr) << lane;
    // Remembers a start once seen. A mower moves only for a while and is then consumed, so both
    // states are polled on every frame.
    std::vector<bool> started(5, false);
    // Always the full 1800 frames, 30 seconds, which leaves the mowers time to finish their drive
    // and be consumed before the final checks.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        host->RunFrames(1, Frame);
        for (int lane = 0; lane < 5; ++lane) started[lane] = started[lane] || MowerOfLane(lane)->IsMoving() || MowerOfLane(lane)->IsConsumed();
    }
    for (int lane = 0; lane < 5; ++lane) EXPECT_TRUE(started[lane]) << "lane " << lane;
    EXPECT_EQ(spawner->CurrentWaveAlive(), 0) << "every zombie was crushed";
    // One zombie was spawned in each of the five lanes, so five defeated and none alive accounts
    // for all of them.
    EXPECT_EQ(spawner->CurrentWaveDefeated(), 5);
    for (int lane = 0; lane < 5; ++lane) EXPECT_TRUE(MowerOfLane(lane)->IsConsumed()) << lane;
}

TEST_F(ZombieFieldTest, ThreePeaShootersInTheMiddleLanesHoldTheFirstWave) {
    using Runtime::Interactable::Target::PlantPlace::PlantPlace;
    Engine::Scene& scene = *host->Scenes().ActiveScene();
    // Held to the end of the test, because TryPlant is given only the raw pointer.
    const auto peaShooter =
        host->Get<Engine::IResources>().Load<Config::Inventory::Item::PlantItemConfig>("Items/Plants/PeaShooter");
    int planted = 0;
    for (PlantPlace* place : scene.FindAll<PlantPlace>(true)) {
        // Leaves one place in each of the lanes 1, 2 and 3, the lanes the first wave uses.
        if (place->ColumnIndex() != 0 || place->LaneIndex() < 1 || place->LaneIndex() > 3) continue;
        ASSERT_TRUE(place->TryPlant(peaShooter.get(), Config::Inventory::Item::ItemQuality::Common));
        ++planted;
    }
    ASSERT_EQ(planted, 3);
    auto& gameOver = scene.Container()->Resolve<Runtime::GameOver::IGameOverService>();
    int completed = 0;
    // The handler writes to a local by reference. The handle is declared after that local, so it
    // is destroyed before it.
    auto keep = spawner->WaveCompleted.Add([&](const EnemyWaveConfig*, int) { ++completed; });
    (void)keep;
    bool mowed = false;
    int defeated = 0;
    // Keeps the highest count reported, so a later report that starts again from zero cannot lower
    // it: 3, 5, 0 leaves 5.
    auto progress = spawner->WaveProgressChanged.Add(
        [&](const EnemyWaveConfig*, int, int fallen, int) { defeated = std::max(defeated, fallen); });
    (void)progress;
    // At most 240 seconds, 60 of them the countdown. Stopping at the first completed wave keeps
    // the next one out of the counts, and a loss ends the run early.
    for (int frame = 0; frame < 60 * 240 && completed == 0 && !gameOver.IsGameOver(); ++frame) {
        host->RunFrames(1, Frame);
        for (GrassCutter* mower : mowers) mowed = mowed || mower->IsMoving() || mower->IsConsumed();
    }
    // Tells a finished wave from the other two ways out of the loop, a loss or the time limit.
    EXPECT_EQ(completed, 1) << "the first wave ended";
    EXPECT_FALSE(gameOver.IsGameOver());
    EXPECT_FALSE(mowed) << "the peas did it, not the mowers";
    EXPECT_EQ(defeated, 5) << "every zombie of it fell to peas";
}

TEST_F(ZombieFieldTest, AMidWaveCaptureIsValidAndRestoresTheSame) {
    const Content::ZombieTemplates zombies =
        Content::RegisterZombieTemplates(host->Templates(), host->Get<Engine::IResources>());
    director->QueueWave(0);
    director->RequestStartCurrentWave();
    // 3660 frames are 61 seconds, one past the countdown, so the wave has begun but is not over.
    host->RunFrames(60 * 61, Frame); // the 60 s countdown, then the first spawns
    ASSERT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress);
    // Lane 4 is outside the first wave's lanes, and that wave has no door carrier of its own, so
    // this one can be found again by its type id.
    ASSERT_TRUE(spawner->SpawnLane(zombies.DoorCarrier, 4));
    host->RunFrames(30, Frame);
    SimpleEnemy* carrier = spawner->AliveEnemies().back();
    // An untouched carrier would look the same after a plain respawn. Damage before the capture
    // gives the restore something to get right.
    carrier->ApplyDamage(3);
    GrassCutter* everyLane = MowerOfLane(0);
    // The mower is captured while driving and with an index that none of the five lanes has, so
    // the validator must accept that state too. MowerOfLane(0) no longer finds it, hence the kept
    // pointer.
    everyLane->LaneIndex = -1;
    everyLane->Activate();
    host->RunFrames(2, Frame);

    Infrastructure::Services::PlayerSaves::PlayerSaveData save;
    save.WaveDirector = director->CaptureSave();
    save.Wave = spawner->CaptureSave();
    // The list is optional in the save, so it has to be created before the mowers are added.
    save.GrassCutters.emplace();
    for (GrassCutter* mower : mowers) save.GrassCutters->emplace_back(mower->CaptureSave());
    EXPECT_NO_THROW(Infrastructure::Services::PlayerSaves::PlayerSaveValidator().ValidateOrThrow(save));

    // The counts, healths and durability are copied as plain values before the restore, and the
    // carrier is looked up afresh afterwards instead of through the old pointer.
    const int spawned = spawner->CurrentWaveSpawned();
    const int alive = spawner->CurrentWaveAlive();
    const std::vector<float> healths = [&] {
        std::vector<float> h;
        for (SimpleEnemy* z : spawner->AliveEnemies()) h.push_back(z->CurrentHealth());
        return h;
    }();
    const float durability = carrier->GetComponent<Runtime::Enemy::Simple::EnemyDoorShield>()->CurrentDurability();

    // The save holds only the wave's index, so the director supplies the config for it. The
    // spawner has its wave and zombies back before the director takes up its phase again.
    spawner->RestoreSave(&*save.Wave, director->GetWaveAt(save.Wave->CurrentWaveIndex));
    director->RestoreSave(&*save.WaveDirector);
    // Records are matched to mowers by position, so the list must be in the same order as when it
    // was captured.
    for (std::size_t i = 0; i < mowers.size(); ++i) mowers[i]->RestoreSave(&*(*save.GrassCutters)[i]);
    EXPECT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress);
    EXPECT_EQ(spawner->CurrentWaveSpawned(), spawned);
    EXPECT_EQ(spawner->CurrentWaveAlive(), alive);
    std::vector<float> restored;
    for (SimpleEnemy* z : spawner->AliveEnemies()) restored.push_back(z->CurrentHealth());
    // Healths of 10, 10, 7 before the capture come back as 7, 10, 10, so the list is turned round
    // before comparing. The comparison is exact, so each value must return unchanged.
    std::reverse(restored.begin(), restored.end());
    EXPECT_EQ(restored, healths) << "saved last to first, restored in the record's order";
    SimpleEnemy* restoredCarrier = nullptr;
    for (SimpleEnemy* z : spawner->AliveEnemies())
        if (z->EnemyTypeId == "door_carrier") restoredCarrier = z;
    ASSERT_NE(restoredCarrier, nullptr);
    EXPECT_FLOAT_EQ(restoredCarrier->GetComponent<Runtime::Enemy::Simple::EnemyDoorShield>()->CurrentDurability(), durability);
    EXPECT_EQ(everyLane->LaneIndex, -1) << "the restore keeps the scene's lane";
    EXPECT_TRUE(everyLane->IsMoving() || everyLane->IsConsumed()) << "the driving mower drives on";
}

TEST_F(ZombieFieldTest, AnEmptyFieldWithoutMowersLosesAtTheDoorAndTheFileSaysSo) {
    // With every mower used up and nothing planted, no defence is left between the zombies and the
    // door.
    for (GrassCutter* mower : mowers) mower->Consume();
    Engine::DI::Container& c = *host->Scenes().ActiveScene()->Container();
    auto& gameOver = c.Resolve<Runtime::GameOver::IGameOverService>();
    ASSERT_EQ(director->Phase(), WaveLoopPhase::CountdownToWave);
    int frames = 0;
    // The limit is 180 seconds: 60 for the countdown and 120 for a zombie to spawn and walk the
    // lane. Running out leaves the game not over, which the next check reports.
    while (!gameOver.IsGameOver() && frames < 60 * 180) {
        host->RunFrames(1, Frame);
        ++frames;
    }
    ASSERT_TRUE(gameOver.IsGameOver()) << "the first wave reached the door";
    EXPECT_GT(frames, 60 * 60) << "not before the 60 s countdown";
    // The test does not ask for a save itself, so what the file holds was written by the game in
    // the course of the run.
    std::ifstream file(c.Resolve<Infrastructure::Services::PlayerSaves::IPlayerSaveService>().SavePath());
    ASSERT_TRUE(file.good());
    const nlohmann::json saved = nlohmann::json::parse(file);
    // at throws on a missing key, so a save without this section fails the test as well.
    EXPECT_TRUE(saved.at("RunState").at("IsGameOver").get<bool>());
    const auto& discovered = saved.at("DiscoveredZombieIds");
    // The first wave is all basic, so that is the id the run must have recorded; on failure the
    // message prints the whole list.
    EXPECT_NE(std::find(discovered.begin(), discovered.end(), "basic"), discovered.end()) << discovered.dump();
}

} // namespace
