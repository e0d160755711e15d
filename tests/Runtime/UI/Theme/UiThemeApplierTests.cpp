// Painting elements from styles, with a theme that tints masks, one with artwork, and none.
#include <gtest/gtest.h>

#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/Slider.h"
#include "Engine/UI/Controls/Toggle.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Outline.h"
#include "Engine/UI/Layout/HorizontalLayoutGroup.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"
#include "Runtime/UI/Theme/UiMetricsThemeComponent.h"
#include "Runtime/UI/Theme/UiPanelThemeComponent.h"
#include "Runtime/UI/Theme/UiProgressBarThemeComponent.h"
#include "Runtime/UI/Theme/UiSlotThemeComponent.h"
#include "Runtime/UI/Theme/UiSliderThemeComponent.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"
#include "Runtime/UI/Theme/UiThemeProvider.h"
#include "Runtime/UI/Theme/UiToggleThemeComponent.h"
#include "UiThemeFixture.h"

namespace {

using namespace Runtime::UI::Theme;
using Engine::GameObject;
using Engine::UI::Color;
using Runtime::UI::Common::UiInnerBorderGraphic;
using UiThemeTesting::TestTheme;

// Compares each channel within 1e-4, well under one 8-bit step of 1/255 (about 0.0039), so a
// colour that is off by a single hex digit still fails. The text in what tells apart several
// colour checks made on the same row.
void ExpectColor(const Color& actual, const Color& expected, const char* what = "") {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

// Plain pointers into one button built by MakeButton. They own nothing, so they must not be used
// once Object has been destroyed.
struct ButtonParts {
    GameObject* Object;
    Engine::UI::Button* Button;
    Engine::UI::Image* Background;
    UiInnerBorderGraphic* Border;
    Engine::UI::TextLabel* Label;
};

// Builds small UI trees on one canvas and puts a theme in force with Use. GoogleTest creates a new
// fixture object for each test, so a test may change the styles of its themes without affecting
// the next one.
class UiThemeApplierTest : public UiThemeTesting::ThemeFixture {
protected:
    // The object is inactive while the provider is added, so the theme is already set when the
    // object goes live. Each call adds another Theme object and removes none, so tests that switch
    // themes call UiThemeResolver::Reset() first.
    void Use(const TestTheme& theme) {
        auto& go = scene->CreateGameObject("Theme");
        go.SetActive(false);
        go.AddComponent<UiThemeProvider>().SetTheme(theme.Theme);
        go.SetActive(true);
    }

    // Builds a button with its background on the same object and a border and label as children.
    // Nothing tells the theme code about the last two: callers pass only the button or add a
    // component to its object, so the code under test has to find them itself.
    ButtonParts MakeButton(const std::string& name = "Button", const std::string& text = "OK") {
        GameObject& go = Ui(*canvas_, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 56});
        auto& background = go.AddComponent<Engine::UI::Image>();
        auto& button = go.AddComponent<Engine::UI::Button>();
        button.SetTargetGraphic(&background);
        auto& border = Ui(go, "Border").AddComponent<UiInnerBorderGraphic>();
        auto& label = Ui(go, "Label").AddComponent<Engine::UI::TextLabel>();
        label.SetText(text);
        return {&go, &button, &background, &border, &label};
    }

    void SetUp() override {
        ThemeFixture::SetUp();
        canvas_ = &Canvas();
    }

    GameObject* canvas_ = nullptr;
    // Tinted and artwork both give buttons a sprite, while flat gives none, which hasSprite relies
    // on further down. The first flag separates sprites coloured from the palette (true) from
    // artwork painted white so that it keeps its own colours (false).
    TestTheme tinted{true}, artwork{false}, flat{true, false};
};

// No provider is in the scene here, so the values must come from the facade's built-in defaults.
TEST_F(UiThemeApplierTest, WithoutAThemeTheFacadeGivesTheNavyDefaultsAndTheLegacyButton) {
    ExpectColor(FlatNavyUiTheme::Surface(), Color::Hex(0x173652FF));
    EXPECT_EQ(FlatNavyUiTheme::InventorySlotGap(), 8);
    EXPECT_EQ(FlatNavyUiTheme::PanelBorderWidth(), 1);
    const ButtonParts b = MakeButton();
    // The second argument is the interactable state. False picks the disabled colours and a border
    // of 1 and also switches the button itself off; the enabled primary button below gets a border
    // of 2.
    FlatNavyUiTheme::ApplyPurchaseButton(b.Button, false);
    ExpectColor(b.Background->GetColor(), FlatNavyUiTheme::LegacyDisabledSurface);
    ExpectColor(b.Border->GetColor(), FlatNavyUiTheme::LegacyDisabledBorder);
    EXPECT_EQ(b.Border->Thickness(), 1);
    EXPECT_FALSE(b.Button->Interactable());
    FlatNavyUiTheme::ApplyPrimaryButton(b.Button, true);
    ExpectColor(b.Background->GetColor(), FlatNavyUiTheme::LegacyAccentSoft);
    EXPECT_EQ(b.Border->Thickness(), 2);
    // The fill colour sits on the image itself, while the hover colour is 1.14 in each colour
    // channel. That is above full intensity, so it works as a brightening factor and not as a
    // colour of its own.
    ExpectColor(b.Button->Colors().HighlightedColor, {1.14f, 1.14f, 1.14f, 1});
    // Without an inner border the outline effect takes the look.
    ButtonParts plain = MakeButton("Plain");
    // No Frame() follows, so the destroyed border has to be passed over at once for the outline to
    // be used in the same frame.
    Engine::Destroy(plain.Border->GetGameObject());
    auto& outline = plain.Object->AddComponent<Engine::UI::Outline>();
    FlatNavyUiTheme::ApplyLegacyButton(plain.Button, true, FlatNavyUiTheme::LegacyPurchase,
                                       FlatNavyUiTheme::LegacyPurchaseHover);
    // The outline takes the last colour of the call, and the enabled width of 2 becomes the offset
    // (2, -2).
    ExpectColor(outline.EffectColor(), FlatNavyUiTheme::LegacyPurchaseHover);
    EXPECT_EQ(outline.EffectDistance(), glm::vec2(2, -2));
    EXPECT_FALSE(outline.UseGraphicAlpha());
}

// Colours and metrics fall back separately: a missing palette must not discard the metrics of the
// same theme.
TEST_F(UiThemeApplierTest, AThemeWithoutAPaletteIsNoThemeToTheColoursButItsMetricsCount) {
    auto theme = std::make_shared<UiThemeConfig>();
    auto metrics = std::make_shared<UiMetricsConfig>();
    // The slot gap is 13, unlike the built-in 8, so the check below can't pass by falling back to
    // the default.
    metrics->Configure(4, 8, 12, 16, 24, 32, {}, {}, 56, 44, 96, 13, 20, 1);
    theme->Configure(nullptr, nullptr, metrics, nullptr, nullptr, nullptr, nullptr, nullptr);
    auto& go = scene->CreateGameObject("Theme");
    // Unlike in Use, the object is not switched off first, so the theme reaches a provider that is
    // already live and still has to count.
    go.AddComponent<UiThemeProvider>().SetTheme(theme);
    ExpectColor(FlatNavyUiTheme::Accent(), FlatNavyUiTheme::LegacyAccent);
    EXPECT_EQ(FlatNavyUiTheme::InventorySlotGap(), 13);
}

// The three themes take different paths. Artwork keeps a white base and brightens it by factors
// such as 1.16 on hover, tinted masks put palette colours into the button states, and the flat
// theme has no sprite, so the image is Simple and the inner border shows the edge.
TEST_F(UiThemeApplierTest, ButtonsWithArtworkAndWithTintedMasks) {
    const struct {
        TestTheme* Theme;
        bool Interactable;
        Color Normal, Hover, Label;
        bool BorderShown;
    } table[] = {
        {&artwork, true, Color::White(), {1.16f, 1.18f, 1.2f, 1}, Color::Hex(0x3D220CFF), false},
        {&artwork, false, Color::White(), {1.16f, 1.18f, 1.2f, 1}, UiPaletteConfig::Default(UiColorToken::TextMuted), false},
        {&tinted, true, UiPaletteConfig::Default(UiColorToken::AccentSoft), UiPaletteConfig::Default(UiColorToken::Accent),
         UiPaletteConfig::Default(UiColorToken::Text), false},
        {&flat, true, UiPaletteConfig::Default(UiColorToken::AccentSoft), UiPaletteConfig::Default(UiColorToken::Accent),
         UiPaletteConfig::Default(UiColorToken::Text), true},
    };
    for (const auto& row : table) {
        // The Theme objects of earlier rows are still in the scene, so what the resolver holds is
        // dropped before the next theme goes live.
        UiThemeResolver::Reset();
        Use(*row.Theme);
        const ButtonParts b = MakeButton();
        auto& component = b.Object->AddComponent<UiButtonThemeComponent>();
        // Called after the component was added, so the checks below also show that a change of
        // this flag restyles the button.
        component.SetInteractable(row.Interactable);
        const bool hasSprite = row.Theme != &flat;
        EXPECT_EQ(b.Background->GetSprite() != nullptr, hasSprite);
        EXPECT_EQ(b.Background->GetType(), hasSprite ? Engine::UI::Image::Type::Sliced : Engine::UI::Image::Type::Simple);
        ExpectColor(b.Button->Colors().NormalColor, row.Normal, "normal");
        ExpectColor(b.Button->Colors().HighlightedColor, row.Hover, "hover");
        ExpectColor(b.Button->Colors().SelectedColor, row.Hover, "selected paints like hover");
        EXPECT_FLOAT_EQ(b.Button->Colors().FadeDuration, 0.08f);
        ExpectColor(b.Label->GetColor(), row.Label, "label");
        EXPECT_EQ(b.Border->Enabled(), row.BorderShown);
        // The new look shows at once, without waiting for a state change.
        ExpectColor(b.Background->TintColor(), row.Interactable ? b.Button->Colors().NormalColor
                                                                : b.Button->Colors().DisabledColor, "tint");
        // The frame lets the destruction finish before the next row builds a button with the same
        // name on the same canvas.
        Engine::Destroy(*b.Object);
        Frame();
    }
}

// The last argument of ConfigureSprites says that the sprite already contains the symbol. A text
// label on top would show it twice, so the label's object is switched off.
TEST_F(UiThemeApplierTest, AGlyphSpriteHidesTheLabel) {
    artwork.Buttons->Mutable(UiButtonVariant::Close).ConfigureSprites(TestTheme::Sprite("x"), nullptr, nullptr, nullptr, true);
    Use(artwork);
    const ButtonParts b = MakeButton("CloseButton", "X");
    // Danger is requested, yet the sprite set up for Close must appear: the name CloseButton turns
    // Danger into Close, as the table in the next test shows.
    b.Object->AddComponent<UiButtonThemeComponent>().SetVariant(UiButtonVariant::Danger);
    EXPECT_FALSE(b.Label->GetGameObject().ActiveSelf());
    EXPECT_EQ(b.Background->GetSprite()->Name(), "x");
}

// The label or the object name can turn a general variant into a specific one. Spaces around the
// label are ignored (" > " gives ArrowRight), typographic and plain characters count alike, and
// with an empty label the name decides, so LeftPanelToggle gives ArrowLeft.
TEST_F(UiThemeApplierTest, LegacyVariantsAreRecognisedByLabelAndName) {
    using V = UiButtonVariant;
    // Rows that keep their variant guard against matching too much: "X" means Close for Danger but
    // not for Secondary, "+" leaves Primary alone, and a Danger button with an ordinary word stays
    // Danger.
    const struct {
        V Variant;
        const char* Label;
        const char* Name;
        V Expected;
    } table[] = {{V::Secondary, "‹", "Button", V::ArrowLeft},   {V::Secondary, "", "NextPageButton", V::ArrowRight},
                 {V::Secondary, "X", "Button", V::Secondary},   {V::Danger, "", "CloseButton", V::Close},
                 {V::Primary, "+", "Button", V::Primary},       {V::Secondary, " > ", "B", V::ArrowRight},
                 {V::Secondary, "→", "B", V::ArrowRight},       {V::Secondary, "", "PrevTab", V::ArrowLeft},
                 {V::Secondary, "−", "B", V::Minus},            {V::Secondary, "-", "B", V::Minus},
                 {V::Secondary, "…", "B", V::More},             {V::Secondary, "...", "B", V::More},
                 {V::Secondary, "+", "B", V::Plus},             {V::Close, "×", "B", V::Close},
                 {V::Danger, "x", "B", V::Close},               {V::Danger, "Удалить", "B", V::Danger},
                 {V::Secondary, "", "LeftPanelToggle", V::ArrowLeft}};
    for (const auto& row : table)
        EXPECT_EQ(UiButtonThemeComponent::ResolveLegacyVariant(row.Variant, row.Label, row.Name), row.Expected)
            << row.Label << " / " << row.Name;
}

// Emphasis and the disabled state meet here. Emphasis decides the stored state colours, the label
// and the border, while the disabled state decides only which of the stored colours tints the
// background.
TEST_F(UiThemeApplierTest, AnEmphasisedDisabledButtonShowsTheDisabledTintYetKeepsTheGoldLabelAndBorder) {
    Use(tinted);
    const ButtonParts b = MakeButton();
    auto& component = b.Object->AddComponent<UiButtonThemeComponent>();
    component.SetEmphasized(true);
    component.SetInteractable(false);
    // The gold normal, hover and pressed colours are stored even though the button is off. They
    // are fixed values and don't come from the palette.
    ExpectColor(b.Button->Colors().NormalColor, Color::Hex(0xF2B838FF));
    ExpectColor(b.Button->Colors().HighlightedColor, Color::Hex(0xFFD764FF));
    ExpectColor(b.Button->Colors().PressedColor, Color::Hex(0xCC8D1CFF));
    ExpectColor(b.Background->TintColor(), b.Button->Colors().DisabledColor);
    ExpectColor(b.Label->GetColor(), Color::Hex(0x192C19FF));
    // Font styles are flags, so this asks only for Bold and allows others beside it.
    EXPECT_TRUE(Engine::UI::HasStyle(b.Label->FontStyle(), Engine::UI::FontStyles::Bold));
    // A tinted button with a sprite normally hides its border, as the table of themes above
    // expects, so it is the emphasis that turns it on here.
    EXPECT_TRUE(b.Border->Enabled());
    ExpectColor(b.Border->GetColor(), Color::Hex(0xFFE58EFF));
    EXPECT_EQ(b.Border->Thickness(), 3);
}

// Two components write to the same label. The text component decides its font settings, but the
// colour has to stay the button's, or the label could become unreadable against the button's
// background.
TEST_F(UiThemeApplierTest, ATextLabelInsideAThemedButtonEndsWithTheButtonsColour) {
    Use(tinted);
    // The third place is the Label style, and nullopt keeps the others as they are. Warning
    // differs from the button's Text colour, so the final colour shows which component prevailed.
    tinted.Typography->ConfigureStyles(std::nullopt, std::nullopt,
                                       UiTextStyle::Create(UiFontRole::Medium, 17, Engine::UI::FontStyles::Normal,
                                                           UiColorToken::Warning),
                                       std::nullopt, std::nullopt, std::nullopt);
    const ButtonParts b = MakeButton();
    b.Object->AddComponent<UiButtonThemeComponent>();
    // The text component is added last, so the button's colour must hold even when the text is
    // styled after the button.
    b.Label->GetGameObject().AddComponent<UiTextThemeComponent>().SetVariant(UiTextVariant::Label);
    ExpectColor(b.Label->GetColor(), UiPaletteConfig::Default(UiColorToken::Text));
    EXPECT_EQ(b.Label->FontSize(), 17);
}

// Runs the same elements under both themes. Tint is the expected answer wherever the result
// depends on the palette's mask setting; the bar is the exception, since its border stays hidden
// in both.
TEST_F(UiThemeApplierTest, PanelsSlotsAndBarsShowBordersOnlyWhenTheyShould) {
    for (TestTheme* theme : {&tinted, &artwork}) {
        UiThemeResolver::Reset();
        Use(*theme);
        const bool tint = theme == &tinted;
        GameObject& panel = Ui(*canvas_, "Panel");
        auto& panelBackground = panel.AddComponent<Engine::UI::Image>();
        auto& panelBorder = Ui(panel, "Border").AddComponent<UiInnerBorderGraphic>();
        panel.AddComponent<UiPanelThemeComponent>();
        EXPECT_EQ(panelBorder.Enabled(), tint);
        ExpectColor(panelBackground.GetColor(), tint ? UiPaletteConfig::Default(UiColorToken::Panel) : Color::White());

        GameObject& slot = Ui(*canvas_, "Slot");
        slot.AddComponent<Engine::UI::Image>();
        auto& icon = Ui(slot, "Icon").AddComponent<Engine::UI::Image>();
        auto& slotComponent = slot.AddComponent<UiSlotThemeComponent>();
        // The icon is the only part handed over, and the slot starts out Disabled so that its icon
        // tint shows a difference between the themes.
        slotComponent.Bind(nullptr, &icon, nullptr, UiSlotState::Disabled);
        ExpectColor(icon.GetColor(), tint ? UiPaletteConfig::Default(UiColorToken::TextMuted) : Color::White(), "icon");
        slotComponent.SetState(UiSlotState::Normal);
        // The palette's Text is 0xF1F3EF, slightly off white. With the tinted theme, multiplying
        // by it would dull the icon, and this check would catch that.
        ExpectColor(icon.GetColor(), Color::White(), "Text tint shows the icon as it is");

        GameObject& bar = Ui(*canvas_, "Bar");
        bar.AddComponent<Engine::UI::Image>();
        auto& barBorder = Ui(bar, "Border").AddComponent<UiInnerBorderGraphic>();
        bar.AddComponent<UiProgressBarThemeComponent>();
        EXPECT_FALSE(barBorder.Enabled()) << "a track sprite hides the bar's border whatever the palette";
    }
}

// Black serves as a marker that no style here produces: if it survives a call, nothing was
// repainted. SetState skips a state already in force, whereas SetVariant repaints even when given
// the current variant, which makes it usable to restore a look.
TEST_F(UiThemeApplierTest, SetStateWithTheSameStateDoesNotRestyleButSetVariantDoes) {
    Use(tinted);
    GameObject& slot = Ui(*canvas_, "Slot");
    auto& background = slot.AddComponent<Engine::UI::Image>();
    auto& component = slot.AddComponent<UiSlotThemeComponent>();
    background.SetColor(Color::Black());
    // A new slot component is already in the Normal state, so this call changes nothing and the
    // marker stays.
    component.SetState(UiSlotState::Normal);
    ExpectColor(background.GetColor(), Color::Black());
    GameObject& panel = Ui(*canvas_, "Panel");
    auto& panelBackground = panel.AddComponent<Engine::UI::Image>();
    auto& panelComponent = panel.AddComponent<UiPanelThemeComponent>();
    panelBackground.SetColor(Color::Black());
    panelComponent.SetVariant(panelComponent.Variant());
    ExpectColor(panelBackground.GetColor(), UiPaletteConfig::Default(UiColorToken::Panel));
}

// The percentage is rounded to the nearest whole number, and an exact half goes to the even
// neighbour.
TEST_F(UiThemeApplierTest, ProgressBarsShowTheirValueWithHalvesToEven) {
    Use(tinted);
    GameObject& bar = Ui(*canvas_, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20});
    auto& track = bar.AddComponent<Engine::UI::Image>();
    auto& fill = Ui(bar, "Fill").AddComponent<Engine::UI::Image>();
    auto& label = Ui(bar, "Label").AddComponent<Engine::UI::TextLabel>();
    auto& component = bar.AddComponent<UiProgressBarThemeComponent>();
    component.Bind(&track, &fill, nullptr, &label, UiProgressBarVariant::Success);
    // 0.375 and 0.125 are exact in binary, so they give true halves: 37.5 becomes 38 and 12.5
    // becomes 12, where rounding halves up would give 13. The last two rows lie outside 0 to 1 and
    // are clamped.
    const std::pair<float, const char*> table[] = {{0.375f, "38%"}, {0.125f, "12%"}, {1.7f, "100%"}, {-1, "0%"}};
    for (const auto& [value, text] : table) {
        component.SetNormalizedValue(value);
        EXPECT_EQ(label.Text(), text);
        // The fill is sized by its right anchor, so it keeps its share when the bar is resized: at
        // 0.375 it ends at 37.5 percent of the bar's width.
        EXPECT_FLOAT_EQ(Rect(fill.GetGameObject()).AnchorMax().x, component.NormalizedValue());
    }
    component.SetNormalizedValue(1.7f);
    // The stored value is clamped too, not just the text and the fill, so callers never read back
    // more than 1.
    EXPECT_EQ(component.NormalizedValue(), 1.0f);
    ExpectColor(fill.GetColor(), UiPaletteConfig::Default(UiColorToken::Success));
}

