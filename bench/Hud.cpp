// What the HUD costs a frame: the panels following spawner events every frame, their
// throttles, and the canvas rebuild, at 1280 x 720; and the quest panel's relayout when
// the language changes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Content/GameContent.h"
#include "Content/Scenes/GameplayHud.h"
#include "Content/Templates/UiControlTemplates.h"
#include "Engine/Host.h"
#include "Engine/Render/Screen.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiFactory.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/Enemy/Core/IDoor.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/UI/Notifications/GameplayNotificationView.h"
#include "Runtime/UI/Panels/HotbarPanel.h"
#include "Runtime/UI/Panels/QuestProgressPanel.h"
#include "Runtime/UI/Panels/WaveProgressPanel.h"
#include "Runtime/UI/Windows/InventoryHudReveal.h"
#include "Runtime/UI/Windows/MainWindow.h"

namespace {

// A door that stays closed and unbroken whatever its health, so the HUD only ever sees its health
// change. Listeners hear of a change through the event alone: code that writes health directly
// must raise changed itself, as the wave benchmark does.
struct BenchDoor final : Runtime::Enemy::Core::IDoor {
    Engine::Event<> changed;
    float health = 10.0f;
    Engine::Event<>& StateChanged() override { return changed; }
    bool IsOpen() const override { return false; }
    bool IsBroken() const override { return false; }
    float CurrentHealth() const override { return health; }
    float MaxHealth() const override { return 10.0f; }
    void EnemyEntered() override {}
    // There is no floor at zero, so repeated hits would take the health below it.
    void ApplyDamage(float damage) override {
        health -= damage;
        changed.Raise();
    }
};

// The Gameplay HUD on its own canvas, over a wave director, a spawner, quests and an inventory.
struct HudStage {
    Engine::Host host;
    BenchDoor door;
    // Left at its defaults and not given to the spawner. It only serves as the config argument of
    // the progress event.
    std::shared_ptr<Runtime::Enemy::Spawning::EnemyWaveConfig> wave =
        std::make_shared<Runtime::Enemy::Spawning::EnemyWaveConfig>();
    // The scene's builder sets hud. The spawner and the quest panel are looked up after the load,
    // so all three are null before it.
    Runtime::UI::Windows::MainWindow* hud = nullptr;
    Runtime::Enemy::Spawning::EnemySpawner* spawner = nullptr;
    Runtime::UI::Panels::QuestProgressPanel* quest = nullptr;

