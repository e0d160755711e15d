// What the settings window costs: a frame of dragging a slider (the setter, Changed, the
// window's refresh and the canvas rebuild) and opening it with its forced layout.
#include <benchmark/benchmark.h>

#include <memory>

#include "Engine/Host.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls/Slider.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiFactory.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Infrastructure/Services/Settings/GameSettingsService.h"
#include "Infrastructure/Services/Settings/IGameSettingsApplier.h"
#include "Infrastructure/Services/Settings/PreferencesGameSettingsStore.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/SimulationPause.h"
#include "Runtime/UI/Common/GardenWindowFit.h"
#include "Runtime/UI/Windows/SettingsWindow.h"
#include "Runtime/UI/Windows/SettingsWindowViewBuilder.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace {

namespace Settings = Infrastructure::Services::Settings;
using namespace Runtime::UI::Windows;

// Apply does nothing here, so the timings hold the work of the service and the window but not the
// cost of putting settings into effect. The level 2 of 3 is the last one when levels count from
// zero.
struct QuietApplier final : Settings::IGameSettingsApplier {
    int CurrentQualityLevel() const override { return 2; }
    int QualityLevelCount() const override { return 3; }
    void Apply(const Settings::GameSettingsSnapshot&) override {}
};

// The garden design of the window on a 1920 x 1080 canvas, open, with the real settings service.
struct SettingsScene {
    Engine::Host host;
    Engine::MemoryStoredSettings stored;
    // The store wraps stored, and the service below takes the addresses of store and applier.
    // Members are built from top to bottom, so this order must stay.
    Settings::PreferencesGameSettingsStore store{stored};
    QuietApplier applier;
    Settings::GameSettingsService service{&store, &applier};
    Infrastructure::Services::Inputs::PCInput input;
    Infrastructure::Services::Inputs::PlayerControlLockService controls{input, nullptr};
    Infrastructure::Services::Inputs::PCCursorLockService cursor{[](bool) {}};
    Runtime::Environment::GameClock clock{240.0f, true, 1.0f};
    // Filled in by the scene builder and null until the scene is loaded. The game object holds the
    // component; this is only a borrowed pointer.
    SettingsWindow* window = nullptr;

    SettingsScene() {
        Engine::Screen::SetSize(1920, 1080);
        // The pause state is static and outlives a fixture, so it is cleared here and again in the
        // destructor. Otherwise a pause left by one benchmark could carry into the next.
        Runtime::Environment::SimulationPause::Reset();
        // The builder captures this and writes to window, so the fixture has to stay at one
        // address while the scene can still be loaded.
        host.Scenes().Register("Settings", [this](Engine::Scene& scene) {
            Engine::UI::UiFactory::CreateEventSystem(scene);
            auto& canvas = Engine::UI::UiFactory::CreateCanvas(scene, "Canvas");
            auto& root = Engine::UI::UiFactory::CreateUiObject("Settings Window", canvas);
            root.AddComponent<Runtime::UI::Common::GardenWindowFit>();
            window = &root.AddComponent<SettingsWindow>();
            window->ConfigureView(SettingsWindowViewBuilder::Build(*root.GetComponent<Engine::UI::RectTransform>()));
            auto& controller = scene.CreateGameObject("Windows").AddComponent<WindowsController>();
            controller.windows = {window};
            controller.initialWindow = window;
            window->Construct(service, input, controller, controls, cursor, clock, nullptr);
        });
        host.Scenes().LoadScene("Settings");
        // One frame runs before any timing, which keeps first-frame work out of the measured
        // loops.
        Frame();
    }
    ~SettingsScene() { Runtime::Environment::SimulationPause::Reset(); }
    void Frame() { host.Step(1.0f / 60.0f); }
};

void SettingsSliderDragFrame(benchmark::State& state) {
    SettingsScene scene;
    Engine::UI::Slider& slider = *scene.window->masterVolumeSlider;
    int step = 0;
    for (auto _ : state) {
        // The step runs 1 to 99 and then 0, so the values go 0.206, 0.212 up to 0.794 and back to
        // 0.2. Neighbouring values always differ, so each frame carries a real change.
        step = (step + 1) % 100;
        slider.SetValue(0.2f + static_cast<float>(step) * 0.006f);
        scene.Frame();
    }
}
BENCHMARK(SettingsSliderDragFrame)->Unit(benchmark::kMicrosecond);

// The same frame without the drag, for the share the drag adds.
void SettingsIdleFrame(benchmark::State& state) {
    SettingsScene scene;
    for (auto _ : state) scene.Frame();
}
BENCHMARK(SettingsIdleFrame)->Unit(benchmark::kMicrosecond);

void SettingsOpenWithForcedLayout(benchmark::State& state) {
    SettingsScene scene;
    for (auto _ : state) {
        scene.window->Open();
        Engine::UI::Canvas::ForceUpdateCanvases();
        // Closing is not timed, but its canvas update must be finished here. Left pending, it
        // would be charged to the next Open.
        state.PauseTiming();
        scene.window->Close();
        Engine::UI::Canvas::ForceUpdateCanvases();
        state.ResumeTiming();
    }
}
BENCHMARK(SettingsOpenWithForcedLayout)->Unit(benchmark::kMicrosecond);

} // namespace
