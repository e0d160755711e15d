/*
 * Builds the HUD's touch input layer and the desktop aim mark from plain UI objects, then gives
 * their runtime components pointers to one another. TouchBuilder supplies tinted images and the
 * round movement buttons. BuildGameplayTouchControls lays out the look area, movement area,
 * joystick and buttons under one root, puts the centre reticle with its action button under a
 * second, and ends with BuildDesktopAim for the third. These roots take places 0, 1 and 2 among
 * the HUD's children, which works only in that order. A touch menu in the HUD's safe area must
 * exist before the call to be shown and hidden with the rest.
 */
#include "Content/Scenes/GameplayTouchControls.h"
#include "Content/Scenes/UiLayout.h"

#include <memory>
#include <string>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Engine/UI/CanvasGroup.h"
#include "Runtime/UI/Mobile/MobileControlsVisibility.h"
#include "Runtime/UI/Mobile/MobileInteractionPrompt.h"
#include "Runtime/UI/Mobile/MobileJoystick.h"
#include "Runtime/UI/Mobile/MobileLookArea.h"
#include "Runtime/UI/Mobile/MobileMovementArea.h"
#include "Runtime/UI/Mobile/MobileMovementButton.h"
#include "Runtime/UI/Mobile/MobileReticleGraphic.h"
#include "Runtime/UI/Mobile/MovementIconGraphic.h"
#include "Runtime/UI/Mobile/WorldTapPassThroughArea.h"
#include "Runtime/UI/Panels/DesktopAimPoint.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"
#include "Runtime/UI/Windows/HudSafeArea.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::UI::Color;
using Engine::UI::RectTransform;
namespace Mobile = Runtime::UI::Mobile;

// Tinted per use for the joystick, its knob, the two movement buttons and the desktop mark.
constexpr const char* RoundSprite = "UiArt/SliderHandle";
// Each use also sets the image type to Sliced, so the corners keep their shape on the 24 by 34
// mouse glyph as well as on the 340 by 68 action button.
constexpr const char* ButtonSprite = "UiArt/ButtonMask";

using UiLayout::Rect;
using UiLayout::Child;
using UiLayout::At;
using UiLayout::Span;
using UiLayout::Stretch;

class TouchBuilder {
public:
    explicit TouchBuilder(const Engine::UI::SpriteRegistry* sprites) : sprites_(sprites) {}

    Engine::UI::Image& Disc(GameObject& go, Color color, bool raycast) { return Painted(go, RoundSprite, color, raycast); }

    // With a null registry, or a name it does not hold, the image goes without a sprite but still
    // gets its colour and raycast flag, so presses do not depend on the art. Decoration passes
    // false for raycast, or it would catch presses meant for what lies beneath.
    Engine::UI::Image& Painted(GameObject& go, const char* spriteName, Color color, bool raycast) {
        auto& image = go.AddComponent<Engine::UI::Image>();
        if (sprites_ != nullptr) {
            if (auto sprite = sprites_->Find(spriteName)) image.SetSprite(std::move(sprite));
        }
        image.SetColor(color);
        image.SetRaycastTarget(raycast);
        return image;
    }

    // An invisible surface that still takes presses.
    static void TouchSurface(GameObject& go) {
        auto& image = go.AddComponent<Engine::UI::Image>();
        image.SetColor({1, 1, 1, 0});
        image.SetRaycastTarget(true);
    }

    // The offset runs from the parent's lower right corner, so a negative x moves the button
    // inwards. One flag chooses jump or run and goes to both the button and its icon; set on only
    // one of them, the picture would not match the action.
    void MovementButton(GameObject& parent, const std::string& name, bool jump, glm::vec2 offset) {
        GameObject& button = At(Child(parent, name), {1, 0}, offset, {128, 128});
        Disc(button, {0.08f, 0.16f, 0.1f, 0.55f}, true);
        button.AddComponent<Mobile::MobileMovementButton>().IsJump = jump;
        GameObject& icon = At(Child(button, "Icon"), {0.5f, 0.5f}, {0, 0}, {76, 76});
        auto& graphic = icon.AddComponent<Mobile::MovementIconGraphic>();
        graphic.IsJump = jump;
        graphic.SetColor({1.0f, 0.96f, 0.86f, 0.95f});
    }

private:
    const Engine::UI::SpriteRegistry* sprites_;
};

