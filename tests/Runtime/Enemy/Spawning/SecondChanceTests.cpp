/*
 * Exercises the second chance offered after a defeat, with real game-over, director, spawner,
 * wallet and calendar objects and small fakes for checkpoints, windows and telemetry. The fixture
 * brings a wave into progress and ends the run before a test body starts, so a test changes the
 * wallet or the director and then asks for the chance. A grant shows in several places at once:
 * the balance, the queued wave, the enemy registry and the telemetry. A refusal must leave the run
 * over.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "Support/TestBackends.h"
#include "Engine/Render/Light.h"
#include "Infrastructure/Services/PlayerSaves/IDeathRecoveryCheckpointService.h"
#include "Runtime/Enemy/EnemyFakes.h"
#include "Runtime/Enemy/EnemyRig.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Enemy/Spawning/WaveAvailabilityGate.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveScheduleConfig.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/GameOver/GameOverService.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/Telemetry/ITelemetrySink.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace {

using namespace Runtime::Enemy::Spawning;
using Runtime::Enemy::Simple::SimpleEnemy;

// Stands for a player without a stored checkpoint: saving is refused and recovery reports a new
// game, so no test here can pass because of a rollback.
class NoCheckpoints final : public Infrastructure::Services::PlayerSaves::IDeathRecoveryCheckpointService {
public:
    int RollbackDays() const override { return 3; }
    bool HasCheckpoint(int) const override { return false; }
    bool TrySaveMorningCheckpoint(const Infrastructure::Services::PlayerSaves::PlayerSaveData&, int) override { return false; }
    Infrastructure::Services::PlayerSaves::DeathRecoveryOutcome RecoverOrStartNew(int) override {
        return Infrastructure::Services::PlayerSaves::DeathRecoveryOutcome::StartedNewGame;
    }
    void Clear() override {}
};

// Both Open overloads add to one counter, and CurrentWindow stays null even after an Open.
class CountingWindows final : public Runtime::UI::Windows::IWindowsController {
public:
    int Opened = 0;
    void Open(Runtime::UI::Windows::IWindow*) override { ++Opened; }
    void Open(const Runtime::UI::Windows::WindowType&) override { ++Opened; }
    void CloseCurrent() override {}
    void CloseAll() override {}
    Runtime::UI::Windows::IWindow* CurrentWindow() const override { return nullptr; }
    Engine::Event<Runtime::UI::Windows::IWindow*>& CurrentWindowChanged() override { return changed_; }

private:
    Engine::Event<Runtime::UI::Windows::IWindow*> changed_;
};

// Keeps a copy of each tracked event in call order, so the last entry is the newest and stays
// readable after Track returns. Context values are dropped.
class RecordingSink final : public Runtime::Telemetry::ITelemetrySink {
public:
    std::vector<std::pair<std::string, std::vector<Runtime::Telemetry::TelemetryParameter>>> Events;
    void Track(const std::string& name, const std::vector<Runtime::Telemetry::TelemetryParameter>& parameters) override {
        Events.emplace_back(name, parameters);
    }
    void Context(const std::string&, const std::string&) override {}
};

// Wave index 4 of a five-row schedule is in progress with two zombies; the run is over.
class SecondChanceTest : public EnemyWorld {
protected:
    // The wave entries built in SetUp name no template of their own, so the spawner is given this
    // one as its default.
    Engine::Template basic{"basic", [](Engine::GameObject& root) {
                               root.AddComponent<SimpleEnemy>().EnemyTypeId = "basic";
                           }};
    MemorySaveService saves;
    CountingSaveRequests requests;
    NoCheckpoints checkpoints;
    CountingWindows windows;
    RecordingSink telemetry;
    EnemiesService registry;
    WaveAvailabilityGate gate;
    Runtime::Environment::GameClock clock{240.0f, true, 1.0f};
    Runtime::Shop::WalletService wallet;
    // Declared after the fixture's services that it receives as raw pointers, so it is destroyed
    // before them.
    std::unique_ptr<Runtime::GameOver::GameOverService> gameOver;
    EnemySpawner* spawner = nullptr;
    WaveDirector* director = nullptr;
    Runtime::Environment::GameCalendar* calendar = nullptr;

    void SetUp() override {
        EnemyWorld::SetUp();
        // Installs a pointer to a fixture member, so TearDown has to remove it before the fixture
        // goes away.
        Runtime::Telemetry::GameTelemetry::Install(&telemetry);
        Engine::GameObject& time = scene->CreateGameObject("Calendar");
        auto& timeOfDay = time.AddComponent<Runtime::Environment::TimeOfDayController>();
        timeOfDay.Config = std::make_shared<Runtime::Environment::TimeOfDayConfig>();
        timeOfDay.Sun = &scene->CreateGameObject("Sun").AddComponent<Engine::Light>(Engine::LightType::Directional);
        calendar = &time.AddComponent<Runtime::Environment::GameCalendar>();
        calendar->TimeOfDay = &timeOfDay;
        calendar->Construct(&requests, &clock);

        spawner = &scene->CreateGameObject("Spawner").AddComponent<EnemySpawner>();
        EnemyLanePath lane;
        lane.SpawnPoint = Point("spawn", {0, 0, 0});
        lane.LineEndPoint = Point("end", {0, 0, -9});
        spawner->Lanes = {lane};
        spawner->DefaultEnemyTemplate = &basic;
        spawner->Construct(&factory, &registry, &requests, Point("door", {0, 0, -12}), &field, nullptr, &door, nullptr);

        auto schedule = std::make_shared<WaveScheduleConfig>();
        // Six rows give index 4 a successor, which lets a test see index 5 queued once the wave is
        // completed. Each row spawns two enemies, has no countdown and uses Manual start, so SetUp
        // asks for the start itself.
        for (int i = 0; i < 6; ++i) {
            ScheduledWave row;
            row.Id = "row" + std::to_string(i);
            row.Wave = std::make_shared<EnemyWaveConfig>();
            EnemyWaveEntry entry;
            entry.count = 2;
            row.Wave->Entries.emplace_back(entry);
            row.CountdownDuration = 0;
            row.StartMode = WaveStartMode::Manual;
            schedule->ScheduledWaves.emplace_back(row);
        }
        director = &scene->CreateGameObject("Director").AddComponent<WaveDirector>();
        director->Schedule = schedule;
        director->Construct(spawner, &gate, &requests, calendar);
        // The order matters: the wave is queued, then started, then one frame runs so that both
        // enemies are alive before the run is declared over.
        director->QueueWave(4);
        director->RequestStartCurrentWave();
        Frames(1);
        gameOver = std::make_unique<Runtime::GameOver::GameOverService>(&saves, &checkpoints, &requests, calendar, &windows,
                                                                        director, &wallet, nullptr);
        gameOver->TriggerGameOver();
        // Drops whatever the setup tracked, so the checks on Events speak about the second chance
        // alone.
        telemetry.Events.clear();
    }
    void TearDown() override {
        Runtime::Telemetry::GameTelemetry::Remove(&telemetry);
        EnemyWorld::TearDown();
    }
};

// Index 4 is the fifth wave, and the telemetry carries that one-based number. The coins are added
// to the balance, not set as the balance: 25 + 400 = 425.
TEST_F(SecondChanceTest, CompletesWaveFivePaysFourHundredAndClearsTheDefeat) {
    ASSERT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress);
    ASSERT_EQ(spawner->CurrentWaveAlive(), 2);
    wallet.Add(25);
    ASSERT_TRUE(gameOver->CanGiveSecondChance());
    EXPECT_TRUE(gameOver->TryGiveSecondChance());
    EXPECT_EQ(wallet.Balance(), 425);
    EXPECT_FALSE(gameOver->IsGameOver());
    EXPECT_EQ(spawner->CurrentWaveDefeated(), 0) << "the next row was queued after the two were defeated";
    EXPECT_EQ(director->CurrentWaveIndex(), 5);
    EXPECT_EQ(registry.Count(), 0);
    ASSERT_FALSE(telemetry.Events.empty());
    const auto& [name, parameters] = telemetry.Events.back();
    EXPECT_EQ(name, "second_chance_granted");
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0].Name, "wave");
    EXPECT_EQ(std::get<std::int64_t>(parameters[0].Value), 5);
    EXPECT_EQ(parameters[1].Name, "coins");
    EXPECT_EQ(std::get<std::int64_t>(parameters[1].Value), 400);
    EXPECT_FALSE(gameOver->TryGiveSecondChance()) << "the run is no longer over";
}

// The reward of 400 does not fit: INT_MAX - 100 + 400 is 300 above the largest int. This has to be
// found before the wave is completed, since a refusal after that point would leave the zombies
// defeated with no coins paid.
TEST_F(SecondChanceTest, AnOverflowingWalletRefusesWithNothingChanged) {
    wallet.Restore(INT_MAX - 100);
    EXPECT_FALSE(gameOver->CanGiveSecondChance());
    EXPECT_FALSE(gameOver->TryGiveSecondChance());
    EXPECT_EQ(wallet.Balance(), INT_MAX - 100);
    EXPECT_TRUE(gameOver->IsGameOver());
    EXPECT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress);
    EXPECT_EQ(director->CurrentWaveIndex(), 4);
    EXPECT_EQ(spawner->CurrentWaveAlive(), 2) << "no zombie was defeated";
    EXPECT_TRUE(telemetry.Events.empty());
}

TEST_F(SecondChanceTest, NoWaveInProgressRefuses) {
    // Completing the wave straight through the director leaves the run over but no wave in
    // progress, which isolates the phase condition from the wallet one.
    director->CompleteForSecondChance();
    ASSERT_NE(director->Phase(), WaveLoopPhase::WaveInProgress);
    EXPECT_FALSE(gameOver->CanGiveSecondChance());
    EXPECT_FALSE(gameOver->TryGiveSecondChance());
    EXPECT_TRUE(gameOver->IsGameOver());
}

} // namespace
