// The theme's data: defaults, lookups and their fallbacks, authoring operations,
// completeness checks, and loading from JSON with clear errors for bad content.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text/Font.h"
#include "Runtime/UI/Theme/UiBootstrapConfig.h"

namespace {

using namespace Runtime::UI::Theme;
using Engine::UI::Color;
using Engine::UI::FontStyles;
using nlohmann::json;

// The sprites share one white texture and differ only by name and identity, so the tests tell them
// apart by comparing pointers.
std::shared_ptr<const Engine::UI::Sprite> MakeSprite(const std::string& name) {
    return Engine::UI::Sprite::Create(name, Engine::UI::Texture::White());
}

// The tolerance of 1e-6 only absorbs float rounding; a single hex step is about 0.0039 and would
// fail.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

// Runs the action and returns how often the asset raised Changed meanwhile. The subscription needs
// a name so that it lives until the return; a temporary would end before the action runs. It must
// not outlive the function either, because its callback refers to the local counter.
int CountChanged(const UiThemeAsset& asset, const std::function<void()>& action) {
    int raised = 0;
    const Engine::Subscription counting = asset.Changed().Add([&raised] { ++raised; });
    action();
    return raised;
}

// ---- Palette ----

TEST(UiPaletteConfigTest, TokensGiveTheirDefaultsAndOutOfRangeGivesMagenta) {
    const UiPaletteConfig palette;
    const std::pair<UiColorToken, std::uint32_t> table[] = {{UiColorToken::Backdrop, 0x040A14FF},
                                                            {UiColorToken::Surface, 0x173652FF},
                                                            {UiColorToken::Accent, 0x28B9F3FF},
                                                            {UiColorToken::Text, 0xF1F3EFFF},
                                                            {UiColorToken::DangerHover, 0xC84B43FF}};
    for (const auto& [token, rgba] : table) ExpectColor(palette.Get(token), UiPaletteConfig::Hex(rgba));
    // There are 20 tokens, so valid values run from 0 to 19. 20 is the first past the end and -1
    // the first before the start, and both give magenta, which is easy to spot on screen, instead
    // of reading outside the table.
    for (int outside : {20, -1}) ExpectColor(palette.Get(static_cast<UiColorToken>(outside)), {1, 0, 1, 1});
    EXPECT_FALSE(palette.TintSpriteMasks());
}

TEST(UiPaletteConfigTest, HexReadsRedHighestAndAlphaLowest) {
    ExpectColor(UiPaletteConfig::Hex(0xFF0000FF), {1, 0, 0, 1});
    // 0x80 is 128, so alpha is 128/255, about 0.502 and not exactly one half.
    ExpectColor(UiPaletteConfig::Hex(0x00000080), {0, 0, 0, 128.0f / 255.0f});
}

TEST(UiPaletteConfigTest, SetRaisesChangedOnceAndATokenOutsideChangesNothing) {
    UiPaletteConfig palette;
    EXPECT_EQ(CountChanged(palette, [&] { palette.Set(UiColorToken::Panel, {0.5f, 0.5f, 0.5f, 1}); }), 1);
    ExpectColor(palette.Get(UiColorToken::Panel), {0.5f, 0.5f, 0.5f, 1});
    // Records every token first, so that a write with a bad index would be noticed even if it
    // landed on a different token.
    std::vector<Color> before;
    for (int i = 0; i < UiColorTokenCount; ++i) before.push_back(palette.Get(static_cast<UiColorToken>(i)));
    // Listeners must not be told of a change when nothing was stored.
    EXPECT_EQ(CountChanged(palette, [&] { palette.Set(static_cast<UiColorToken>(20), {0, 1, 0, 1}); }), 0);
    for (int i = 0; i < UiColorTokenCount; ++i)
        ExpectColor(palette.Get(static_cast<UiColorToken>(i)), before[static_cast<std::size_t>(i)]);
}

// ---- Typography ----

TEST(UiTypographyConfigTest, GetFontFallsBackToTheFirstSetFont) {
    using Engine::UI::FontRole;
    // Three different fonts are needed, since the results are compared by pointer and the table
    // has to show which slot was chosen.
    const UiTypographyConfig::FontPtr regular = Engine::UI::Font::Default(FontRole::Regular);
    const UiTypographyConfig::FontPtr medium = Engine::UI::Font::Default(FontRole::Medium);
    const UiTypographyConfig::FontPtr bold = Engine::UI::Font::Default(FontRole::Bold);
    using Ptr = UiTypographyConfig::FontPtr;
    // The requested role comes first, then Regular, Medium and Bold in that order. Asking for
    // Medium with only Regular and Bold set gives Regular, and asking for Bold with only Medium
    // set gives Medium. With no font set the result is null, and an unknown role such as 7 is
    // treated as Regular.
    const struct {
        Ptr Regular, Medium, Bold;
        UiFontRole Role;
        Ptr Expected;
    } table[] = {{nullptr, medium, nullptr, UiFontRole::Bold, medium},
                 {nullptr, nullptr, bold, UiFontRole::Regular, bold},
                 {regular, medium, bold, UiFontRole::Medium, medium},
                 {regular, nullptr, bold, UiFontRole::Medium, regular},
                 {nullptr, nullptr, nullptr, UiFontRole::Bold, nullptr},
                 {regular, medium, bold, static_cast<UiFontRole>(7), regular}};
    for (const auto& row : table) {
        UiTypographyConfig typography;
        typography.SetFonts(row.Regular, row.Medium, row.Bold);
        EXPECT_EQ(typography.GetFont(row.Role), row.Expected);
    }
}

TEST(UiTypographyConfigTest, DefaultStylesAndOutOfRangeVariantsGiveBody) {
    const UiTypographyConfig typography;
    // The last two rows lie just outside the six variants and must match the Body row in every
    // field.
    const struct {
        UiTextVariant Variant;
        UiFontRole Role;
        float Size;
        FontStyles Style;
        UiColorToken Color;
    } table[] = {{UiTextVariant::Body, UiFontRole::Regular, 18, FontStyles::Normal, UiColorToken::Text},
                 {UiTextVariant::Caption, UiFontRole::Regular, 14, FontStyles::Normal, UiColorToken::TextMuted},
                 {UiTextVariant::Label, UiFontRole::Medium, 17, FontStyles::UpperCase, UiColorToken::Text},
                 {UiTextVariant::Heading, UiFontRole::Bold, 24, FontStyles::UpperCase, UiColorToken::Text},
                 {UiTextVariant::Title, UiFontRole::Bold, 36, FontStyles::UpperCase, UiColorToken::Text},
                 {UiTextVariant::Number, UiFontRole::Medium, 20, FontStyles::Normal, UiColorToken::Text},
                 {static_cast<UiTextVariant>(6), UiFontRole::Regular, 18, FontStyles::Normal, UiColorToken::Text},
                 {static_cast<UiTextVariant>(-1), UiFontRole::Regular, 18, FontStyles::Normal, UiColorToken::Text}};
    for (const auto& row : table) {
        const UiTextStyle& style = typography.GetStyle(row.Variant);
        EXPECT_EQ(style.FontRole(), row.Role);
        EXPECT_EQ(style.FontSize(), row.Size);
        EXPECT_EQ(style.FontStyle(), row.Style);
        EXPECT_EQ(style.Color(), row.Color);
        // The limits are the same for each variant and don't restrict the font size itself: Title
        // keeps its 36 although the maximum is 24.
        EXPECT_EQ(style.MinimumSize(), 12);
        EXPECT_EQ(style.MaximumSize(), 24);
    }
}

TEST(UiTypographyConfigTest, ConfigureStylesKeepsWhatIsLeftOutAndSwappedBoundsStillMakeARange) {
    UiTypographyConfig typography;
    // The last two numbers are the minimum and the maximum, passed the wrong way round. The
    // getters must still return 20 as the lower bound and 30 as the upper one.
    const UiTextStyle big = UiTextStyle::Create(UiFontRole::Bold, 40, FontStyles::Italic, UiColorToken::Accent, true, 30, 20);
    // The second place is Caption, and nullopt leaves it at its default size of 14. Replacing the
    // five other styles in one call raises Changed once, not once per style.
    EXPECT_EQ(CountChanged(typography, [&] { typography.ConfigureStyles(big, std::nullopt, big, big, big, big); }), 1);
    EXPECT_EQ(typography.GetStyle(UiTextVariant::Caption).FontSize(), 14);
    EXPECT_EQ(typography.GetStyle(UiTextVariant::Body).FontSize(), 40);
    EXPECT_EQ(big.MinimumSize(), 20);
    EXPECT_EQ(big.MaximumSize(), 30);
}

// ---- Metrics ----

TEST(UiInsetsTest, ToRectOffsetRoundsHalvesToEven) {
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and 0.5 gives 0.
    // Rounding halves away from zero would give 3, 4, -3 and 1, so three of the four values tell
    // the two methods apart.
    const auto offset = UiInsets(2.5f, 3.5f, -2.5f, 0.5f).ToRectOffset();
    EXPECT_EQ(offset, Engine::UI::RectOffset(2, 4, -2, 0));
    // The short form takes the horizontal inset, then the vertical one; the full order is left,
    // right, top, bottom.
    EXPECT_EQ(UiInsets(16, 10), UiInsets(16, 16, 10, 10));
}

// Sizes are raised to at least 1, while spacings, gaps and border widths may go down to 0. Insets
// are not limited, so negative padding comes back unchanged.
TEST(UiMetricsConfigTest, ConfigureRaisesValuesToTheirBoundsAndKeepsInsets) {
    UiMetricsConfig metrics;
    EXPECT_EQ(metrics.ButtonHeight(), 56);
    EXPECT_EQ(metrics.PanelPadding(), UiInsets(24, 20));
    const UiInsets negative{-4, -2};
    EXPECT_EQ(CountChanged(metrics, [&] {
                  // Each bad number goes to a different field: the button height of 0 and the
                  // compact height of -5 both become 1, while the slot gap of -1 becomes 0. The
                  // valid spacings in between are left alone.
                  metrics.Configure(-3, 8, 12, 16, 24, 32, negative, negative, 0, -5, 0, -1, 0, -1);
              }),
              1);
    EXPECT_EQ(metrics.SpacingXs(), 0);
    EXPECT_EQ(metrics.ButtonHeight(), 1);
    EXPECT_EQ(metrics.CompactButtonHeight(), 1);
    EXPECT_EQ(metrics.InventorySlotSize(), 1);
    EXPECT_EQ(metrics.InventorySlotGap(), 0);
    EXPECT_EQ(metrics.ProgressBarHeight(), 1);
    EXPECT_EQ(metrics.PanelBorderWidth(), 0);
    EXPECT_EQ(metrics.PanelPadding(), negative);
}

// ---- Buttons, panels, slots, bars ----

TEST(UiButtonStyleTest, ConfigureSpritesFallsBackStateByState) {
    const auto normal = MakeSprite("n"), hover = MakeSprite("h");
    UiButtonStyle onlyNormal;
    // With a single sprite, every state shows it.
    onlyNormal.ConfigureSprites(normal, nullptr, nullptr, nullptr, false);
    for (const auto& sprite : {onlyNormal.HoverSprite(), onlyNormal.PressedSprite(), onlyNormal.DisabledSprite()})
        EXPECT_EQ(sprite, normal);
    UiButtonStyle twoSprites;
    // Pressed falls back to hover before normal, but disabled goes straight to normal: a button
    // that is off should not look as if the pointer were on it.
    twoSprites.ConfigureSprites(normal, hover, nullptr, nullptr, true);
    EXPECT_EQ(twoSprites.PressedSprite(), hover);
    EXPECT_EQ(twoSprites.DisabledSprite(), normal);
    EXPECT_TRUE(twoSprites.HasSprites());
    EXPECT_TRUE(twoSprites.SpriteContainsGlyph());
    EXPECT_FALSE(UiButtonStyle().HasSprites());
}

TEST(UiButtonStylesConfigTest, DefaultsPerVariantAndOutOfRangeGivesPrimary) {
    // Danger and Close share one set of colours, and More looks like Secondary.
    const UiButtonStylesConfig styles;
    using T = UiColorToken;
    using V = UiButtonVariant;
    // The last two rows use values just outside the enum, which must give the same style as
    // Primary.
    const struct {
        V Variant;
        T Normal, Hover, Pressed, Border;
    } table[] = {{V::Primary, T::AccentSoft, T::Accent, T::AccentSelected, T::Accent},
                 {V::Secondary, T::Surface, T::SurfaceHover, T::SurfacePressed, T::Border},
                 {V::Purchase, T::Purchase, T::PurchaseHover, T::AccentSelected, T::PurchaseHover},
                 {V::Danger, T::Danger, T::DangerHover, T::SurfacePressed, T::DangerHover},
                 {V::Close, T::Danger, T::DangerHover, T::SurfacePressed, T::DangerHover},
                 {V::More, T::Surface, T::SurfaceHover, T::SurfacePressed, T::Border},
                 {static_cast<V>(10), T::AccentSoft, T::Accent, T::AccentSelected, T::Accent},
                 {static_cast<V>(-1), T::AccentSoft, T::Accent, T::AccentSelected, T::Accent}};
    for (const auto& row : table) {
        const UiButtonStyle& style = styles.Get(row.Variant);
        EXPECT_EQ(style.NormalBackground(), row.Normal);
        EXPECT_EQ(style.HoverBackground(), row.Hover);
        EXPECT_EQ(style.PressedBackground(), row.Pressed);
        EXPECT_EQ(style.NormalBorder(), row.Border);
        // The disabled colours don't depend on the variant, so they are checked here for each row
        // and not listed in the table.
        EXPECT_EQ(style.DisabledBackground(), T::DisabledSurface);
        EXPECT_EQ(style.DisabledText(), T::TextMuted);
    }
}

TEST(UiButtonStylesConfigTest, ConfigureSpritesSharesCloseAndSpecialSpritesAsTold) {
    UiButtonStylesConfig styles;
    // Keyed by name so that the long argument list below stays readable; the names are labels for
    // the test only.
    std::map<std::string, std::shared_ptr<const Engine::UI::Sprite>> s;
    for (const char* n : {"pn", "ph", "pp", "pd", "sn", "cn", "ch", "al", "ar", "pl", "mi", "mo"}) s[n] = MakeSprite(n);
    EXPECT_EQ(CountChanged(styles, [&] {
                  // The first twelve arguments are four sprites each for Primary, Secondary and
                  // Purchase, in the order normal, hover, pressed, disabled. Then come two for
                  // Close, five single ones for the symbol buttons, and the flag saying that the
                  // sprites contain their symbol.
                  styles.ConfigureSprites(s["pn"], s["ph"], s["pp"], s["pd"], s["sn"], nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, s["cn"], s["ch"], s["al"], s["ar"],
                                          s["pl"], s["mi"], s["mo"], true);
              }),
              1);
    using V = UiButtonVariant;
    EXPECT_EQ(styles.Get(V::Primary).PressedSprite(), s["pp"]);
    // The flag was passed as true but applies to the symbol buttons only; Primary still needs its
    // text label.
    EXPECT_FALSE(styles.Get(V::Primary).SpriteContainsGlyph());
    // Only the normal sprite was given for Secondary, so hover falls back to it. Purchase received
    // none and stays without sprites.
    EXPECT_EQ(styles.Get(V::Secondary).HoverSprite(), s["sn"]);
    EXPECT_FALSE(styles.Get(V::Purchase).HasSprites());
    // Danger takes the Close sprites. Pressed reuses the hover sprite because no other was given,
    // while disabled takes Primary's disabled sprite and not the normal Close one, which the state
    // by state fallback would have chosen.
    for (V v : {V::Danger, V::Close}) {
        EXPECT_EQ(styles.Get(v).NormalSprite(), s["cn"]);
        EXPECT_EQ(styles.Get(v).PressedSprite(), s["ch"]);
        EXPECT_EQ(styles.Get(v).DisabledSprite(), s["pd"]);
        EXPECT_TRUE(styles.Get(v).SpriteContainsGlyph());
    }
    // A symbol button has one sprite for its active states and shares Primary's disabled sprite,
    // as the next line shows for More.
    EXPECT_EQ(styles.Get(V::ArrowLeft).PressedSprite(), s["al"]);
    EXPECT_EQ(styles.Get(V::More).DisabledSprite(), s["pd"]);
}

// Each lookup has its own fallback for values outside its enum: panels give the Panel background,
// slots the Surface background and bars the Accent fill. None of them reads past its table.
TEST(UiStyleLookupsTest, PanelsSlotsAndBarsFallBackOutsideTheirValues) {
    const UiPanelStylesConfig panels;
    EXPECT_EQ(panels.Get(UiPanelVariant::Backdrop).BorderWidth(), 0);
    EXPECT_EQ(panels.Get(UiPanelVariant::Surface).Background(), UiColorToken::Surface);
    EXPECT_EQ(panels.Get(static_cast<UiPanelVariant>(9)).Background(), UiColorToken::Panel);
    EXPECT_EQ(panels.Get(static_cast<UiPanelVariant>(-1)).Background(), UiColorToken::Panel);
    const UiSlotStylesConfig slots;
    EXPECT_EQ(slots.Get(UiSlotState::InvalidDrop).Border(), UiColorToken::DangerHover);
    EXPECT_EQ(slots.Get(UiSlotState::Disabled).IconTint(), UiColorToken::TextMuted);
    EXPECT_EQ(slots.Get(static_cast<UiSlotState>(5)).Background(), UiColorToken::Surface);
    const UiProgressBarStylesConfig bars;
    EXPECT_EQ(bars.Get(UiProgressBarVariant::Danger).Fill(), UiColorToken::DangerHover);
    EXPECT_EQ(bars.Get(static_cast<UiProgressBarVariant>(4)).Fill(), UiColorToken::Accent);
}

// ---- Completeness ----

TEST(UiCompletenessTest, ThemeLackingMetricsIsIncompleteAndEnumeratesTheOtherSevenInOrder) {
    auto palette = std::make_shared<UiPaletteConfig>();
    auto typography = std::make_shared<UiTypographyConfig>();
    auto buttons = std::make_shared<UiButtonStylesConfig>();
    auto panels = std::make_shared<UiPanelStylesConfig>();
    auto slots = std::make_shared<UiSlotStylesConfig>();
    auto bars = std::make_shared<UiProgressBarStylesConfig>();
    auto widgets = std::make_shared<UiWidgetSpritesConfig>();
    UiThemeConfig theme;
    // The null in third place is the metrics. The theme accepts it, reports itself incomplete, and
    // leaves it out of the enumeration instead of returning a null that each caller would have to
    // check.
    theme.Configure(palette, typography, nullptr, buttons, panels, slots, bars, widgets);
    EXPECT_FALSE(theme.IsComplete());
    // The order is that of the Configure arguments. Comparing raw pointers shows that the very
    // same objects come back.
    const std::vector<const UiThemeAsset*> expected{palette.get(), typography.get(), buttons.get(), panels.get(),
                                                    slots.get(),   bars.get(),       widgets.get()};
    std::vector<const UiThemeAsset*> actual;
    for (const auto& asset : theme.EnumerateDependencies()) actual.push_back(asset.get());
    EXPECT_EQ(actual, expected);
    theme.Configure(palette, typography, std::make_shared<UiMetricsConfig>(), buttons, panels, slots, bars, widgets);
    EXPECT_TRUE(theme.IsComplete());
    EXPECT_EQ(theme.EnumerateDependencies().size(), 8u);
}

TEST(UiCompletenessTest, WindowCatalogueNeedsEntriesWithTemplatesAndDistinctIds) {
    // The builder does nothing because no window is created here; only the template's address
    // matters. The entries refer to it by pointer, so it is declared before the catalogues and
    // outlives them.
    const Engine::Template window("Window", [](Engine::GameObject&) {});
    using E = UiWindowCatalogConfig::Entry;
    // A single valid entry is enough. A catalogue is incomplete when it has no entries, when two
    // share an id, when an entry has no template, or when a place in the list is empty, even if
    // the other entries are good.
    const struct {
        std::vector<E> Entries;
        bool Complete;
    } table[] = {{{}, false},
                 {{UiWindowCatalogEntry(UiWindowId::Settings, &window, true)}, true},
                 {{UiWindowCatalogEntry(UiWindowId::Lose, &window, false), UiWindowCatalogEntry(UiWindowId::Lose, &window, true)}, false},
                 {{UiWindowCatalogEntry(UiWindowId::MainHud, nullptr, false)}, false},
                 {{UiWindowCatalogEntry(UiWindowId::MainHud, &window, false), std::nullopt}, false}};
    for (const auto& row : table) {
        UiWindowCatalogConfig catalogue;
        catalogue.Configure(row.Entries);
        EXPECT_EQ(catalogue.IsComplete(), row.Complete) << row.Entries.size();
    }
    // An incomplete catalogue can still be searched. The empty place is skipped, and of the two
    // entries for Lose the first one wins, recognisable by its preload flag being false.
    UiWindowCatalogConfig catalogue;
    catalogue.Configure({std::nullopt, UiWindowCatalogEntry(UiWindowId::Lose, &window, false),
                         UiWindowCatalogEntry(UiWindowId::Lose, &window, true)});
    const UiWindowCatalogEntry* entry = nullptr;
    ASSERT_TRUE(catalogue.TryGet(UiWindowId::Lose, entry));
    EXPECT_FALSE(entry->Preload());
    // The pointer still refers to the Lose entry at this point. A failed lookup must reset it to
    // null, so that a caller who ignores the result doesn't go on with the previous entry.
    EXPECT_FALSE(catalogue.TryGet(UiWindowId::Settings, entry));
    EXPECT_EQ(entry, nullptr);
}

TEST(UiCompletenessTest, BootstrapNeedsThreeCompleteParts) {
    // One template fills each place in the library and the catalogue, since completeness asks only
    // whether a template is present, not whether they differ.
    const Engine::Template control("Control", [](Engine::GameObject&) {});
    auto theme = std::make_shared<UiThemeConfig>();
    theme->Configure(std::make_shared<UiPaletteConfig>(), std::make_shared<UiTypographyConfig>(),
                     std::make_shared<UiMetricsConfig>(), std::make_shared<UiButtonStylesConfig>(),
                     std::make_shared<UiPanelStylesConfig>(), std::make_shared<UiSlotStylesConfig>(),
                     std::make_shared<UiProgressBarStylesConfig>(), std::make_shared<UiWidgetSpritesConfig>());
    auto library = std::make_shared<UiComponentLibraryConfig>();
    library->Configure(&control, &control, &control, &control, &control, &control, &control, &control, &control,
                       &control, &control);
    auto windows = std::make_shared<UiWindowCatalogConfig>();
    windows->Configure({UiWindowCatalogEntry(UiWindowId::MainHud, &control, true)});
    UiBootstrapConfig bootstrap;
    bootstrap.Configure(theme, library, windows);
    EXPECT_TRUE(bootstrap.IsComplete());
    // The library is changed after the bootstrap has taken it. As both share the same object, the
    // bootstrap must notice the missing template without being configured again, so its answer may
    // not be stored when Configure runs.
    library->Configure(&control, nullptr, &control, &control, &control, &control, &control, &control, &control,
                       &control, &control);
    EXPECT_FALSE(library->IsComplete());
    EXPECT_FALSE(bootstrap.IsComplete());
    // A part that is absent altogether must count as incomplete and not be followed as a null
    // pointer.
    bootstrap.Configure(theme, nullptr, windows);
    EXPECT_FALSE(bootstrap.IsComplete());
    UiWidgetSpritesConfig widgets;
    EXPECT_FALSE(widgets.IsComplete());
    const auto s = MakeSprite("w");
    // The same sprite in all eleven places is enough, because only missing sprites count against
    // completeness.
    widgets.Configure(s, s, s, s, s, s, s, s, s, s, s);
    EXPECT_TRUE(widgets.IsComplete());
}

// ---- Loading ----

class UiThemeLoadTest : public ::testing::Test {
protected:
    // Parses the text and loads it into a new asset through a context that knows just two sources:
    // references are looked up in assets, and the only sprite that resolves is UiArt/Known.
    // Anything else gives null, which the loading code has to turn into an error. Exceptions are
    // left to the caller.
    template <class T>
    std::shared_ptr<T> Load(const std::string& name, const std::string& text) {
        auto asset = std::make_shared<T>();
        asset->SetName(name);
        Engine::AssetLoadContext context(name, [this](const std::string& reference) -> std::shared_ptr<const Engine::ConfigAsset> {
            const auto it = assets.find(reference);
            return it == assets.end() ? nullptr : it->second;
        });
        context.SetSpriteResolver([this](const std::string& sprite) -> std::shared_ptr<const Engine::UI::Sprite> {
            return sprite == "UiArt/Known" ? known : nullptr;
        });
        asset->Load(json::parse(text), context);
        return asset;
    }
    // Returns the message of the expected error. Text that loads without trouble gives "no error",
    // so it shows up as a mismatch in the comparison instead of passing unseen. Other exception
    // types are not caught here and make the test fail by themselves.
    template <class T>
    std::string LoadError(const std::string& name, const std::string& text) {
        try {
            Load<T>(name, text);
        } catch (const Engine::ConfigAssetError& error) {
            return error.what();
        }
        return "no error";
    }