// The desktop aim: a dot at the centre and, below it, the key and what it does there.
void BuildDesktopAim(TouchBuilder& builder, GameObject& hud) {
    GameObject& aim = Span(Child(hud, "Desktop Aim"), {0, 0}, {1, 1});
    // Counts on the touch root being at 0 and the touch aim at 1 already; the HUD's other panels
    // then follow from 3 on and draw over this.
    aim.GetTransform().SetSiblingIndex(2);
    GameObject& mark = At(Child(aim, "Mark"), {0.5f, 0.5f}, {0, 0}, {14, 14});
    builder.Disc(mark, {0.06f, 0.09f, 0.06f, 0.85f}, false);
    // A light dot of 8 on a dark disc of 14 leaves a rim of 3 all round, so the mark reads against
    // bright and dark ground alike.
    builder.Disc(At(Child(mark, "Dot"), {0.5f, 0.5f}, {0, 0}, {8, 8}), {1.0f, 0.95f, 0.82f, 1.0f}, false);

    GameObject& prompt = At(Child(aim, "Prompt"), {0.5f, 0.5f}, {0, -58}, {360, 46});
    builder.Painted(prompt, ButtonSprite, {0.06f, 0.1f, 0.07f, 0.72f}, false).SetType(Engine::UI::Image::Type::Sliced);
    const Color cap{0.97f, 0.93f, 0.82f, 1.0f};
    const Color ink{0.1f, 0.12f, 0.09f, 1.0f};

    // Key and mouse glyph sit at the same spot on the prompt's left end, so they are alternatives
    // and would overlap if shown together. Both are handed to DesktopAimPoint below.
    GameObject& key = At(Child(prompt, "Key"), {0, 0.5f}, {26, 0}, {32, 32});
    builder.Painted(key, ButtonSprite, cap, false).SetType(Engine::UI::Image::Type::Sliced);
    auto& letter = Span(Child(key, "Letter"), {0, 0}, {1, 1}).AddComponent<Engine::UI::TextLabel>();
    letter.SetText(Runtime::UI::Panels::DesktopAimPoint::ActivationKey);
    letter.SetFontSize(20.0f);
    letter.SetColor(ink);
    letter.SetAlignment(Engine::UI::TextAlignment::Center);
    letter.SetRaycastTarget(false);

    // A mouse seen from above, its left button lit.
    GameObject& mouse = At(Child(prompt, "Mouse"), {0, 0.5f}, {26, 0}, {24, 34});
    builder.Painted(mouse, ButtonSprite, cap, false).SetType(Engine::UI::Image::Type::Sliced);
    GameObject& left = Child(mouse, "Left Button");
    // These are fractions of the mouse body: 0.1 to 0.47 of its width of 24 is about 9 units, left
    // of the middle and above the seam at half height.
    Span(left, {0.1f, 0.55f}, {0.47f, 0.92f});
    builder.Painted(left, ButtonSprite, {0.95f, 0.68f, 0.12f, 1.0f}, false).SetType(Engine::UI::Image::Type::Sliced);
    GameObject& seam = Child(mouse, "Seam");
    Span(seam, {0.05f, 0.5f}, {0.95f, 0.53f});
    seam.AddComponent<Engine::UI::Image>().SetColor(ink);
    seam.GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);

    GameObject& labelObject = Span(Child(prompt, "Label"), {0, 0}, {1, 1});
    // Leaves 52 units on the left for the glyph and 12 on the right, so of the prompt's 360 the
    // text gets 296.
    Rect(labelObject).SetOffsetMin({52, 0});
    Rect(labelObject).SetOffsetMax({-12, 0});
    auto& label = labelObject.AddComponent<Engine::UI::TextLabel>();
    label.SetAlignment(Engine::UI::TextAlignment::Left);
    label.SetRaycastTarget(false);
    labelObject.AddComponent<Runtime::UI::Theme::UiTextThemeComponent>().Bind(&label,
                                                                              Runtime::UI::Theme::UiTextVariant::Body);
    prompt.SetActive(false);

    // Sits on the parent rather than on the prompt, so it stays active while the prompt is
    // switched off.
    auto& point = aim.AddComponent<Runtime::UI::Panels::DesktopAimPoint>();
    point.mark = &mark;
    point.prompt = &prompt;
    point.mouseGlyph = &mouse;
    point.keyGlyph = &key;
    point.actionLabel = &label;
}

} // namespace