    HudStage() {
        Engine::Screen::SetSize(1280, 720);
        // The hooks are static: whatever an earlier stage left must go before this host registers
        // its content and runs them.
        Engine::Host::ResetLoadHooksForTests();
        Content::RegisterGameContent(host);
        Engine::Host::RunLoadHooks();
        Engine::IResources& resources = host.Get<Engine::IResources>();
        host.Scenes().Register("Hud", [this, &resources](Engine::Scene& scene) {
            host.Templates().Find(Content::ThemeProviderTemplateName)->Instantiate(scene, nullptr);
            Engine::GameObject& calendarObject = scene.CreateGameObject("Calendar");
            auto& timeOfDay = calendarObject.AddComponent<Runtime::Environment::TimeOfDayController>();
            // The calendar gets its clock by hand, from the component just added to the same
            // object.
            calendarObject.AddComponent<Runtime::Environment::GameCalendar>().TimeOfDay = &timeOfDay;
            auto& quests = scene.CreateGameObject("Quests").AddComponent<Infrastructure::Services::Quests::QuestController>();
            // Gives the quest panel a real step with texts to measure, which the relayout
            // benchmarks depend on.
            quests.Quests.push_back(resources.Load<Infrastructure::Services::Quests::QuestConfig>("Quests/Day1Tutorial"));
            scene.CreateGameObject("Inventory").AddComponent<Runtime::Inventory::Inventory>();
            scene.CreateGameObject("Spawner").AddComponent<Runtime::Enemy::Spawning::EnemySpawner>();
            scene.CreateGameObject("Director").AddComponent<Runtime::Enemy::Spawning::WaveDirector>();
            Engine::GameObject& canvas = Engine::UI::UiFactory::CreateCanvas(scene, "Screen Canvas");
            auto& scaler = canvas.AddComponent<Engine::UI::CanvasScaler>();
            scaler.SetUiScaleMode(Engine::UI::ScaleMode::ScaleWithScreenSize);
            // 1280 / 1600 and 720 / 900 are both 0.8, so width and height agree and the match
            // value below makes no difference at this size.
            scaler.SetReferenceResolution({1600, 900});
            scaler.SetMatchWidthOrHeight(0.5f);
            Engine::GameObject& root = Engine::UI::UiFactory::CreateUiObject("HUD", canvas);
            auto* rect = root.GetComponent<Engine::UI::RectTransform>();
            // Anchors at opposite corners with zero offsets stretch the root over the whole
            // canvas, so the panels are placed against the full screen.
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetOffsetMin({0, 0});
            rect->SetOffsetMax({0, 0});
            hud = &root.AddComponent<Runtime::UI::Windows::MainWindow>();
            Content::BuildGameplayHud(scene, root, *hud, host.Templates(), resources);
        });
        host.Scenes().LoadScene("Hud");
        Engine::Scene& scene = *host.Scenes().ActiveScene();
        auto* inventory = scene.FindFirst<Runtime::Inventory::Inventory>();
        auto* quests = scene.FindFirst<Infrastructure::Services::Quests::QuestController>();
        spawner = scene.FindFirst<Runtime::Enemy::Spawning::EnemySpawner>();
        auto* director = scene.FindFirst<Runtime::Enemy::Spawning::WaveDirector>();
        // The door is the only real dependency here. The panels get theirs one by one below, all
        // before Open, and share one inventory, one quest controller and one spawner.
        hud->Construct(nullptr, nullptr, nullptr, nullptr, &door);
        scene.FindFirst<Runtime::UI::Windows::InventoryHudReveal>(true)->Construct(inventory, quests);
        scene.FindFirst<Runtime::UI::Panels::HotbarPanel>(true)->Construct(inventory, nullptr, nullptr);
        scene.FindFirst<Runtime::UI::Panels::WaveProgressPanel>(true)->Construct(director, spawner);
        quest = scene.FindFirst<Runtime::UI::Panels::QuestProgressPanel>(true);
        quest->Construct(quests);
        hud->Open();
        // Half a second of frames lets the opening settle. The message is shown after them, so
        // they use up none of its time.
        for (int i = 0; i < 30; ++i) host.Step(1.0f / 60.0f);
        scene.FindFirst<Runtime::UI::Notifications::GameplayNotificationView>(true)->Show(
            "Грузовик доставил заказ в сундук у дороги.", 1000.0f);
        // Goes through the event once the HUD knows the door, so the run starts with a damaged
        // door: 10 - 3 = 7.
        door.ApplyDamage(3.0f);
    }
    // Leaves no hooks of this host behind for the next benchmark in the process.
    ~HudStage() { Engine::Host::ResetLoadHooksForTests(); }
};

// A frame of a 40-zombie wave: a kill every frame, the door hit every frame.
void BM_HudFrameDuringAWave(benchmark::State& state) {
    HudStage stage;
    int defeated = 0;
    for (auto _ : state) {
        // Runs 1, 2, ... 39, 0 and round again. It never reaches 40 of 40, so every frame is one
        // in the middle of a wave.
        defeated = (defeated + 1) % 40;
        // Raised by hand, with no enemies spawned for it, so the time is the HUD's and not that of
        // a fight.
        stage.spawner->WaveProgressChanged.Raise(stage.wave.get(), 0, defeated, 40);
        // Cycles through 1 to 8: 9 defeated gives 1 + 1 = 2. The value differs from the last
        // frame's even at the wrap, where 39 gives 8 and 0 gives 1, so the door's display always
        // has something new to show. ApplyDamage would only count down.
        stage.door.health = 1.0f + static_cast<float>(defeated % 8);
        stage.door.changed.Raise();
        stage.host.Step(1.0f / 60.0f);
    }
    state.SetLabel("1280x720");
}
BENCHMARK(BM_HudFrameDuringAWave)->Unit(benchmark::kMicrosecond);

// The language changes under a shown quest step: every label and the panel's layout follow.
void BM_QuestPanelRelayoutOnLanguageSwitch(benchmark::State& state) {
    HudStage stage;
    bool english = false;
    // No frame is stepped, so this times what happens inside the switch itself. Work left for the
    // next frame or canvas rebuild is not counted.
    for (auto _ : state) {
        english = !english;
        Runtime::Localization::GameLocalization::SetPreviewLanguage(english ? "en" : "ru");
    }
    // The language is static and would carry over into the benchmarks that follow.
    Runtime::Localization::GameLocalization::SetPreviewLanguage("ru");
}
BENCHMARK(BM_QuestPanelRelayoutOnLanguageSwitch)->Unit(benchmark::kMicrosecond);

// The same switch without any HUD: what the catalogue's own rebuild costs.
void BM_LanguageSwitchWithoutHud(benchmark::State& state) {
    // Same content and same loop as the benchmark above but no scene, so the difference between
    // the two times is the HUD's share.
    Engine::Host host;
    Engine::Host::ResetLoadHooksForTests();
    Content::RegisterGameContent(host);
    Engine::Host::RunLoadHooks();
    bool english = false;
    for (auto _ : state) {
        english = !english;
        Runtime::Localization::GameLocalization::SetPreviewLanguage(english ? "en" : "ru");
    }
    Runtime::Localization::GameLocalization::SetPreviewLanguage("ru");
    // There is no stage here whose destructor would do this.
    Engine::Host::ResetLoadHooksForTests();
}
BENCHMARK(BM_LanguageSwitchWithoutHud)->Unit(benchmark::kMicrosecond);

// The panel's own part of it: measuring the step's texts and placing its parts.
void BM_QuestPanelRelayout(benchmark::State& state) {
    HudStage stage;
    // Switched before the loop, so only the layout is timed, on English texts that stay the same
    // from pass to pass.
    Runtime::Localization::GameLocalization::SetPreviewLanguage("en");
    for (auto _ : state) stage.quest->RefreshAdaptiveLayout();
    Runtime::Localization::GameLocalization::SetPreviewLanguage("ru");
}
BENCHMARK(BM_QuestPanelRelayout)->Unit(benchmark::kMicrosecond);

} // namespace
