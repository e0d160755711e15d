// One game-clock advance of a frame (1/60 s on a 1200 s day) over 100 growing pots, each
// with its status card: the cards skip refreshes that would change less than half a
// percent of the bar, so most frames only add time. The time per advance over 16.7 ms is
// its share of a frame; the goal is under 2% (334 us).
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Config/Inventory/InventoryConfigTypes.h"
#include "Content/Templates/Defenders.h"
#include "Content/Templates/PlantPots.h"
#include "Content/UiArt/UiArt.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/Host.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/ContentResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/PlayerSaves/PlantPotSaveData.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Plants/Growing/PlantPotStatusView.h"
#include "Runtime/Processes/ProcessAccelerationService.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"

namespace {

// Measures how growing pots respond to the game clock, with the clock advanced by hand instead of
// by engine frames. The benchmark builds its pots through the game's own content code, hands each
// the same clock, signal bus and acceleration service, and restores a planted state into it. The
// timed loop then only advances the clock, restarting all pots together when they near ripeness.
// Save requests go to a stub that drops them, so no saving is mixed into the result.
class NoSaves final : public Infrastructure::Services::Save::ISaveRequestService {
public:
    // The interface hands out a reference, so a real event has to exist even though this class
    // does not raise it.
    Engine::Event<Infrastructure::Services::Save::SaveRequestKind>& Requested() override { return requested_; }
    void RequestSave() override {}
    void RequestCheckpoint() override {}
    void RequestImmediate() override {}

private:
    Engine::Event<Infrastructure::Services::Save::SaveRequestKind> requested_;
};

void BM_ClockAdvanceOf100GrowingPots(benchmark::State& state) {
    constexpr float Day = 1200.0f;
    constexpr float Frame = 1.0f / 60.0f;
    Engine::Host host;
    Engine::AssetTypeRegistry registry;
    Config::Inventory::RegisterInventoryConfigTypes(registry);
    registry.Register<Runtime::Plants::Growing::PlantGrowthRecipeConfig>("PlantGrowthRecipeConfig");
    Engine::LocalFileSystem fileSystem;
    Engine::TemplateLibrary templates;
    // The lambda looks a name up when it is called, so the library can still be empty here; it is
    // filled below by calls that need resources themselves. It captures templates by reference,
    // which is declared earlier and so outlives resources.
    Engine::ContentResources resources(fileSystem, Engine::ContentResources::DefaultRoot(), registry,
                                       [&templates](const std::string& name) { return templates.Find(name); });
    Engine::UI::SpriteRegistry sprites;
    Content::UiArt::GenerateUiArt(sprites);
    resources.SetSpriteResolver([&sprites](const std::string& name) { return sprites.Find(name); });
    Content::RegisterDefenderTemplates(templates, resources);
    Content::RegisterPlantPotTemplates(templates, resources);
    host.Scenes().Register("Pots", [](Engine::Scene&) {});
    host.Scenes().LoadScene("Pots");
    Engine::Scene& scene = *host.Scenes().ActiveScene();

    NoSaves saves;
    Infrastructure::Services::GameSignals::GameSignalBus bus;
    Runtime::Environment::GameClock clock(Day, true, 1.0f);
    Runtime::Processes::ProcessAccelerationService acceleration(&bus, &clock, &saves);
    std::vector<Runtime::Plants::Growing::PlantPot*> pots;
    for (int i = 0; i < 100; ++i) {
        Engine::GameObject& object = scene.CreateGameObject("Pot");
        // Lays the pots out ten to a row: i = 37 stands at x = 7, z = 3.
        object.GetTransform().SetPosition({static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)});
        auto& pot = Content::BuildPlantPot(object, resources);
        pot.Construct(&saves, &clock, &acceleration, &bus);
        Infrastructure::Services::PlayerSaves::PlantPotSaveData growing;
        growing.GrownPlantItemId = std::string("watermelon");
        growing.HasSoil = growing.HasSeed = true;
        pot.RestoreSave(&growing);
        pots.push_back(&pot);
    }
    // One engine frame runs before timing starts, which keeps the scene's first-frame work out of
    // the result.
    host.Step(Frame);

    for (auto _ : state) {
        clock.AdvanceRealTime(Frame);
        // Start again before any pot ripens, so every advance is a growing one.
        if (pots.front()->GrowthProgress() > 0.9f) {
            // The pots are set up alike and restarted together, so the first one's progress stands
            // for the rest. The pause keeps the cost of restoring 100 pots out of the time per
            // advance.
            state.PauseTiming();
            Infrastructure::Services::PlayerSaves::PlantPotSaveData growing;
            growing.GrownPlantItemId = std::string("watermelon");
            growing.HasSoil = growing.HasSeed = true;
            for (auto* pot : pots) pot->RestoreSave(&growing);
            state.ResumeTiming();
        }
    }
    // A pot without a card adds 0.
    int drawn = 0;
    for (auto* pot : pots) drawn += pot->StatusView() ? pot->StatusView()->AppliedRefreshes() : 0;
    // Averaged per card as well as per advance: 3000 refreshes over 6000 advances of 100 pots give
    // 3000 / 600000 = 0.005, or one refresh per card in 200 advances.
    state.counters["card_refreshes_per_advance"] =
        static_cast<double>(drawn) / static_cast<double>(state.iterations() * pots.size());
}
BENCHMARK(BM_ClockAdvanceOf100GrowingPots)->Unit(benchmark::kMicrosecond);

} // namespace
