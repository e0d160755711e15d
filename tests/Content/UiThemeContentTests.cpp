// The game's shipped theme, control templates and generated UI art.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "Support/UiScreenshotChecks.h"

#include "Content/GameContent.h"
#include "Content/Scenes/GameplayScene.h"
#include "Content/UiArt/UiArt.h"
#include "Engine/Host.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Runtime/UI/Theme/UiBootstrapConfig.h"
#include "Runtime/UI/Theme/UiThemeProvider.h"
#include "Runtime/UI/Theme/UiThemeResolver.h"
#include "Support/TestBackends.h"

namespace {

using namespace Runtime::UI::Theme;

// Registers the shipped content with a fresh host but loads no scene, so the tests read assets
// straight from the resources; the one that needs a scene loads it itself.
class UiThemeContentTest : public ::testing::Test {
protected:
    // The hooks run after the content is registered, and stale hooks from an earlier test are
    // cleared before the host is built.
    void SetUp() override {
        Engine::Host::ResetLoadHooksForTests();
        Engine::HostOptions options;
        options.DataDirectory = data_.string();
        host_ = std::make_unique<TestSupport::PhysicsHost>(options);
        Content::RegisterGameContent(*host_);
        Engine::Host::RunLoadHooks();
    }
    // The host is destroyed before the shared state is reset and its data folder removed.
    void TearDown() override {
        host_.reset();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        std::filesystem::remove_all(data_);
    }
    Engine::IResources& Resources() { return host_->Get<Engine::IResources>(); }

    std::filesystem::path data_ = std::filesystem::temp_directory_path() / ("garden-theme-" + std::to_string(getpid()));
    std::unique_ptr<Engine::Host> host_;
};

// Drops alpha, as the contrast ratio is taken between two opaque colours.
glm::vec3 Rgb(const Engine::UI::Color& c) { return {c.r, c.g, c.b}; }

TEST_F(UiThemeContentTest, TheShippedThemeIsCompleteAndItsTextReadsOnEveryPanel) {
    const auto theme = Resources().Load<UiThemeConfig>(Content::GameUiThemeName);
    ASSERT_TRUE(theme->IsComplete());
    EXPECT_TRUE(theme->Widgets()->IsComplete());
    const UiPaletteConfig& palette = *theme->Palette();
    EXPECT_TRUE(palette.TintSpriteMasks());
    // Each text colour is checked on each of the three surfaces it may sit on, so darkening one
    // panel colour can fail this even if the text colours are untouched. Muted text has the lower
    // bar.
    for (UiColorToken surface : {UiColorToken::Panel, UiColorToken::PanelSecondary, UiColorToken::Surface}) {
        EXPECT_GE(TestSupport::ContrastRatio(Rgb(palette.Get(UiColorToken::Text)), Rgb(palette.Get(surface))), 4.5f);
        EXPECT_GE(TestSupport::ContrastRatio(Rgb(palette.Get(UiColorToken::TextMuted)), Rgb(palette.Get(surface))), 3.0f);
    }
    EXPECT_NE(theme->Buttons()->Get(UiButtonVariant::Primary).NormalSprite(), nullptr);
}

TEST_F(UiThemeContentTest, TheBootstrapTiesTheThemeTheElevenControlTemplatesAndTheWindowCatalogue) {
    const auto bootstrap = Resources().Load<UiBootstrapConfig>("UI/GardenUiBootstrap");
    ASSERT_NE(bootstrap->Theme(), nullptr);
    EXPECT_TRUE(bootstrap->Theme()->IsComplete());
    EXPECT_TRUE(bootstrap->Components()->IsComplete());
    // Windows join the catalogue as they are built; until then it is not complete.
    EXPECT_EQ(bootstrap->Windows()->IsComplete(), !bootstrap->Windows()->Windows().empty());
    // The provider is read from the template itself, with no scene loaded. Its theme must be the
    // very object the bootstrap holds, since the pointers are compared.
    const auto* provider = bootstrap->Components()->ThemeProvider()->PrototypeComponent<UiThemeProvider>();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->CurrentTheme(), bootstrap->Theme());
}

