/*
 * Gives the theme tests a theme they can edit and a registry that starts empty. TestTheme makes
 * its sub-assets first, puts sprites in some of them if asked, and hands them to the theme in one
 * Configure call; its members stay public, so a test can change a palette and watch the theme
 * report it. ThemeFixture clears the resolver around each test, because that registry is static
 * and would carry providers from one test into the next.
 */
#pragma once
#include <memory>
#include <string>

#include "Engine/UI/Sprite.h"
#include "Engine/UI/UiFixture.h"
#include "Runtime/UI/Theme/UiThemeConfig.h"
#include "Runtime/UI/Theme/UiThemeResolver.h"

namespace UiThemeTesting {

// A complete theme of fresh sub-assets; its palette tints masks or shows artwork. The
// artwork theme's button, panel, slot and bar styles carry sprites, the primary button's
// named "gold".
struct TestTheme {
    std::shared_ptr<Runtime::UI::Theme::UiPaletteConfig> Palette = std::make_shared<Runtime::UI::Theme::UiPaletteConfig>();
    std::shared_ptr<Runtime::UI::Theme::UiTypographyConfig> Typography =
        std::make_shared<Runtime::UI::Theme::UiTypographyConfig>();
    std::shared_ptr<Runtime::UI::Theme::UiMetricsConfig> Metrics = std::make_shared<Runtime::UI::Theme::UiMetricsConfig>();
    std::shared_ptr<Runtime::UI::Theme::UiButtonStylesConfig> Buttons =
        std::make_shared<Runtime::UI::Theme::UiButtonStylesConfig>();
    std::shared_ptr<Runtime::UI::Theme::UiPanelStylesConfig> Panels = std::make_shared<Runtime::UI::Theme::UiPanelStylesConfig>();
    std::shared_ptr<Runtime::UI::Theme::UiSlotStylesConfig> Slots = std::make_shared<Runtime::UI::Theme::UiSlotStylesConfig>();
    std::shared_ptr<Runtime::UI::Theme::UiProgressBarStylesConfig> Bars =
        std::make_shared<Runtime::UI::Theme::UiProgressBarStylesConfig>();
    std::shared_ptr<Runtime::UI::Theme::UiWidgetSpritesConfig> Widgets =
        std::make_shared<Runtime::UI::Theme::UiWidgetSpritesConfig>();
    std::shared_ptr<Runtime::UI::Theme::UiThemeConfig> Theme = std::make_shared<Runtime::UI::Theme::UiThemeConfig>();

    // The sprites share one white texture and the same four 0.25 values, so the name is what sets
    // them apart.
    static std::shared_ptr<const Engine::UI::Sprite> Sprite(const std::string& name) {
        return Engine::UI::Sprite::Create(name, Engine::UI::Texture::White(), {}, {0.25f, 0.25f, 0.25f, 0.25f});
    }

    // Without artwork the styles keep the state their constructors gave them, and the theme is
    // configured all the same.
    explicit TestTheme(bool tintMasks, bool artwork = true) {
        Palette->SetTintSpriteMasks(tintMasks);
        if (artwork) {
            const auto s = Sprite("mask");
            // Arguments go by position, and a null passes no sprite for its place; adding or
            // dropping one shifts all that follow.
            Buttons->ConfigureSprites(Sprite("gold"), nullptr, nullptr, nullptr, s, nullptr, nullptr, nullptr, s,
                                      nullptr, nullptr, nullptr, s, nullptr, s, s, s, s, s, false);
            Panels->ConfigureSprites(s, s, s);
            Slots->ConfigureSprites(s, s, s, s, s);
            Bars->ConfigureSprites(Sprite("track"), s, s, s, s);
            Widgets->Configure(s, s, s, Sprite("box"), Sprite("tick"), Sprite("rail"), Sprite("knob"), s, s, s, s);
        }
        Theme->Configure(Palette, Typography, Metrics, Buttons, Panels, Slots, Bars, Widgets);
    }
};

// A UI fixture with a clean theme registry before and after each test.
class ThemeFixture : public UiTesting::UiFixture {
protected:
    void SetUp() override {
        Runtime::UI::Theme::UiThemeResolver::Reset();
        UiFixture::SetUp();
    }
    // The base goes first here, so the Reset also clears whatever its teardown leaves in the
    // registry.
    void TearDown() override {
        UiFixture::TearDown();
        Runtime::UI::Theme::UiThemeResolver::Reset();
    }
};

} // namespace UiThemeTesting
