// What the game's look costs: painting every theme sprite and icon (it delays the first
// frame, so it must stay well under 100 ms) and re-theming 500 components when the
// palette changes (one Changed; the goal is under 5 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Content/UiArt/UiArt.h"
#include "Engine/Host.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"
#include "Runtime/UI/Theme/UiPanelThemeComponent.h"
#include "Runtime/UI/Theme/UiSlotThemeComponent.h"
#include "Runtime/UI/Theme/UiThemeProvider.h"
#include "Runtime/UI/Theme/UiThemeResolver.h"

namespace {

using namespace Runtime::UI::Theme;
using Engine::UI::UiFactory;

// Each iteration starts with an empty registry, so no sprite registered by the previous one can be
// reused. Destroying the registry falls inside the timed loop too.
void BM_GenerateEveryThemeSpriteAndIcon(benchmark::State& state) {
    for (auto _ : state) {
        Engine::UI::SpriteRegistry registry;
        Content::UiArt::GenerateUiArt(registry);
        benchmark::DoNotOptimize(registry.Size());
    }
}
BENCHMARK(BM_GenerateEveryThemeSpriteAndIcon)->Unit(benchmark::kMillisecond);

// 500 themed elements (buttons with labels and borders, panels, slots) under one theme.
struct ThemedScreen {
    Engine::Host host;
    // The fixture keeps its own handle on the palette that the theme is configured with, so a
    // benchmark can change a colour later and reach the themed components through it.
    std::shared_ptr<UiPaletteConfig> palette = std::make_shared<UiPaletteConfig>();
    std::shared_ptr<UiThemeConfig> theme = std::make_shared<UiThemeConfig>();

    ThemedScreen() {
        // The resolver's state is static, so it is cleared before the scene is built and again in
        // the destructor, and one screen's theme does not leak into the next benchmark.
        UiThemeResolver::Reset();
        Engine::Screen::SetSize(1920, 1080);
        palette->SetTintSpriteMasks(true);
        theme->Configure(palette, std::make_shared<UiTypographyConfig>(), std::make_shared<UiMetricsConfig>(),
                         std::make_shared<UiButtonStylesConfig>(), std::make_shared<UiPanelStylesConfig>(),
                         std::make_shared<UiSlotStylesConfig>(), std::make_shared<UiProgressBarStylesConfig>(),
                         std::make_shared<UiWidgetSpritesConfig>());
        host.Scenes().Register("Themed", [this](Engine::Scene& scene) {
            // The provider gets its theme before any element exists, so the theme is already in
            // place when the components below are added and bound.
            scene.CreateGameObject("Theme").AddComponent<UiThemeProvider>().SetTheme(theme);
            auto& canvas = UiFactory::CreateCanvas(scene, "Canvas");
            for (int i = 0; i < 500; ++i) {
                auto& go = UiFactory::CreateUiObject("Element", canvas);
                auto& background = go.AddComponent<Engine::UI::Image>();
                auto& border = UiFactory::CreateUiObject("Border", go).AddComponent<Runtime::UI::Common::UiInnerBorderGraphic>();
                // The remainder picks the kind: 0, 1 and 2 make a button, 3 a panel and 4 a slot.
                // Over 500 elements that gives 300 buttons, 100 panels and 100 slots. Borders and
                // labels are child objects, so a button element takes three objects and the others
                // two.
                if (i % 5 < 3) {
                    auto& button = go.AddComponent<Engine::UI::Button>();
                    auto& label = UiFactory::CreateUiObject("Label", go).AddComponent<Engine::UI::TextLabel>();
                    label.SetText("Купить");
                    go.AddComponent<UiButtonThemeComponent>().Bind(&button, &background, &border, &label,
                                                                   UiButtonVariant::Secondary);
                } else if (i % 5 == 3) {
                    go.AddComponent<UiPanelThemeComponent>().Bind(&background, &border, UiPanelVariant::Primary);
                } else {
                    go.AddComponent<UiSlotThemeComponent>().Bind(&background, nullptr, &border, UiSlotState::Normal);
                }
            }
        });
        host.Scenes().LoadScene("Themed");
    }
    ~ThemedScreen() { UiThemeResolver::Reset(); }
};

void BM_RethemeFiveHundredComponentsOnOneChange(benchmark::State& state) {
    ThemedScreen screen;
    float shade = 0.0f;
    for (auto _ : state) {
        // The shade climbs by 0.01 and returns to 0 once it has passed 0.9, so it stays inside the
        // colour range. It differs from the last value every time, so Set never receives the
        // colour it already has. No frame is stepped in the loop: only the work done within Set
        // itself is timed.
        shade = shade > 0.9f ? 0.0f : shade + 0.01f;
        screen.palette->Set(UiColorToken::Surface, {shade, 0.3f, 0.5f, 1});
    }
}
BENCHMARK(BM_RethemeFiveHundredComponentsOnOneChange)->Unit(benchmark::kMillisecond);

} // namespace
