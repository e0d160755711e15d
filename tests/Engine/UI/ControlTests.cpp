/*
 * Drives buttons, sliders, toggles and scroll views with hand-made pointer samples and checks
 * their values, tints and change events. The fixture detaches the event system's input source, and
 * Press, Move and Release feed it samples directly. The samples of one gesture must share a
 * pointer id, since a move continues a press only for the same pointer. Controls are built and
 * laid out before the pointer is used, because positions are given in canvas pixels. Fades are
 * mostly turned off so that a tint can be read right after the event that changes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/ScrollRect.h"
#include "Engine/UI/Controls/Scrollbar.h"
#include "Engine/UI/Controls/Slider.h"
#include "Engine/UI/Controls/Toggle.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/RectMask2D.h"
#include "UiFixture.h"

namespace {

using Engine::GameObject;
using Engine::UI::Button;
using Engine::UI::Color;
using Engine::UI::ColorBlock;
using Engine::UI::EventSystem;
using Engine::UI::Image;
using Engine::UI::PointerSample;
using Engine::UI::Selectable;

constexpr float Near = 1e-3f;

// Compares alpha as well as the colour channels. Values above one are compared as they stand,
// which the multiplier tests need.
void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

class UiControlTest : public UiTesting::UiFixture {
protected:
    // The base set-up has to come first: the event system and the canvas are created in the scene
    // it provides.
    void SetUp() override {
        UiFixture::SetUp();
        events = Engine::UI::UiFactory::CreateEventSystem(*scene).GetComponent<EventSystem>();
        // Without a source, the samples sent by the helpers below are the pointer input the
        // controls react to.
        events->SetInputSource(nullptr);
        canvas = &Canvas();
        UpdateCanvases();
    }
    // Both anchors sit at the parent's bottom-left corner, so centre is measured from there. The
    // image gives the box a graphic, which the button tests use as the tint target.
    GameObject& Box(GameObject& parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
        auto& go = Ui(parent, name, {0, 0}, {0, 0}, centre, size);
        go.AddComponent<Image>();
        return go;
    }
    // The two flags mark the start and the end of a press. A move sets neither: it is a hover, or
    // a drag if the same id was pressed before.
    void Press(int id, glm::vec2 at) { events->ProcessPointer({id, at, true, false}); }
    void Move(int id, glm::vec2 at) { events->ProcessPointer({id, at, false, false}); }
    void Release(int id, glm::vec2 at) { events->ProcessPointer({id, at, false, true}); }

    // Borrowed from the scene, which owns the objects; valid once SetUp has run.
    EventSystem* events = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(UiControlTest, ATappedButtonShowsPressedWhileTheFingerIsDownAndIsNotLeftLit) {
    auto& go = Box(*canvas, "Tap", {300, 300}, {200, 60});
    auto& image = *go.GetComponent<Image>();
    auto& button = go.AddComponent<Button>();
    button.SetTargetGraphic(&image);
    ColorBlock colors;
    colors.PressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.SelectedColor = {1.2f, 1.2f, 1.2f, 1};
    // With no fade the tint changes at once, so it can be checked without stepping a frame.
    colors.FadeDuration = 0.0f;
    button.SetColors(colors);
    UpdateCanvases();
    Press(0, {300, 300});
    ExpectColor(image.TintColor(), colors.PressedColor);
    Release(0, {300, 300});
    EXPECT_NE(button.CurrentSelectionState(), Selectable::SelectionState::Selected);
    // The released button must not keep the Selected tint, which would leave it lit after a tap.
    EXPECT_NE(image.TintColor(), colors.SelectedColor);
}

TEST_F(UiControlTest, ButtonTintFollowsItsStatesWithMultipliersAboveOne) {
    auto& go = Box(*canvas, "Buy", {300, 300}, {200, 60});
    auto& image = *go.GetComponent<Image>();
    auto& button = go.AddComponent<Button>();
    button.SetTargetGraphic(&image);
    ColorBlock colors;
    colors.NormalColor = Color::White();
    colors.HighlightedColor = {1.16f, 1.18f, 1.2f, 1};
    colors.PressedColor = {0.64f, 0.73f, 0.84f, 1};
    colors.SelectedColor = {1.1f, 1.1f, 1.1f, 1};
    colors.DisabledColor = {0.48f, 0.53f, 0.58f, 0.82f};
    colors.ColorMultiplier = 1.0f;
    colors.FadeDuration = 0.0f;
    button.SetColors(colors);
    UpdateCanvases();

    ExpectColor(image.TintColor(), Color::White());
    // Pointer -1 has not been pressed, so this is a plain hover.
    Move(-1, {300, 300});
    EXPECT_EQ(button.CurrentSelectionState(), Selectable::SelectionState::Highlighted);
    ExpectColor(image.TintColor(), colors.HighlightedColor);
    Press(-1, {300, 300});
    ExpectColor(image.TintColor(), colors.PressedColor);
    Release(-1, {300, 300});
    // A press selects the button but leaves no Selected tint: it shows hover again.
    EXPECT_TRUE(button.HasSelection());
    EXPECT_EQ(button.CurrentSelectionState(), Selectable::SelectionState::Highlighted);
    ExpectColor(image.TintColor(), colors.HighlightedColor);
    // Selected from code, it shows the Selected tint.
    button.Select();
    EXPECT_EQ(button.CurrentSelectionState(), Selectable::SelectionState::Selected);
    ExpectColor(image.TintColor(), colors.SelectedColor);
    // Pressing away from the button takes both the hover and the selection from it, so the tint
    // returns to normal.
    Press(-1, {900, 900});
    Release(-1, {900, 900});
    ExpectColor(image.TintColor(), Color::White());
    button.SetInteractable(false);
    ExpectColor(image.TintColor(), colors.DisabledColor);

    // Fades take fadeDuration of real time, scaled by the multiplier.
    colors.FadeDuration = 0.1f;
    colors.ColorMultiplier = 2.0f;
    button.SetColors(colors);
    button.SetInteractable(true);
    host.Step(0.05f);
    // Halfway through the 0.1 s fade, red must lie between the doubled disabled value, 2 x 0.48 =
    // 0.96, and just short of the normal target, 2.
    EXPECT_GT(image.TintColor().r, 0.96f);
    EXPECT_LT(image.TintColor().r, 1.96f);
    // 0.05 + 0.06 = 0.11 s is past the end of the fade. The target is white times 2, alpha
    // included.
    host.Step(0.06f);
    ExpectColor(image.TintColor(), {2, 2, 2, 2});
}

TEST_F(UiControlTest, SelectableRegistryListsTheEnabledControls) {
    auto& first = Box(*canvas, "First", {100, 100}, {50, 50});
    first.AddComponent<Button>();
    auto& second = Box(*canvas, "Second", {200, 100}, {50, 50});
    second.AddComponent<Engine::UI::Toggle>();
    // Reads the registry afresh on each call, so the checks see its current members and their
    // order.
    auto names = [] {
        std::vector<std::string> result;
        for (Selectable* s : Selectable::AllSelectables()) result.push_back(s->GetGameObject().Name());
        return result;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"First", "Second"}));
    // The registry changes at once, with no frame in between, both here and when the second object
    // is destroyed.
    first.SetActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Second"}));
    Engine::Destroy(second);
    EXPECT_TRUE(names().empty());
}

// Non-owning pointers to the slider and to the two rects whose anchors follow its value.
struct SliderParts {
    Engine::UI::Slider* Slider;
    Engine::UI::RectTransform* Fill;
    Engine::UI::RectTransform* Handle;
};

// Builds a 200 x 20 slider centred on the given point. Fill and handle each sit in an area
// stretched over the root, so an anchor of 0.75 inside that area means three quarters of the
// track.
SliderParts MakeSlider(UiTesting::UiFixture& fixture, GameObject& canvas, glm::vec2 centre) {
    auto& root = Engine::UI::UiFactory::CreateUiObject("Slider", canvas);
    auto& rootRect = *root.GetComponent<Engine::UI::RectTransform>();
    rootRect.SetAnchors({0, 0}, {0, 0});
    rootRect.SetSizeDelta({200, 20});
    rootRect.SetAnchoredPosition(centre);
    // Alpha 0 makes the track invisible, while its image still covers the full 200 x 20.
    root.AddComponent<Image>().SetColor({0, 0, 0, 0});
    auto& fillArea = Engine::UI::UiFactory::CreateUiObject("Fill Area", root);
    fillArea.GetComponent<Engine::UI::RectTransform>()->Stretch();
    auto& fill = Engine::UI::UiFactory::CreateUiObject("Fill", fillArea);
    fill.AddComponent<Image>();
    // With no extra size, the fill is exactly as wide as its anchors span, so AnchorMax alone
    // tells how full it is.
    fill.GetComponent<Engine::UI::RectTransform>()->SetSizeDelta({0, 0});
    auto& handleArea = Engine::UI::UiFactory::CreateUiObject("Handle Slide Area", root);
    handleArea.GetComponent<Engine::UI::RectTransform>()->Stretch();
    auto& handle = Engine::UI::UiFactory::CreateUiObject("Handle", handleArea);
    handle.AddComponent<Image>();
    // The handle adds 10 pixels of width to its anchors and takes its height from the area.
    handle.GetComponent<Engine::UI::RectTransform>()->SetSizeDelta({10, 0});
    auto& slider = root.AddComponent<Engine::UI::Slider>();
    slider.SetFillRect(fill.GetComponent<Engine::UI::RectTransform>());
    slider.SetHandleRect(handle.GetComponent<Engine::UI::RectTransform>());
    (void)fixture;
    return {&slider, fill.GetComponent<Engine::UI::RectTransform>(), handle.GetComponent<Engine::UI::RectTransform>()};
}

TEST_F(UiControlTest, SliderFollowsPressAndDragAndCanBeSetQuietly) {
    const SliderParts parts = MakeSlider(*this, *canvas, {400, 300});
    Engine::UI::Slider& slider = *parts.Slider;
    std::vector<float> changes;
    const auto valueChangedSubscription = slider.OnValueChanged().Add([&](float v) { changes.push_back(v); });
    UpdateCanvases();

    // The slider spans x 300..500: a press at 450 is three quarters along.
    Press(5, {450, 300});
    EXPECT_NEAR(slider.Value(), 0.75f, Near);
    EXPECT_NEAR(parts.Fill->AnchorMax().x, 0.75f, Near);
    EXPECT_NEAR(parts.Handle->AnchorMin().x, 0.75f, Near);
    // (340 - 300) / 200 = 0.2. The height of 310 plays no part in a horizontal slider.
    Move(5, {340, 310});
    EXPECT_NEAR(slider.Value(), 0.2f, Near);
    // This point is well outside the slider, but the drag goes on and the value stops at the
    // minimum.
    Move(5, {100, 310});
    EXPECT_NEAR(slider.Value(), 0.0f, Near) << "clamped at the start";
    Release(5, {100, 310});
    // One change each for 0.75, 0.2 and 0; the release adds none.
    EXPECT_EQ(changes.size(), 3u);

    slider.SetValueWithoutNotify(0.6f);
    // The count stays at three although the fill moves, so the quiet setter skips the listeners
    // but not the visuals.
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_NEAR(parts.Fill->AnchorMax().x, 0.6f, Near);

    slider.SetMinValue(0.25f);
    slider.SetMaxValue(3.0f);
    // Above the new range of 0.25 to 3, so it is clamped to 3.
    slider.SetValue(10.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 3.0f);
    slider.SetWholeNumbers(true);
    // Rounded to the nearest whole number; cutting off the fraction would give 1.
    slider.SetValue(1.6f);
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);

    slider.SetInteractable(false);
    // Near the left end, where an interactive slider would drop towards its minimum. The value
    // must stay at 2.
    Press(5, {310, 300});
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
}

TEST_F(UiControlTest, ToggleFlipsOnClickAndItsCheckFades) {
    auto& root = Box(*canvas, "Mute", {300, 300}, {40, 40});
    auto& check = Ui(root, "Checkmark");
    auto& mark = check.AddComponent<Image>();
    auto& toggle = root.AddComponent<Engine::UI::Toggle>();
    toggle.SetCheckGraphic(&mark);
    // Without a transition the check mark shows or hides at once, so its alpha can be read
    // straight after the click.
    toggle.SetToggleTransition(Engine::UI::Toggle::ToggleTransition::None);
    std::vector<bool> changes;
    const auto valueChangedSubscription = toggle.OnValueChanged().Add([&](bool on) { changes.push_back(on); });
    UpdateCanvases();
    EXPECT_FLOAT_EQ(mark.TintColor().a, 0.0f);
    Press(0, {300, 300});
    Release(0, {300, 300});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_FLOAT_EQ(mark.TintColor().a, 1.0f);
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FLOAT_EQ(mark.TintColor().a, 0.0f);
    // Only the click is reported; switching off quietly hid the mark but called no listener.
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

TEST_F(UiControlTest, ScrollViewMovesContentInItsViewportAndKeepsTheScrollbarInStep) {
    // A 200 x 200 viewport over a 600-high list; the scrollbar sits to its right.
    auto& view = Box(*canvas, "ScrollView", {500, 500}, {200, 200});
    auto& viewport = Ui(view, "Viewport", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    viewport.AddComponent<Engine::UI::RectMask2D>();
    // Anchored and pivoted at the viewport's top edge, so its anchored y is the distance scrolled:
    // 0 at the top, 600 - 200 = 400 at the bottom.
    auto& content = Ui(viewport, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 600}, {0.5f, 1});
    // Rows are 100 apart and 90 high, with centres at -50, -150 and so on down to -550, measured
    // from the top of the content.
    for (int i = 0; i < 6; ++i) Box(content, "Row " + std::to_string(i), {100, -50 - 100.0f * i}, {200, 90});
    for (auto* row : content.GetComponentsInChildren<Image>()) {
        auto* rect = row->GetGameObject().GetComponent<Engine::UI::RectTransform>();
        // Box anchors to the bottom-left, but the row positions count down from the top, so the
        // anchors are moved to the top-left corner.
        rect->SetAnchors({0, 1}, {0, 1});
    }
    auto& barObject = Box(*canvas, "Scrollbar", {610, 500}, {20, 200});
    auto& handleArea = Ui(barObject, "Sliding Area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& handle = Box(handleArea, "Handle", {0, 0}, {0, 0});
    auto& bar = barObject.AddComponent<Engine::UI::Scrollbar>();
    // Puts value 1 at the top, the same way round as VerticalNormalizedPosition.
    bar.SetDirection(Engine::UI::Scrollbar::Direction::BottomToTop);
    bar.SetHandleRect(handle.GetComponent<Engine::UI::RectTransform>());
    auto& scroll = view.AddComponent<Engine::UI::ScrollRect>();
    scroll.SetContent(&Rect(content));
    scroll.SetViewport(&Rect(viewport));
    scroll.SetHorizontal(false);
    scroll.SetMovementType(Engine::UI::ScrollRect::MovementType::Clamped);
    // With inertia the content could drift on after the release, and the exact positions checked
    // below would not hold.
    scroll.SetInertia(false);
    scroll.SetVerticalScrollbar(&bar);
    std::vector<glm::vec2> changes;
    const auto valueChangedSubscription = scroll.OnValueChanged().Add([&](glm::vec2 v) { changes.push_back(v); });
    Frame();
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, Near) << "starts at the top";
    // The handle's size is the visible share of the content, 200 of 600.
    EXPECT_NEAR(bar.Size(), 200.0f / 600.0f, Near);
    EXPECT_NEAR(bar.Value(), 1.0f, Near);

    // Dragging up by 200 pixels after the drag starts shows the middle of the list (the
    // drag starts once the finger is 10 pixels from where it pressed).
    Press(0, {500, 450});
    Move(0, {500, 460});
    Move(0, {500, 660});
    Release(0, {500, 660});
    Frame();
    // Only the movement after the drag has started counts: 660 - 460 = 200. Of the 400 that can be
    // scrolled this is half, so the normalized position is 1 - 200 / 400 = 0.5.
    EXPECT_NEAR(Rect(content).AnchoredPosition().y, 200.0f, Near);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.5f, Near);
    EXPECT_NEAR(bar.Value(), 0.5f, Near);
    EXPECT_FALSE(changes.empty());

    // Clamped: a drag past the end stops at the bottom.
    Press(0, {500, 450});
    Move(0, {500, 460});
    // Asks for 1450 - 460 = 990 more pixels, though only 200 are left before the bottom.
    Move(0, {500, 1450});
    Release(0, {500, 1450});
    Frame();
    EXPECT_NEAR(Rect(content).AnchoredPosition().y, 400.0f, Near);

    // The scrollbar drives the content too.
    bar.SetValue(1.0f);
    EXPECT_NEAR(Rect(content).AnchoredPosition().y, 0.0f, Near);
    // The last row is clipped away while scrolled to the top.
    UpdateCanvases();
    auto* last = content.GetTransform().Find("Row 5")->GetGameObject().GetComponent<Image>();
    // Row 5 lies 505 to 595 below the top of the content, far outside the 200 visible, so the mask
    // leaves it without vertices.
    EXPECT_TRUE(last->Cache().Vertices.empty());
}

} // namespace
