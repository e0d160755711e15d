// The bioroot window's periodic refresh (every 0.1 s while open) with five busy lines in the
// Gameplay scene as it ships, and the world start's storage check of the most branched
// authored material (the crawler: two exclusive groups) into the cellar chest. The goal for
// each is under 0.2 ms.
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Content/GameContent.h"
#include "Content/Scenes/GameplayBioRoot.h"
#include "Engine/Backends/Bullet/BulletPhysicsServer.h"
#include "Engine/Host.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Platform/DefaultRandomValueSource.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Runtime/Bioroot/BioRootInventoryWindow.h"
#include "Runtime/Bioroot/BioRootOutputStackBuilder.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace {

using Infrastructure::Services::PlayerSaves::BioRootProcessingJobSaveData;
using Infrastructure::Services::PlayerSaves::BioRootSaveData;

void BM_BioRootWindowRefreshWithFiveBusyLines(benchmark::State& state) {
    // The process id keeps two bench processes running at once from sharing a data folder.
    const auto data = std::filesystem::temp_directory_path() / ("garden-bench-bioroot-" + std::to_string(getpid()));
    Engine::HostOptions options;
    options.DataDirectory = data.string();
    Engine::Host::ResetLoadHooksForTests();
    {
        // The inner block ends the host's life before the data folder is deleted below, so nothing
        // in the host still uses the folder at that point.
        Engine::Host host(options);
        // Physics and the game content are installed and the load hooks run before `LoadScene`,
        // because the Gameplay scene is built on top of them.
        Engine::Physics::Install(host, Engine::Bullet::CreatePhysicsServer());
        Content::RegisterGameContent(host);
        Engine::Host::RunLoadHooks();
        host.Scenes().LoadScene("Gameplay");
        Engine::Scene& scene = *host.Scenes().ActiveScene();
        auto* installer = scene.FindFirst<Runtime::Installers::GameplayInstaller>(true);
        auto* window = scene.FindFirst<Runtime::Bioroot::BioRootInventoryWindow>(true);
        // The order of the tests matters: the machine list is read only once the installer is
        // known to exist, and `front()` below needs that list to be non-empty.
        if (installer == nullptr || window == nullptr || installer->SceneBioRoots.empty()) {
            state.SkipWithError("the Gameplay scene has no bioroot machine or window");
            return;
        }
        Runtime::Bioroot::BioRootProcessor& machine = *installer->SceneBioRoots.front();
        const auto corpse = host.Get<Engine::IResources>().Load<Config::Inventory::Item::BioRootMaterialItemConfig>(
            "Items/Corpses/ZombieCorpse");
        // The busy lines are set up through a save rather than by feeding the machine, which puts
        // all five at a chosen point of their work at once. The capacity of 5 covers the line
        // indices 0 to 4.
        BioRootSaveData saved;
        saved.ProcessingCapacity = 5;
        for (int line = 0; line < 5; ++line) {
            BioRootProcessingJobSaveData job;
            job.ProcessLineIndex = line;
            job.MaterialItemId = corpse->Id;
            job.InputAmount = 1;
            job.Duration = 150;
            job.RemainingTime = 20.0f + 25.0f * static_cast<float>(line);
            saved.ProcessingJobs->push_back(job);
        }
        // The lookup ignores the id it is given, as all five jobs use the same material. It
        // returns a raw pointer, which `corpse` keeps valid until the end of the block.
        machine.RestoreSave(
            &saved, [&corpse](const std::string&) -> const Config::Inventory::Item::BioRootMaterialItemConfig* { return corpse.get(); },
            nullptr);
        // The window gets its machine before it is opened, so it has the five lines to show from
        // the start.
        window->SetProcessor(&machine, scene.FindFirst<Runtime::Player::Interactor>());
        scene.FindFirst<Runtime::UI::Windows::WindowsController>(true)->Open(window);
        // Two frames run outside the timed loop, so what the window does on opening is not counted
        // as refresh.
        host.RunFrames(2, 1.0f / 60.0f);
        for (auto _ : state) {
            // The refresh is called directly instead of waiting for its interval. No host frame
            // runs between iterations, so the remaining times stand still and each pass shows the
            // same five lines.
            window->RefreshAll();
            benchmark::ClobberMemory();
        }
    }
    Engine::Host::ResetLoadHooksForTests();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_BioRootWindowRefreshWithFiveBusyLines)->Unit(benchmark::kMicrosecond);

// Needs only the content and its resources: no scene is loaded and no physics installed. The
// builder works on a chest made here.
void BM_BioRootStorageCheckOfTheCrawler(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / ("garden-bench-bioroot-check-" + std::to_string(getpid()));
    Engine::HostOptions options;
    options.DataDirectory = data.string();
    Engine::Host::ResetLoadHooksForTests();
    {
        Engine::Host host(options);
        Content::RegisterGameContent(host);
        Engine::Host::RunLoadHooks();
        const auto crawler = host.Get<Engine::IResources>().Load<Config::Inventory::Item::BioRootMaterialItemConfig>(
            "Items/Corpses/CrawlerCorpse");
        Runtime::Inventory::Inventory chest;
        // The chest starts empty, so the answer depends on its slot count and not on what a player
        // has stored.
        chest.ConfigureSlots(Content::CellarChestCapacity, Content::CellarChestCapacity);
        // A fixed seed makes whatever the builder draws repeat from run to run.
        Engine::DefaultRandomValueSource random(1);
        Runtime::Bioroot::BioRootOutputStackBuilder builder(random);
        bool fits = true;
        for (auto _ : state) {
            fits = builder.CanStoreAllPossibleRolls(*crawler, &chest);
            benchmark::DoNotOptimize(fits);
        }
        // Read after the loop, this is the count of the last check; it shows how much work stands
        // behind the time.
        state.counters["combinations"] = builder.LastCombinationsTried();
        // A check that fails may stop before it has tried every combination, so its time would not
        // stand for the full search and the run is marked as an error.
        if (!fits) state.SkipWithError("the crawler's outcomes do not fit the cellar chest");
    }
    // As above, the host is already gone here, so the hooks and the folder can be cleared.
    Engine::Host::ResetLoadHooksForTests();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_BioRootStorageCheckOfTheCrawler)->Unit(benchmark::kMicrosecond);

} // namespace