TEST_F(UiThemeContentTest, TheGameplaySceneOffersTheThemeAtPriorityZero) {
    // Loading the scene is what registers a theme provider with the resolver; the size is then
    // asserted before element 0 is read.
    host_->Scenes().LoadScene("Gameplay");
    const auto current = UiThemeResolver::Current();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current, Resources().Load<UiThemeConfig>(Content::GameUiThemeName));
    ASSERT_EQ(UiThemeResolver::Registrations().size(), 1u);
    EXPECT_EQ(UiThemeResolver::Registrations()[0]->Provider().Priority(), 0);
}

TEST(UiArtTest, MasksAreSlicedAtTheirCornerRadiusAndTheArtIsTheSameOnEveryRun) {
    Engine::UI::SpriteRegistry first, second;
    Content::UiArt::GenerateUiArt(first);
    Content::UiArt::GenerateUiArt(second);
    const auto button = first.Find("UiArt/ButtonMask");
    ASSERT_NE(button, nullptr);
    // The same 16 pixel border on all four sides, so stretching a button leaves its rounded
    // corners undistorted.
    EXPECT_EQ(button->Border(), glm::vec4(16));
    const auto& texture = *button->GetTexture();
    EXPECT_EQ(texture.GetPixel(0, 0).a, 0) << "rounded corner";
    const auto middle = texture.GetPixel(32, 32);
    EXPECT_EQ(middle.r, middle.b) << "a grey mask the palette tints";
    // Rows count from the bottom, so y = 50 lies above y = 14 and has to be the lighter one.
    EXPECT_GT(texture.GetPixel(32, 50).r, texture.GetPixel(32, 14).r) << "lighter towards the top";
    // Equal name lists come first: they make sure that each name looked up in the loop below
    // exists in both registries.
    ASSERT_EQ(first.Names(), second.Names());
    for (const auto& name : first.Names())
        EXPECT_EQ(first.Find(name)->GetTexture()->Pixels(), second.Find(name)->GetTexture()->Pixels()) << name;
    for (const auto& name : Content::UiArt::IconNames()) EXPECT_TRUE(first.Contains(name)) << name;
    for (const auto& name : Content::UiArt::GlyphNames()) EXPECT_TRUE(first.Contains(name)) << name;
}

} // namespace

namespace {

TEST(UiArtTest, TheLetterHasAPageOfInkOnPaperPerLanguage) {
    Engine::UI::SpriteRegistry registry;
    Content::UiArt::GenerateUiArt(registry);
    // Points at pixel data owned by the textures, which the registry keeps alive until the end of
    // the test.
    std::vector<const std::vector<std::uint8_t>*> pages;
    for (const char* name : {Content::UiArt::NotePageRussian, Content::UiArt::NotePageEnglish,
                             Content::UiArt::NotePageChinese}) {
        const auto sprite = registry.Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        const auto& texture = *sprite->GetTexture();
        int paper = 0;
        int ink = 0;
        // Every second column and row, so about a quarter of the pixels are sampled and the limits
        // below count samples, not pixels.
        for (int y = 0; y < texture.Height(); y += 2) {
            for (int x = 0; x < texture.Width(); x += 2) {
                const auto p = texture.GetPixel(x, y);
                if (p.a < 200) continue;
                // Bright red and green together count as paper, so (240, 225, 190) is paper; a
                // colour with blue well over red, such as (40, 50, 120), is ink. Blended edge
                // pixels that fit neither are left out of both counts.
                if (p.r > 200 && p.g > 190) ++paper;
                else if (p.b > p.r + 30) ++ink;
            }
        }
        EXPECT_GT(paper, ink * 4) << name << ": mostly paper";
        EXPECT_GT(ink, 200) << name << ": lines of ink";
        pages.push_back(&texture.Pixels());
    }
    // Whole pixel buffers are compared, so one page reused for two neighbouring languages would
    // fail here.
    EXPECT_NE(*pages[0], *pages[1]);
    EXPECT_NE(*pages[1], *pages[2]);
}

} // namespace