void BuildGameplayTouchControls(GameObject& hud, const Engine::UI::SpriteRegistry* sprites) {
    TouchBuilder builder(sprites);
    GameObject& root = Span(Child(hud, "Touch Controls"), {0, 0}, {1, 1});
    // Behind the other HUD panels, so they keep their presses over the look area.
    root.GetTransform().SetAsFirstSibling();
    root.AddComponent<Runtime::UI::Windows::HudSafeArea>();

    // Dragging to look starts anywhere on the right half; a tap there still reaches the world.
    GameObject& look = Span(Child(root, "Look Area"), {0.5f, 0}, {1, 1});
    TouchBuilder::TouchSurface(look);
    look.AddComponent<Mobile::MobileLookArea>();
    look.AddComponent<Mobile::WorldTapPassThroughArea>();

    // Made before the joystick, so the stick's disc lies over this surface and not under it.
    GameObject& moveArea = Span(Child(root, "Movement Area"), {0, 0}, {0.5f, 0.5f});
    TouchBuilder::TouchSurface(moveArea);
    auto& area = moveArea.AddComponent<Mobile::MobileMovementArea>();

    GameObject& stick = At(Child(root, "Joystick"), {0, 0}, {190, 190}, {220, 220});
    builder.Disc(stick, {0.08f, 0.16f, 0.1f, 0.45f}, true);
    GameObject& knob = At(Child(stick, "Knob"), {0.5f, 0.5f}, {0, 0}, {96, 96});
    builder.Disc(knob, {1.0f, 0.93f, 0.75f, 0.85f}, false);
    auto& joystick = stick.AddComponent<Mobile::MobileJoystick>();
    // The joystick and the movement area point at each other, so replacing either one means
    // resetting both links. The radius of 80 stays within the disc's half width of 110.
    joystick.handle = &Rect(knob);
    joystick.radius = 80.0f;
    joystick.movementArea = &Rect(moveArea);
    area.joystick = &joystick;

    builder.MovementButton(root, "Jump Button", true, {-130, 150});
    // The two buttons are 150 apart in x and 128 wide, which leaves a gap of 22 between them.
    builder.MovementButton(root, "Run Button", false, {-280, 100});

    // The aim is the screen's centre, wherever the safe area lies, so the reticle and its
    // button sit on the whole HUD rather than in the safe area.
    GameObject& aim = Span(Child(hud, "Touch Aim"), {0, 0}, {1, 1});
    aim.GetTransform().SetSiblingIndex(1);
    GameObject& reticle = At(Child(aim, "Reticle"), {0.5f, 0.5f}, {0, 0}, {40, 40});
    reticle.AddComponent<Mobile::MobileReticleGraphic>();

    GameObject& action = At(Child(aim, "Action Button"), {0.5f, 0.5f}, {0, -92}, {340, 68});
    auto& face = builder.Painted(action, ButtonSprite, {0.08f, 0.16f, 0.1f, 0.78f}, true);
    face.SetType(Engine::UI::Image::Type::Sliced);
    auto& button = action.AddComponent<Engine::UI::Button>();
    GameObject& labelObject = Span(Child(action, "Label"), {0, 0}, {1, 1});
    auto& label = labelObject.AddComponent<Engine::UI::TextLabel>();
    label.SetAlignment(Engine::UI::TextAlignment::Center);
    // A press on the text must land on the button's face behind it.
    label.SetRaycastTarget(false);
    labelObject.AddComponent<Runtime::UI::Theme::UiTextThemeComponent>().Bind(&label,
                                                                              Runtime::UI::Theme::UiTextVariant::Body);
    // The theme's primary button: its label colour is chosen to read on its face.
    action.AddComponent<Runtime::UI::Theme::UiButtonThemeComponent>().Bind(&button, &face, nullptr, &label,
                                                                           Runtime::UI::Theme::UiButtonVariant::Primary);
    // The prompt translates the label itself.
    action.SetActive(false);

    auto& prompt = aim.AddComponent<Mobile::MobileInteractionPrompt>();
    prompt.actionButton = &button;
    prompt.actionLabel = &label;
    prompt.reticle = &reticle;

    // Out of sight while the letter is read; windows close the HUD, and these with it.
    auto& visibility = root.AddComponent<Mobile::MobileControlsVisibility>();
    visibility.groups.emplace_back(&root.AddComponent<Engine::UI::CanvasGroup>());
    visibility.groups.emplace_back(&aim.AddComponent<Engine::UI::CanvasGroup>());
    // The menu is optional here. Its existing canvas group is reused, so the object does not end
    // up with two of them. The desktop aim built below is not among these groups.
    if (Engine::Transform* menu = hud.GetTransform().Find("Safe Area/Touch Menu")) {
        auto* group = menu->GetGameObject().GetComponent<Engine::UI::CanvasGroup>();
        visibility.groups.emplace_back(group ? group : &menu->GetGameObject().AddComponent<Engine::UI::CanvasGroup>());
    }

    // Comes last because its sibling place of 2 assumes that the two touch roots already hold 0
    // and 1.
    BuildDesktopAim(builder, hud);
}

} // namespace Content
