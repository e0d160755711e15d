// One frame of the Gameplay scene's game clock at ten times speed while the breeding window
// is open on five running crosses: the workbench counts each slot down, the processing
// panel follows every advance and the cards redraw at most ten times a second. With the
// argument 1 the frame also runs the canvas update (layout, text meshes, draw lists of every
// canvas), so the redrawn texts are paid for too. The time per frame over 16.7 ms is its
// share of a frame; the goal is under 0.3 ms.
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Content/GameContent.h"
#include "Content/Scenes/GameplayScene.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/SeedBreeding/SeedBreedingService.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace {

void BM_OpenBreedingWindowWithFiveCrossesAtTenTimesSpeed(benchmark::State& state) {
    constexpr float Frame = 1.0f / 60.0f;
    const auto data = std::filesystem::temp_directory_path() / ("garden-bench-breeding-" + std::to_string(getpid()));
    Engine::Host::ResetLoadHooksForTests();
    Engine::HostOptions options;
    options.DataDirectory = data.string();
    auto host = std::make_unique<Engine::Host>(options);
    Content::RegisterGameContent(*host);
    Engine::Host::RunLoadHooks();
    host->Scenes().LoadScene("Gameplay");
    Engine::Scene& scene = *host->Scenes().ActiveScene();
    scene.FindFirst<Runtime::UI::Windows::WindowsController>(true)->Open<Runtime::UI::Windows::MainWindow>();
    host->Step(Frame);
    Engine::DI::Container& c = *scene.Container();
    auto& inventory = c.Resolve<Runtime::Inventory::Inventory>();
    auto& service = c.Resolve<Runtime::SeedBreeding::SeedBreedingService>();
    auto* workbench = scene.FindFirst<Runtime::SeedBreeding::SeedBreedingWorkbench>(true);
    auto* window = scene.FindFirst<Runtime::UI::SeedBreeding::SeedBreedingWindow>(true);
    auto* clock = dynamic_cast<Runtime::Environment::GameClock*>(&c.Resolve<Runtime::Environment::IGameClock>());
    const auto* seed = service.Catalog().FindKnownItem("pea_shooter_seed");
    const auto* culture = service.Catalog().FindKnownItem("frost_gene_culture");
    if (workbench == nullptr || window == nullptr || clock == nullptr || seed == nullptr || culture == nullptr) {
        state.SkipWithError("the Gameplay scene has no breeding workbench, window or frost recipe");
        return;
    }
    inventory.Clear();
    inventory.RestoreSlot(8, seed, 10, Config::Inventory::Item::ItemQuality::Common);
    inventory.RestoreSlot(9, culture, 10, Config::Inventory::Item::ItemQuality::Common);
    auto& wallet = c.Resolve<Runtime::Shop::WalletService>();
    wallet.SetBalance(1000000);
    for (int slot = 0; slot < Runtime::SeedBreeding::SeedBreedingWorkbench::MaximumSlots; ++slot) {
        if (slot > 0) workbench->TryUnlockSlot(slot, &wallet);
        workbench->SelectSlot(slot);
        Runtime::SeedBreeding::SeedBreedingFailure failure;
        workbench->TryStart(8, 9, -1, failure);
    }
    window->Show(*workbench);
    const bool canvases = state.range(0) != 0;
    int frames = 0;
    for (auto _ : state) {
        Engine::Time::BeginFrame(Frame);
        // Ten times speed: ten frames of game time in one frame.
        clock->AdvanceRealTime(Frame * 10.0f);
        if (canvases) Engine::UI::Canvas::ForceUpdateCanvases();
        // A cross that finished is started again, so five always run.
        if (++frames % 600 == 0) {
            state.PauseTiming();
            for (int slot = 0; slot < Runtime::SeedBreeding::SeedBreedingWorkbench::MaximumSlots; ++slot) {
                workbench->SelectSlot(slot);
                Runtime::SeedBreeding::SeedBreedingFailure failure;
                workbench->TryCollect(failure);
                if (inventory.CountItem(seed) < 1)
                    inventory.RestoreSlot(8, seed, 10, Config::Inventory::Item::ItemQuality::Common);
                if (inventory.CountItem(culture) < 1)
                    inventory.RestoreSlot(9, culture, 10, Config::Inventory::Item::ItemQuality::Common);
                workbench->TryStart(8, 9, -1, failure);
            }
            state.ResumeTiming();
        }
    }
    state.counters["card_refreshes_per_frame"] =
        benchmark::Counter(static_cast<double>(window->CardRefreshCount()) / static_cast<double>(frames));
    host.reset();
    Engine::Host::ResetLoadHooksForTests();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_OpenBreedingWindowWithFiveCrossesAtTenTimesSpeed)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
