// What a scroll frame of the zombie encyclopedia costs at 2400 x 1080: each frame the grid
// crosses a row boundary, so every card is rebound and the canvas rebuilt. Under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "../tests/Runtime/Enemy/EnemyFakes.h"
#include "Content/GameContent.h"
#include "Content/Scenes/GameplayEncyclopedia.h"
#include "Content/Templates/UiControlTemplates.h"
#include "Content/Templates/Zombies.h"
#include "Engine/Host.h"
#include "Engine/Render/Screen.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Controls/ScrollRect.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieEncyclopediaWindow.h"

namespace {

using Runtime::UI::ZombieEncyclopedia::ZombieEncyclopediaWindow;

// The game's encyclopedia on its own canvas, every zombie met.
struct BookStage {
    // The load hooks, screen size and preview language are static, so they outlive a stage. What
    // this struct holds goes with it.
    Engine::Host host;
    MemorySaveService saves;
    CountingSaveRequests requests;
    std::unique_ptr<Runtime::Enemy::Encyclopedia::ZombieDiscoveryService> discovery;
    // Null until the Book builder runs inside LoadScene.
    ZombieEncyclopediaWindow* window = nullptr;

    BookStage() {
        Engine::Screen::SetSize(2400, 1080);
        // The hooks are shared by the whole process, and a benchmark function can be run several
        // times in one. Clear them first, then register, then run, or an earlier stage's hooks
        // would run again here.
        Engine::Host::ResetLoadHooksForTests();
        Content::RegisterGameContent(host);
        Engine::Host::RunLoadHooks();
        // Cleared before the service is built on these saves, so what counts as met comes from the
        // ids below. A zombie added to the catalogue needs its id added there too.
        saves.Tree.DiscoveredZombieIds.reset();
        discovery = std::make_unique<Runtime::Enemy::Encyclopedia::ZombieDiscoveryService>(&saves, &requests);
        for (const char* id : {"basic", "cone", "bucket", "door_carrier", "crawler"}) discovery->Discover(id);
        Engine::IResources& resources = host.Get<Engine::IResources>();
        Content::RegisterZombieTemplates(host.Templates(), resources);
        host.Scenes().Register("Book", [this, &resources](Engine::Scene& scene) {
            host.Templates().Find(Content::ThemeProviderTemplateName)->Instantiate(scene, nullptr);
            Engine::GameObject& canvas = Engine::UI::UiFactory::CreateCanvas(scene, "Screen Canvas");
            auto& scaler = canvas.AddComponent<Engine::UI::CanvasScaler>();
            scaler.SetUiScaleMode(Engine::UI::ScaleMode::ScaleWithScreenSize);
            // 2400 x 1080 is 1.5 times this width but 1.2 times this height, so the match value
            // below affects the card size and with it where the rows break.
            scaler.SetReferenceResolution({1600, 900});
            scaler.SetMatchWidthOrHeight(0.5f);
            window = &Content::BuildZombieEncyclopediaWindow(scene, host.Templates(), resources,
                                                             host.Find<Engine::UI::SpriteRegistry>(), canvas);
        });
        host.Scenes().LoadScene("Book");
        // Without a catalogue there would be no cards to rebind and the frame would look cheap, so
        // the run stops here.
        if (!window->Catalog) throw std::runtime_error("The zombie catalogue did not load.");
        window->Construct(discovery.get(), nullptr, nullptr, nullptr, nullptr);
        window->Initialize();
        window->Open();
        // A sixth of a second of frames, so that the work of opening is done before timing starts.
        for (int i = 0; i < 10; ++i) host.Step(1.0f / 60.0f);
    }
    ~BookStage() { Engine::Host::ResetLoadHooksForTests(); }
};

void BM_EncyclopediaScrollFrameAcrossARow(benchmark::State& state) {
    BookStage stage;
    Engine::UI::RectTransform& content = *stage.window->CatalogScroll->Content();
    bool down = false;
    int rebinds = 0;
    for (auto _ : state) {
        // Flipped before use: the first frame goes to 278, the second back to 10, and so on.
        down = !down;
        const int before = stage.window->FirstRow();
        content.SetAnchoredPosition({0, down ? 278.0f : 10.0f});
        stage.host.Step(1.0f / 60.0f);
        // Keeps the canvas rebuild inside the timed frame.
        Engine::UI::Canvas::ForceUpdateCanvases();
        rebinds += stage.window->FirstRow() != before ? 1 : 0;
    }
    // If a new card height put 10 and 278 in the same row, no frame would rebind. The run then
    // reports an error instead of a good time.
    if (rebinds != state.iterations()) state.SkipWithError("a frame did not cross a row boundary");
    state.counters["cards"] = stage.window->PooledCellCount();
    state.SetLabel("2400x1080");
}
BENCHMARK(BM_EncyclopediaScrollFrameAcrossARow)->Unit(benchmark::kMicrosecond);

} // namespace
