// The game logic of the worst authored wave, headless, one frame at a time: the real
// Gameplay scene (past its menu) with every plant place filled with defenders and every
// zombie of the schedule's heaviest wave (most zombies, then most health) spawned through
// the scene's own spawner at the wave's own times, all alive at once with peas and shells
// in flight. Zombies and plants are made too tough to die, so the field stays full: a
// zombie eats at the first plant of its lane, the gust pushes it back and it walks again.
// The scene's wave director is switched off so only this wave is on the field.
// Reported per frame after warm-up: median, 95th percentile and worst (budget 0.5 ms),
// and heap allocations a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Content/GameContent.h"
#include "Engine/Backends/Bullet/BulletPhysicsServer.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveScheduleConfig.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Plants/Attack/PeaProjectile.h"
#include "Runtime/Plants/Attack/WatermelonProjectile.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Power/MushroomGustPower.h"
#include "Runtime/Plants/Power/PeaShootPower.h"
#include "Runtime/Plants/Power/WatermelonLobPower.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "bench/Support/AllocationCounter.h"
#include "bench/Support/Shots.h"

using BenchSupport::allocations;
using BenchSupport::counting;

namespace {

using namespace Runtime::Enemy::Spawning;
using Runtime::Enemy::Simple::SimpleEnemy;
using Runtime::Interactable::Target::PlantPlace::PlantPlace;
using Clock = std::chrono::steady_clock;
constexpr float Dt = 1.0f / 60.0f;
constexpr float Tough = 1.0e9f;

struct Spawn {
    float Time = 0.0f;
    int Lane = 0;
    const Engine::Template* Zombie = nullptr;
};

class WorstWave {
public:
    WorstWave() {
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::HostOptions options;
        options.DataDirectory = data_.string();
        host_ = std::make_unique<Engine::Host>(options);
        Engine::Physics::Install(*host_, Engine::Bullet::CreatePhysicsServer());
        Content::RegisterGameContent(*host_);
        Engine::Host::RunLoadHooks();
        host_->Scenes().LoadScene("Gameplay");
        scene_ = host_->Scenes().ActiveScene();
        if (auto* windows = scene_->FindFirst<Runtime::UI::Windows::WindowsController>(true))
            windows->Open<Runtime::UI::Windows::MainWindow>();
        spawner_ = scene_->FindFirst<EnemySpawner>(true);
        WaveDirector* director = scene_->FindFirst<WaveDirector>(true);
        if (spawner_ == nullptr || director == nullptr || director->Schedule == nullptr) {
            error_ = "the Gameplay scene has no spawner, director or schedule";
            return;
        }
        // Before its first frame: it never starts, so only the bench's wave comes.
        director->SetEnabled(false);
        PickWorstWave(*director);
        if (!error_.empty()) return;
        // The scene settles first (its save is read and applied in its first frames).
        for (int i = 0; i < 120; ++i) host_->Step(Dt);
        Plant();
    }
    ~WorstWave() {
        host_.reset();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }

    const std::string& Error() const { return error_; }
    const std::string& WaveId() const { return waveId_; }
    int WaveSize() const { return static_cast<int>(spawns_.size()); }
    float WaveHealth() const { return waveHealth_; }
    int Planted() const { return planted_; }

    // Warm-up: the wave spawns at its own times, then the field settles with the whole wave
    // on it; every power goes through its cycles and the pools fill.
    void WarmUp() {
        double waveTime = 0.0;
        std::size_t next = 0;
        while (next < spawns_.size()) {
            while (next < spawns_.size() && spawns_[next].Time <= waveTime) {
                if (!spawner_->SpawnLane(spawns_[next].Zombie, spawns_[next].Lane)) {
                    error_ = "the spawner refused a zombie of the wave";
                    return;
                }
                ++next;
                Toughen();
            }
            host_->Step(Dt);
            waveTime += Dt;
        }
        for (int i = 0; i < 1200; ++i) host_->Step(Dt);
        if (Alive() != WaveSize())
            error_ = "only " + std::to_string(Alive()) + " of the wave's " + std::to_string(WaveSize()) + " zombies are alive";
    }

    // One frame's time in ms; its allocations are counted.
    double Frame() {
        const auto start = Clock::now();
        counting = true;
        host_->Step(Dt);
        counting = false;
        const auto end = Clock::now();
        return std::chrono::duration<double, std::milli>(end - start).count();
    }

    int Alive() const {
        int alive = 0;
        for (const SimpleEnemy* zombie : spawner_->AliveEnemies())
            if (zombie != nullptr && zombie->IsAlive()) ++alive;
        return alive;
    }
    int PlantsStanding() const {
        int standing = 0;
        for (const PlantPlace* place : scene_->FindAll<PlantPlace>(true))
            if (const auto* plant = place->CurrentPlant(); plant != nullptr && plant->IsAlive()) ++standing;
        return standing;
    }
    int InFlight() const {
        int flying = 0;
        for (const auto* pea : scene_->FindAll<Runtime::Plants::Attack::PeaProjectile>(false))
            if (pea->IsLaunched()) ++flying;
        for (const auto* shell : scene_->FindAll<Runtime::Plants::Attack::WatermelonProjectile>(false))
            if (shell->IsFlying()) ++flying;
        return flying;
    }
    // Peas fired, shells lobbed, gusts blown so far.
    long long Shots() const {
        long long shots = 0;
        for (const PlantPlace* place : scene_->FindAll<PlantPlace>(true)) {
            if (const auto* plant = place->CurrentPlant()) shots += BenchSupport::ShotsOf(*plant);
        }
        return shots;
    }

private:
    static float HealthOf(const Engine::Template* zombie) {
        const SimpleEnemy* prototype = zombie ? zombie->PrototypeComponent<SimpleEnemy>() : nullptr;
        return prototype ? prototype->MaxHealth : 0.0f;
    }