// Tinted masks give a square 28 by 28 handle with a sprite; artwork gives an 18 by 24 handle
// without one.
TEST_F(UiThemeApplierTest, SliderHandlesFollowThePalette) {
    const struct {
        TestTheme* Theme;
        glm::vec2 Size;
        const char* Sprite;
    } table[] = {{&tinted, {28, 28}, "knob"}, {&artwork, {18, 24}, nullptr}};
    for (const auto& row : table) {
        UiThemeResolver::Reset();
        Use(*row.Theme);
        GameObject& go = Ui(*canvas_, "Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 40});
        auto& slider = go.AddComponent<Engine::UI::Slider>();
        auto& track = Ui(go, "Track", {0, 0}, {1, 1}).AddComponent<Engine::UI::Image>();
        GameObject& area = Ui(go, "Handle Area", {0, 0}, {1, 1});
        auto& handle = Ui(area, "Handle").AddComponent<Engine::UI::Image>();
        go.AddComponent<UiSliderThemeComponent>().Bind(&slider, &track, nullptr, &handle);
        EXPECT_EQ(Rect(handle.GetGameObject()).SizeDelta(), row.Size);
        // The word none stands for a missing sprite on both sides, so one comparison covers both
        // rows and no null sprite is read.
        EXPECT_EQ(handle.GetSprite() ? handle.GetSprite()->Name() : "none", row.Sprite ? row.Sprite : "none");
        EXPECT_EQ(Rect(track.GetGameObject()).Size().y, 10);
        // The track and the handle area are both inset by 14 at the sides, half the width of the
        // 28 wide knob, so a knob centred on either end stays within the slider. The narrower
        // artwork handle gets the same inset.
        EXPECT_EQ(Rect(track.GetGameObject()).OffsetMin().x, 14);
        EXPECT_EQ(Rect(area).OffsetMax(), glm::vec2(-14, 0));
    }
}

TEST_F(UiThemeApplierTest, TogglesTakeTheBoxAndCheckSprites) {
    Use(tinted);
    GameObject& go = Ui(*canvas_, "Toggle");
    auto& toggle = go.AddComponent<Engine::UI::Toggle>();
    auto& box = Ui(go, "Box").AddComponent<Engine::UI::Image>();
    auto& check = Ui(go, "Check").AddComponent<Engine::UI::Image>();
    // The toggle was given no graphics of its own, so Bind has to hand it the box and the check as
    // well as style them; the checks below cover both.
    go.AddComponent<UiToggleThemeComponent>().Bind(&toggle, &box, &check);
    EXPECT_EQ(box.GetSprite()->Name(), "box");
    EXPECT_EQ(check.GetSprite()->Name(), "tick");
    EXPECT_EQ(toggle.TargetGraphic(), &box);
    EXPECT_EQ(toggle.CheckGraphic(), &check);
    ExpectColor(check.GetColor(), UiPaletteConfig::Default(UiColorToken::Success));
    ExpectColor(toggle.Colors().PressedColor, {0.76f, 0.84f, 0.7f, 1});
}

// The row has no LayoutElement that could take the button height. That must not stop the rest of
// the target: the layout group still gets its padding, 16 at the left and right and 10 at the top
// and bottom.
TEST_F(UiThemeApplierTest, AMetricsButtonTargetWithoutALayoutElementStillSetsThePadding) {
    Use(tinted);
    GameObject& go = Ui(*canvas_, "Row");
    auto& layout = go.AddComponent<Engine::UI::HorizontalLayoutGroup>();
    go.AddComponent<UiMetricsThemeComponent>().SetTarget(UiMetricsTarget::Button);
    EXPECT_EQ(layout.Padding(), Engine::UI::RectOffset(16, 16, 10, 10));
}

// Both features return early without artwork and must leave the elements as they were. The same
// button and label are then used again once the theme has changed.
TEST_F(UiThemeApplierTest, StackCountBadgesAndAuthoredChoicesNeedArtwork) {
    Use(tinted);
    const ButtonParts choice = MakeButton();
    const Color before = choice.Background->GetColor();
    EXPECT_FALSE(UiThemeApplier::ApplyAuthoredChoice(choice.Button, true));
    ExpectColor(choice.Background->GetColor(), before);
    GameObject& slot = Ui(*canvas_, "Slot");
    auto& count = Ui(slot, "Count").AddComponent<Engine::UI::TextLabel>();
    UiThemeApplier::StyleStackCount(&count);
    // The single child is the count label itself.
    EXPECT_EQ(slot.GetTransform().Children().size(), 1u) << "no badge without artwork";

    UiThemeResolver::Reset();
    Use(artwork);
    count.SetText("3");
    UiThemeApplier::StyleStackCount(&count);
    // The second call is deliberate: it must find the badge made by the first instead of adding
    // another.
    UiThemeApplier::StyleStackCount(&count);
    ASSERT_EQ(slot.GetTransform().Children().size(), 2u) << "one badge, reused";
    // The badge must come before the count among the children, because later siblings are drawn on
    // top and the badge would otherwise cover the number.
    GameObject& badge = slot.GetTransform().Children()[0]->GetGameObject();
    EXPECT_EQ(badge.Name(), "GardenCountBadge");
    EXPECT_TRUE(badge.ActiveSelf());
    EXPECT_EQ(slot.GetTransform().Children()[1], &count.GetTransform()) << "the count draws above its badge";
    count.SetText("");
    UiThemeApplier::StyleStackCount(&count);
    // An empty count hides the badge but keeps the object, so this reference stays valid and the
    // badge can be shown again.
    EXPECT_FALSE(badge.ActiveSelf());
    // The same call that returned false under the tinted theme now applies the gold sprite and
    // hides the inner border. The result tells the caller whether it still has to style the button
    // itself.
    EXPECT_TRUE(UiThemeApplier::ApplyAuthoredChoice(choice.Button, true));
    EXPECT_FALSE(choice.Border->Enabled());
    EXPECT_EQ(choice.Background->GetSprite()->Name(), "gold");
}

} // namespace