    std::shared_ptr<const Engine::UI::Sprite> known = MakeSprite("UiArt/Known");
    // Has to be filled before loading an asset that refers to another one, because the lookup
    // happens during the load.
    std::map<std::string, std::shared_ptr<const Engine::ConfigAsset>> assets;
};

TEST_F(UiThemeLoadTest, FieldsReadByNameOverTheDefaults) {
    // The colour is written in lower case and must be accepted. Accent is not mentioned in the
    // text, so it has to keep its default.
    const auto palette = Load<UiPaletteConfig>("UI/P", R"({"TintSpriteMasks": true, "Panel": "ff000080"})");
    EXPECT_TRUE(palette->TintSpriteMasks());
    ExpectColor(palette->Get(UiColorToken::Panel), {1, 0, 0, 128.0f / 255.0f});
    ExpectColor(palette->Get(UiColorToken::Accent), UiPaletteConfig::Hex(0x28B9F3FF));

    const auto buttons = Load<UiButtonStylesConfig>(
        "UI/B", R"({"Danger": {"NormalBackground": "Warning", "NormalSprite": "UiArt/Known", "BorderWidth": 2}})");
    const UiButtonStyle& danger = buttons->Get(UiButtonVariant::Danger);
    EXPECT_EQ(danger.NormalBackground(), UiColorToken::Warning);
    EXPECT_EQ(danger.HoverBackground(), UiColorToken::DangerHover);
    // Only the normal sprite is in the text, yet pressed returns it, so the fallback between
    // states also holds for loaded styles.
    EXPECT_EQ(danger.PressedSprite(), known);
    EXPECT_EQ(danger.BorderWidth(), 2);

    // A list of style names is combined into one set of flags. A partly written style keeps the
    // remaining defaults of its own variant, here Caption's size of 14, and not those of Body.
    const auto typography =
        Load<UiTypographyConfig>("UI/T", R"({"Caption": {"FontStyle": ["Bold", "Italic"], "Color": "Warning"}})");
    EXPECT_EQ(typography->GetStyle(UiTextVariant::Caption).FontStyle(), FontStyles::Bold | FontStyles::Italic);
    EXPECT_EQ(typography->GetStyle(UiTextVariant::Caption).FontSize(), 14);
    EXPECT_EQ(typography->GetStyle(UiTextVariant::Caption).Color(), UiColorToken::Warning);
}

// The messages are compared in full, as they are what a content author sees. They start with the
// last part of the asset's path (UI/Pal gives Pal), give nested fields with a dot as in
// Primary.Text, and list the accepted names, so adding or renaming an enum value means changing
// this table too.
TEST_F(UiThemeLoadTest, BadContentFailsNamingTheAssetAndTheField) {
    // The errors are collected while the table is being built: each row runs its own load, and the
    // loop afterwards only compares the text.
    const struct {
        std::string Error;
        std::string Expected;
    } table[] = {
        {LoadError<UiPaletteConfig>("UI/Pal", R"({"Panel": "12345"})"),
         "Pal: field 'Panel' must be a colour written \"RRGGBBAA\", got \"12345\""},
        {LoadError<UiPaletteConfig>("UI/Pal", R"({"Panel": "GG0000FF"})"),
         "Pal: field 'Panel' must be a colour written \"RRGGBBAA\", got \"GG0000FF\""},
        {LoadError<UiButtonStylesConfig>("UI/Btn", R"({"Primary": {"Text": "Txet"}})"),
         "Btn: field 'Primary.Text': unknown name 'Txet' (expected one of Backdrop, Panel, PanelSecondary, Surface, "
         "SurfaceHover, SurfacePressed, DisabledSurface, DisabledBorder, Border, Accent, AccentSoft, AccentSelected, "
         "Text, TextMuted, Success, Purchase, PurchaseHover, Warning, Danger, DangerHover)"},
        {LoadError<UiTypographyConfig>("UI/Typo", R"({"Body": {"FontRole": "Heavy"}})"),
         "Typo: field 'Body.FontRole': unknown name 'Heavy' (expected one of Regular, Medium, Bold)"},
        {LoadError<UiSlotStylesConfig>("UI/Slots", R"({"Normal": {"Sprite": "UiArt/Missing"}})"),
         "Slots: field 'Normal.Sprite': unknown sprite 'UiArt/Missing'"},
        {LoadError<UiWidgetSpritesConfig>("UI/Widgets", R"({"Coin": "UiArt/Gone"})"),
         "Widgets: field 'Coin': unknown sprite 'UiArt/Gone'"},
        {LoadError<UiWindowCatalogConfig>("UI/Windows", R"({"Windows": [{"Id": "Shop"}]})"),
         "Windows: field 'Id': unknown name 'Shop' (expected one of Settings, BioRootWorkbench, MainHud, "
         "PlayerInventory, MerchantShop, DeliveryChest, SeedBreeding, Lose, ZombieEncyclopedia)"},
    };
    for (const auto& row : table) EXPECT_EQ(row.Error, row.Expected);
}

// Leaving a field out and naming an asset that doesn't exist are different cases: the first loads
// with a null part and an incomplete theme, the second is an error.
TEST_F(UiThemeLoadTest, AThemeLackingASubAssetStillLoadsIncomplete) {
    // Empty JSON is enough for a palette, as every field has a default. It is stored under the
    // exact reference the theme uses below.
    assets["UI/Pal"] = Load<UiPaletteConfig>("UI/Pal", "{}");
    const auto theme = Load<UiThemeConfig>("UI/Theme", R"({"Palette": "UI/Pal"})");
    EXPECT_NE(theme->Palette(), nullptr);
    EXPECT_EQ(theme->Metrics(), nullptr);
    EXPECT_FALSE(theme->IsComplete());
    EXPECT_EQ(LoadError<UiThemeConfig>("UI/Theme", R"({"Palette": "UI/Nothing"})"),
              "Theme: reference 'UI/Nothing' names no asset");
}

} // namespace