    // The schedule's row with the most zombies; among equals, the most health.
    void PickWorstWave(const WaveDirector& director) {
        const WaveScheduleConfig& schedule = *director.Schedule;
        int bestCount = -1;
        float bestHealth = -1.0f;
        for (int row = 0; row < schedule.Count(); ++row) {
            const ScheduledWave* scheduled = schedule.GetEntry(row);
            const EnemyWaveConfig* wave = director.GetWaveAt(row);
            if (scheduled == nullptr || wave == nullptr) continue;
            std::vector<Spawn> spawns;
            float health = 0.0f;
            for (const auto& entry : wave->Entries) {
                if (!entry) continue;
                const Engine::Template* zombie = entry->GetEnemyTemplate(spawner_->DefaultEnemyTemplate);
                for (int k = 0; k < entry->count; ++k) {
                    spawns.push_back({entry->spawnTime + entry->spawnInterval * static_cast<float>(k), entry->laneIndex, zombie});
                    health += HealthOf(zombie);
                }
            }
            const int count = static_cast<int>(spawns.size());
            if (count > bestCount || (count == bestCount && health > bestHealth)) {
                bestCount = count;
                bestHealth = health;
                waveId_ = scheduled->StableId();
                spawns_ = std::move(spawns);
            }
        }
        std::stable_sort(spawns_.begin(), spawns_.end(), [](const Spawn& a, const Spawn& b) { return a.Time < b.Time; });
        waveHealth_ = bestHealth;
        if (spawns_.empty()) error_ = "the schedule has no wave with zombies";
    }

    // Every place gets a defender, the four species in turn across the field.
    void Plant() {
        const char* species[] = {"PeaShooter", "FrostPeaShooter", "Watermelon", "GustMushroom", "PeaShooter"};
        auto& resources = host_->Get<Engine::IResources>();
        for (PlantPlace* place : scene_->FindAll<PlantPlace>(true)) {
            const int cell = place->LaneIndex() + place->ColumnIndex();
            const auto item = resources.Load<Config::Inventory::Item::PlantItemConfig>(std::string("Items/Plants/") +
                                                                                     species[cell % 5]);
            items_.push_back(item);
            if (!place->TryPlant(item.get(), Config::Inventory::Item::ItemQuality::Common) || place->CurrentPlant() == nullptr) {
                error_ = "a plant place refused its defender";
                return;
            }
            place->CurrentPlant()->ApplyHealthMultiplier(Tough);
            ++planted_;
        }
        if (planted_ == 0) error_ = "the Gameplay scene has no plant places";
    }

    // Zombies keep their shape, accessories and shield; only their health never runs out.
    void Toughen() {
        for (SimpleEnemy* zombie : spawner_->AliveEnemies()) {
            if (zombie == nullptr || zombie->MaxHealth >= Tough) continue;
            zombie->MaxHealth = Tough;
            zombie->RestoreHealth(Tough);
        }
    }

    std::filesystem::path data_ =
        std::filesystem::temp_directory_path() / ("garden-bench-worst-wave-" + std::to_string(::getpid()));
    Engine::CaptureLogScope quiet_;
    std::unique_ptr<Engine::Host> host_;
    Engine::Scene* scene_ = nullptr;
    EnemySpawner* spawner_ = nullptr;
    std::vector<Spawn> spawns_;
    std::vector<std::shared_ptr<const Config::Inventory::Item::PlantItemConfig>> items_;
    std::string waveId_;
    float waveHealth_ = 0.0f;
    int planted_ = 0;
    std::string error_;
};

void BM_WorstWaveLogic(benchmark::State& state) {
    WorstWave wave;
    if (wave.Error().empty()) wave.WarmUp();
    if (!wave.Error().empty()) {
        state.SkipWithError(wave.Error().c_str());
        return;
    }
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(state.max_iterations));
    const long long shotsBefore = wave.Shots();
    long long inFlight = 0;
    allocations = 0;
    for (auto _ : state) {
        times.push_back(wave.Frame());
        if (times.size() % 60 == 0) {
            state.PauseTiming();
            inFlight += wave.InFlight();
            state.ResumeTiming();
        }
    }
    const long long allocated = allocations.load();
    const auto frames = static_cast<double>(times.size());
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["p95_ms"] = sorted[static_cast<std::size_t>(static_cast<double>(sorted.size()) * 0.95)];
    state.counters["worst_ms"] = sorted.back();
    state.counters["frames_over_0.5ms"] =
        static_cast<double>(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), 0.5));
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / frames;
    state.counters["zombies_alive"] = wave.Alive();
    state.counters["plants_standing"] = wave.PlantsStanding();
    // Projectiles in flight, sampled once a second of play outside the frames' figures.
    state.counters["in_flight_avg"] = static_cast<double>(inFlight) / std::max(1.0, frames / 60.0);
    state.counters["shots_per_second"] = static_cast<double>(wave.Shots() - shotsBefore) / (frames * Dt);
    state.SetLabel(wave.WaveId() + ": " + std::to_string(wave.WaveSize()) + " zombies, " +
                   std::to_string(static_cast<int>(wave.WaveHealth())) + " health; " + std::to_string(wave.Planted()) +
                   " defenders");
}
BENCHMARK(BM_WorstWaveLogic)->Iterations(3600)->Unit(benchmark::kMillisecond);

} // namespace
