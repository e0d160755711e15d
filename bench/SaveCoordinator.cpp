// One save of a late-game Gameplay scene through its coordinator (every pot and plant
// place filled, 30 zombies alive, 200 world items lying about): the twelve-section capture,
// validation, serialising and the atomic write, beside a raw write-flush-rename of the same
// bytes on the same disk. The coordinator's figure should stay within 1.5 times the raw one.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Content/GameContent.h"
#include "Engine/Backends/Bullet/BulletPhysicsServer.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Infrastructure/Services/Save/SaveGameController.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Plants/Growing/PlantPot.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Owns the headless host and the scratch folder that serves as its data directory. The constructor
// loads the scene, waits for its restore and fills it, so a finished object is ready to be saved
// again and again.
class LateGame {
public:
    LateGame() {
        std::string pattern = (std::filesystem::temp_directory_path() / "garden-bench-coordinator-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so pattern holds the real
        // folder path only after this call.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        data_ = pattern;
        Engine::Log::SetEchoToStderr(false);
        // The load hooks are static state of Host and not of one instance, so they are cleared
        // before registration here and again in the destructor.
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::HostOptions options;
        options.DataDirectory = data_;
        options.Headless = true;
        host_ = std::make_unique<Engine::Host>(options);
        Engine::Physics::Install(*host_, Engine::Bullet::CreatePhysicsServer());
        Content::RegisterGameContent(*host_);
        Engine::Host::RunLoadHooks();
        host_->Scenes().LoadScene("Gameplay");
        // Saves() is null until the scene has a controller, hence the double test. The cap of 600
        // steps, ten seconds of game time, keeps a restore that never ends from hanging the
        // benchmark.
        for (int i = 0; i < 600 && !(Saves() && Saves()->HasRestored()); ++i) host_->Step(Frame);
        Fill();
    }
    ~LateGame() {
        // Members are destroyed only after this body, so the host is reset by hand to be gone
        // before its data directory is deleted.
        host_.reset();
        Engine::Host::ResetLoadHooksForTests();
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }

    // Null without an active scene or a controller in it. Both benchmarks test this before they
    // use SavePath(), which dereferences the scene unchecked.
    Infrastructure::Services::Save::SaveGameController* Saves() {
        Engine::Scene* scene = host_->Scenes().ActiveScene();
        return scene ? scene->FindFirst<Infrastructure::Services::Save::SaveGameController>(true) : nullptr;
    }
    std::string SavePath() { return Container().Resolve<Infrastructure::Services::PlayerSaves::IPlayerSaveService>().SavePath(); }
    const std::string& Folder() const { return data_; }

private:
    Engine::DI::Container& Container() { return *host_->Scenes().ActiveScene()->Container(); }

    void Fill() {
        auto& installer = *host_->Scenes().ActiveScene()->FindFirst<Runtime::Installers::GameplayInstaller>(true);
        auto& catalog = Container().Resolve<Infrastructure::Services::Save::SaveContentCatalog>();
        const auto* pea = dynamic_cast<const Config::Inventory::Item::PlantItemConfig*>(catalog.ResolveItem("pea_shooter").get());
        for (auto* place : installer.ScenePlantPlaces) place->TryPlant(pea, Config::Inventory::Item::ItemQuality::Rare);
        Infrastructure::Services::PlayerSaves::PlantPotSaveData growing;
        growing.HasSoil = growing.HasSeed = true;
        growing.GrownPlantItemId = "pea_shooter";
        growing.GrowthElapsedTime = 20.0f;
        for (auto* pot : installer.ScenePlantPots) pot->RestoreSave(&growing);
        auto& spawner = *installer.EnemySpawner;
        // Lanes are taken in turn: with five lanes, i = 7 spawns in lane 2. The loop counts living
        // enemies, not spawns, because each step also advances the game; 600 attempts bound it.
        for (int i = 0; spawner.CurrentWaveAlive() < 30 && i < 600; ++i) {
            spawner.SpawnLane(i % static_cast<int>(spawner.Lanes.size()));
            host_->Step(Frame);
        }
        const Engine::Template* corpse = nullptr;
        catalog.TryGetWorldItemTemplate(catalog.ResolveItem("zombie_corpse").get(), corpse);
        auto& factory = Container().Resolve<Runtime::Factory::ISceneObjectFactory>();
        auto& items = Container().Resolve<Runtime::Interactable::Items::WorldItemsService>();
        // Counting starts at the items the scene already holds, so 200 is the total: with 12
        // present, 188 are spawned, the first at x = -7.04 and the last at 7.92.
        for (int i = static_cast<int>(items.SceneItems().size()); i < 200; ++i) {
            auto* item = factory.Spawn<Runtime::Interactable::Items::WorldItem>(
                corpse, {-8.0f + 0.08f * static_cast<float>(i), 0.0f, -20.0f}, glm::quat(1, 0, 0, 0), nullptr);
            items.AddSpawned(item);
        }
        host_->Step(Frame);
    }

    std::string data_;
    std::unique_ptr<Engine::Host> host_;
};

// Built on the first call and shared by both benchmarks and their repetitions. That call comes
// before the timed loop, so the scene set-up is not measured.
LateGame& Game() {
    static LateGame game;
    return game;
}

// Capture of every participant, validation, serialising and the atomic write.
void CoordinatorSave(benchmark::State& state) {
    auto* saves = Game().Saves();
    // This untimed save shows that saving works and leaves a file behind for SavePath() to point
    // at.
    if (saves == nullptr || !saves->TrySaveNow()) {
        state.SkipWithError("the coordinator does not save");
        return;
    }
    for (auto _ : state) {
        if (!saves->TrySaveNow()) {
            state.SkipWithError("a save failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Game().SavePath()));
}

// The disk's own cost for the same bytes: write, flush, rename, flush the folder.
void RawWriteFlushRename(benchmark::State& state) {
    auto* saves = Game().Saves();
    if (saves == nullptr || !saves->TrySaveNow()) {
        state.SkipWithError("the coordinator does not save");
        return;
    }
    // Read once before timing, so the loop pays for writing alone.
    const std::string text = Engine::LocalFileSystem().ReadAllText(Game().SavePath());
    // Both names lie in one folder, which keeps the rename within a single file system.
    const std::string temporary = Game().Folder() + "/raw.json.tmp";
    const std::string target = Game().Folder() + "/raw.json";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // A short write counts as a failure. The flush comes before the rename so that the target
        // name never refers to data still waiting to reach the disk.
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0) {
            state.SkipWithError("raw write failed");
            break;
        }
        ::close(fd);
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            state.SkipWithError("rename failed");
            break;
        }
        // The rename changes the folder's entry, so the folder needs its own flush to make the new
        // name durable.
        const int dir = ::open(Game().Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dir);
        ::close(dir);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

// Nine repetitions put the median at the fifth sorted value, so a few slow disk flushes hardly
// move it.
void Median(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true)->DisplayAggregatesOnly(true);
}

BENCHMARK(RawWriteFlushRename)->Apply(Median);
BENCHMARK(CoordinatorSave)->Apply(Median);

} // namespace
