// A busy wave at 1/60 s: 40 zombies on five lanes of nine columns, a plant in every cell
// being eaten, a death or a spawn every few frames (the field's fire stands in as lethal
// hits), corpses dropping as world items, and the save path the scene coordinator drives:
// every request goes into the autosave runtime, whose tick captures the wave (director,
// spawner, mowers) into the tree and writes it with a real save service on scratch disk.
// Reported per frame: median, 95th percentile and worst, with and without saves.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "Content/Templates/Zombies.h"
#include "Engine/Host.h"
#include "Engine/Platform/FixedUtcClock.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/ContentResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Config/Inventory/InventoryConfigTypes.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveService.h"
#include "Infrastructure/Services/Save/ISaveGameStateProvider.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Infrastructure/Services/Save/SaveRuntimeService.h"
#include "Runtime/Enemy/Core/IPlantFieldService.h"
#include "Runtime/Enemy/Core/IPlantTarget.h"
#include "Runtime/Enemy/Drops/EnemyDeathDrop.h"
#include "Runtime/Enemy/EnemyConfigTypes.h"
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveScheduleConfig.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/GrassCutters/GrassCutter.h"
#include "Runtime/Interactable/Items/WorldItem.h"

namespace {

using namespace Runtime::Enemy;
using Infrastructure::Services::PlayerSaves::PlayerSaveData;
using Clock = std::chrono::steady_clock;

// Drops each report without I/O, so save diagnostics add nothing but the call itself to a timed
// frame.
class QuietDiagnostics final : public Infrastructure::Services::PlayerSaves::IPlayerSaveDiagnostics {
public:
    void Report(Infrastructure::Services::PlayerSaves::PlayerSaveDiagnosticSeverity, const std::string&, const std::string&,
                const std::string&, const std::exception*) override {}
};

// A plant that regrows, so the field stays full.
class Plant final : public Engine::Behaviour, public Core::IPlantTarget {
public:
    // Both must match the plant's place in Field::Lanes; RunWave sets them right after adding the
    // component.
    int Lane = 0, Column = 0;
    // Damage never decides life here: IsAlive answers true whatever this holds. At 1e9
    // neighbouring floats are 64 apart, so a single hit under 32 rounds away and leaves the value
    // as it was.
    float Health = 1e9f;
    bool IsAlive() const override { return true; }
    void ApplyDamage(float damage) override { Health -= damage; }
    int LaneIndex() const override { return Lane; }
    int ColumnIndex() const override { return Column; }
    Engine::Transform* TargetTransform() const override { return &GetTransform(); }
    Engine::GameObject* TargetSceneObject() const override { return &GetGameObject(); }
};

// Answers plant queries from a fixed grid that RunWave fills before the first frame. It borrows
// the plants, which belong to their scene objects.
class Field final : public Core::IPlantFieldService {
public:
    // Indexed as Lanes[lane][column], with column 0 nearest the house. Entries must not be null,
    // since a lookup returns them as found.
    std::vector<std::vector<Plant*>> Lanes;
    // Gives the plant in the asked column, or in the last one when the column lies beyond the
    // grid. The first pass through the loop already returns, because each cell holds a living
    // plant. In a lane of nine, column 3 gives cell 3 and column 12 gives cell 8; a negative
    // column, an empty lane or a lane out of range gives false.
    bool TryGetFirstPlantAhead(int lane, int column, Core::IPlantTarget*& plant) override {
        // Cleared before the range check, so a false result leaves the caller a null pointer and
        // not a stale one.
        plant = nullptr;
        if (lane < 0 || lane >= static_cast<int>(Lanes.size())) return false;
        const auto& cells = Lanes[static_cast<std::size_t>(lane)];
        for (int c = std::min(column, static_cast<int>(cells.size()) - 1); c >= 0; --c) {
            plant = cells[static_cast<std::size_t>(c)];
            return true;
        }
        return false;
    }
    // The grid does not change during the run, so place registrations and changes have nothing to
    // update.
    void RegisterPlace(Core::IPlantFieldSlot*) override {}
    void UnregisterPlace(Core::IPlantFieldSlot*) override {}
    void NotifyPlaceChanged(Core::IPlantFieldSlot*) override {}
};

// Instantiates templates into one scene, hands death drops what they depend on, and remembers the
// world items so that the frame loop can clear them.
class Factory final : public Runtime::Factory::ISceneObjectFactory {
public:
    // Must be set before the first Spawn, which dereferences it unchecked.
    Engine::Scene* Scene = nullptr;
    Infrastructure::Services::PlayerSaves::IPlayerSaveService* Saves = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* Requests = nullptr;
    // World items in spawn order, oldest at the front. The references are weak, so the frame loop
    // tests Get() before destroying one.
    std::vector<Engine::WeakRef<Engine::GameObject>> Drops;
    using ISceneObjectFactory::Spawn;
    Engine::GameObject* Spawn(const Engine::Template* shotTemplate, const glm::vec3& position, const glm::quat& rotation,
                              Engine::Transform* parent) override {
        // Each death drop in the copy's hierarchy receives this same factory, so an item it spawns
        // through it comes back to Spawn and is recorded as well. The template pointer must not be
        // null.
        Engine::GameObject& copy = shotTemplate->Instantiate(*Scene, parent, position, rotation, [this](Engine::GameObject& go) {
            for (auto* drop : go.GetComponentsInChildren<Drops::EnemyDeathDrop>(true)) {
                drop->Construct(this, nullptr);
                drop->ConstructPity(Saves, Requests);
            }
        });
        // Copies without a WorldItem on them, such as plain zombies, are not tracked here.
        if (copy.GetComponent<Runtime::Interactable::Items::WorldItem>()) Drops.emplace_back(&copy);
        return &copy;
    }
};

// The wave's state as the coordinator captures it.
class WaveState final : public Infrastructure::Services::Save::ISaveGameStateProvider {
public:
    // Director and Spawner are dereferenced on each capture, so both must be set before the
    // runtime first ticks.
    Spawning::WaveDirector* Director = nullptr;
    Spawning::EnemySpawner* Spawner = nullptr;
    std::vector<Runtime::GrassCutters::GrassCutter*> Mowers;
    bool CanCaptureState() const override { return true; }
    void CaptureState(PlayerSaveData& save) override {
        save.WaveDirector = Director->CaptureSave();
        save.Wave = Spawner->CaptureSave();
        // Starts a new list each time, so capturing twice into the same tree still leaves five
        // mowers and not ten.
        save.GrassCutters.emplace();
        for (auto* mower : Mowers) save.GrassCutters->emplace_back(mower->CaptureSave());
    }
    // The bench drives saving alone; nothing is put back into the scene from a tree.
    void RestoreState(PlayerSaveData&) override {}
};

// Times are in milliseconds. The fields with Writing in their name cover the frames whose Tick
// reported a write, and stay 0 when there was none.
struct FrameStats {
    double Median = 0, P95 = 0, Worst = 0, WorstWriting = 0, MedianWriting = 0, P95Writing = 0;
    int Writes = 0;
    // Unlike Writes, this also counts requests raised during the warm-up frames.
    int Requests = 0;
};

// Builds the whole scene anew, runs 120 warm-up frames and 1800 measured ones, and reduces the
// measured times to FrameStats. Both modes run the same scene and the same loop, differing in the
// save service pointer given to the runtime.
FrameStats RunWave(bool withSaves) {
    // The process id keeps two bench processes running at once out of each other's save files.
    const std::string scratch = (std::filesystem::temp_directory_path() / ("garden-bench-wave-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(scratch);
    FrameStats stats;
    {
        Engine::HostOptions options;
        options.DataDirectory = scratch;
        // Declared ahead of the services because the template lookup below captures it by
        // reference; locals are destroyed in reverse order, so the host outlives the resources.
        Engine::Host host(options);
        Engine::LocalFileSystem fileSystem;
        Engine::AssetTypeRegistry registry;
        Config::Inventory::RegisterInventoryConfigTypes(registry);
        Runtime::Enemy::RegisterEnemyConfigTypes(registry);
        Engine::ContentResources resources(fileSystem, Engine::ContentResources::DefaultRoot(), registry,
                                           [&host](const std::string& name) { return host.Templates().Find(name); });
        const Content::ZombieTemplates zombies = Content::RegisterZombieTemplates(host.Templates(), resources);

        Engine::FixedUtcClock utc;
        Infrastructure::Services::PlayerSaves::LocalJsonPlayerSaveStorage storage(scratch + "/player_save.v2.json", fileSystem, utc);
        QuietDiagnostics diagnostics;
        Infrastructure::Services::PlayerSaves::PlayerSaveService saves(storage, &diagnostics);
        Infrastructure::Services::Save::SaveRequestService requests;
        Encyclopedia::ZombieDiscoveryService discovery(&saves, &requests);
        Spawning::EnemiesService registryOfZombies;
        Field field;
        Factory factory;
        factory.Saves = &saves;
        factory.Requests = &requests;
        WaveState state;

        // The registered builder is empty: LoadScene just yields an active scene, and the code
        // below fills it by hand.
        host.Scenes().Register("Wave", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Wave");
        Engine::Scene& scene = *host.Scenes().ActiveScene();
        factory.Scene = &scene;
        Engine::GameObject& door = scene.CreateGameObject("Door target");
        door.GetTransform().SetPosition({0, 0, -6});
        auto& spawner = scene.CreateGameObject("Spawner").AddComponent<Spawning::EnemySpawner>();
        field.Lanes.resize(5);
        for (int lane = 0; lane < 5; ++lane) {
            // Lanes are centred on x = 0: lane 0 lies at -9, lane 2 at 0 and lane 4 at 9.
            const float x = -9.0f + 4.5f * lane;
            Spawning::EnemyLanePath path;
            path.SpawnPoint = &scene.CreateGameObject("spawn").GetTransform();
            path.SpawnPoint->SetPosition({x, 0, 16});
            path.LineEndPoint = &scene.CreateGameObject("end").GetTransform();
            path.LineEndPoint->SetPosition({x, 0, -3});
            for (int column = 0; column < 9; ++column) {
                Engine::GameObject& cell = scene.CreateGameObject("cell");
                // Column 0 lies at z = -2 and column 8 at z = 10, all between the lane's end at -3
                // and its spawn point at 16.
                cell.GetTransform().SetPosition({x, 0, -2.0f + 1.5f * column});
                path.ColumnPoints.push_back(&cell.GetTransform());
                auto& plant = cell.AddComponent<Plant>();
                plant.Lane = lane;
                plant.Column = column;
                // Pushed in column order, so the index in the lane equals the plant's Column,
                // which the field lookup relies on.
                field.Lanes[static_cast<std::size_t>(lane)].push_back(&plant);
            }
            // The path is copied here, so its points must all be in place by now.
            spawner.Lanes.push_back(path);
            Engine::GameObject& mowerObject = scene.CreateGameObject("mower");
            mowerObject.GetTransform().SetPosition({x, 0, -2.9f});
            auto& mower = mowerObject.AddComponent<Runtime::GrassCutters::GrassCutter>();
            mower.Id = "mower-lane-" + std::to_string(lane);
            mower.LaneIndex = lane;
            mower.Construct(&registryOfZombies, &requests);
            state.Mowers.push_back(&mower);
        }
        spawner.DefaultEnemyTemplate = zombies.Basic;
        spawner.saveEnemyTemplates = zombies.All();
        spawner.Construct(&factory, &registryOfZombies, &requests, &door.GetTransform(), &field, nullptr, nullptr, &discovery);

        auto schedule = std::make_shared<Spawning::WaveScheduleConfig>();
        Spawning::ScheduledWave row;
        row.Id = "busy";
        row.Wave = std::make_shared<Spawning::EnemyWaveConfig>();
        Spawning::EnemyWaveEntry entry;
        // Far more than the run can use up, so the entry does not run dry while frames are
        // measured.
        entry.count = 100000;
        entry.spawnInterval = 1.0e6f; // one spawn from the director; the loop below keeps the field busy
        row.Wave->Entries.emplace_back(entry);
        // A manual wave needs the explicit start request below, made once the wave is queued.
        row.StartMode = Spawning::WaveStartMode::Manual;
        schedule->ScheduledWaves.emplace_back(row);
        auto& director = scene.CreateGameObject("Director").AddComponent<Spawning::WaveDirector>();
        director.Schedule = schedule;
        director.Construct(&spawner, nullptr, &requests, nullptr);
        director.QueueWave(0);
        director.RequestStartCurrentWave();
        state.Director = &director;
        state.Spawner = &spawner;

        // Without saves the runtime gets no save service, yet requests are still raised, counted
        // and handled, and Tick is still called. Discovery and the death drops hold the real
        // service in both modes.
        Infrastructure::Services::Save::SaveRuntimeService runtime(withSaves ? &saves : nullptr, &state, 30.0f, 0.0f, {}, 0.0f);
        // The coordinator's request handling: a regular request marks dirty, the other two an immediate save.
        const Engine::Subscription kept220 = requests.Requested().Add([&](Infrastructure::Services::Save::SaveRequestKind kind) {
            // Runs inside the frame that raised the request, so its cost is part of that frame's
            // time.
            ++stats.Requests;
            // The dirty mark is stamped with the same clock that Tick is given below, so the two
            // times can be compared.
            if (kind == Infrastructure::Services::Save::SaveRequestKind::Regular) runtime.MarkDirty(static_cast<float>(Engine::Time::TimeSinceLevelLoad()));
            else runtime.RequestImmediateSave();
        });

        constexpr float Dt = 1.0f / 60.0f;
        // 1800 steps are 30 simulated seconds. The step is fixed, so a slow frame does not change
        // how far the simulation advances.
        constexpr int Frames = 1800;
        // times and writing grow together, so index i means the same frame in both.
        std::vector<double> times;
        std::vector<bool> writing;
        // Advances on a spawn, not on each frame, so new zombies go to lanes 0, 1, 2, 3, 4 and
        // then 0 again.
        int lane = 0;
        for (int frame = 0; frame < Frames + 120; ++frame) {
            // The measured span takes in the spawn, the lethal hit, the step and the save tick.
            // Clearing old items and keeping the figures come after it.
            const auto start = Clock::now();
            // Keep 40 zombies: a spawn when fewer, a lethal hit on the one nearest the house every 4 frames.
            if (spawner.CurrentWaveAlive() < 40) spawner.SpawnLane(lane++ % 5);
            if (frame % 4 == 0) {
                Simple::SimpleEnemy* front = nullptr;
                // The house lies towards negative z, so the zombie with the smallest z is the one
                // furthest along.
                for (auto* zombie : spawner.AliveEnemies())
                    if (zombie && zombie->IsAlive() && (!front || zombie->GetTransform().Position().z < front->GetTransform().Position().z)) front = zombie;
                // Below 40 the hit is skipped, so deaths cannot outrun the single spawn a frame
                // allows and the field stays near its target.
                if (front && spawner.CurrentWaveAlive() >= 40) front->Defeat();
            }
            host.Step(Dt);
            // The coordinator ticks its runtime once a frame, after every update: however
            // many requests the frame raised, this is the frame's one write.
            const bool wrote = runtime.Tick(static_cast<float>(Engine::Time::TimeSinceLevelLoad()));
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // Corpses are picked up by the player in play; here they are cleared after a while.
            if (factory.Drops.size() > 60) {
                // At most one item goes per frame, the oldest. Its entry is erased even if the
                // object is already gone, so dead references do not pile up.
                if (auto* old = factory.Drops.front().Get()) Engine::Destroy(*old);
                factory.Drops.erase(factory.Drops.begin());
            }
            // Placed after the clearing, so the warm-up also keeps the item list in check. At one
            // spawn a frame, 40 zombies take about 40 of these 120 frames.
            if (frame < 120) continue; // warm-up: the field fills
            times.push_back(ms);
            writing.push_back(wrote);
            stats.Writes += wrote ? 1 : 0;
            if (wrote) stats.WorstWriting = std::max(stats.WorstWriting, ms);
        }
        // A copy is sorted, because times must keep its frame order to match writing below.
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        // With 1800 frames this is index 900, the upper of the two middle values; the 95th
        // percentile is index 1710, with 89 values sorted after it.
        stats.Median = sorted[sorted.size() / 2];
        stats.P95 = sorted[static_cast<std::size_t>(sorted.size() * 0.95)];
        stats.Worst = sorted.back();
        std::vector<double> writes;
        for (std::size_t i = 0; i < times.size(); ++i)
            if (writing[i]) writes.push_back(times[i]);
        std::sort(writes.begin(), writes.end());
        // With no writes there is no element to index, so the figures stay 0. For 10 writes the
        // indices are 5 and 9; up to 20 writes, the 95th percentile is simply the slowest one.
        if (!writes.empty()) {
            stats.MedianWriting = writes[writes.size() / 2];
            stats.P95Writing = writes[static_cast<std::size_t>(writes.size() * 0.95)];
        }
    }
    std::error_code ignored;
    // The block above has ended, so the host and the save service are gone before their directory
    // is. The error code keeps a failed cleanup from throwing and losing the figures.
    std::filesystem::remove_all(scratch, ignored);
    return stats;
}

// Publishes the per-frame figures as counters, since the library's own time covers the whole of
// RunWave, scene building included. Each pass overwrites stats, so the counters describe the last
// run.
void BusyWave(benchmark::State& state) {
    const bool withSaves = state.range(0) != 0;
    FrameStats stats;
    for (auto _ : state) stats = RunWave(withSaves);
    state.counters["median_ms"] = stats.Median;
    state.counters["p95_ms"] = stats.P95;
    state.counters["worst_ms"] = stats.Worst;
    state.counters["worst_writing_ms"] = stats.WorstWriting;
    state.counters["median_writing_ms"] = stats.MedianWriting;
    state.counters["p95_writing_ms"] = stats.P95Writing;
    state.counters["writes"] = stats.Writes;
    state.counters["requests"] = stats.Requests;
}

} // namespace

// Registers two runs, saves:0 and saves:1. Fixing one iteration stops the library from repeating a
// run of 1920 frames to reach its minimum time.
BENCHMARK(BusyWave)->ArgName("saves")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
