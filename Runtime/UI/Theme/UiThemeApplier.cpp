/*
 * Turns theme styles into settings on live UI objects. The central choice is whether a sprite is a
 * mask, coloured by palette tokens, or finished artwork, shown in its own colours; the palette's
 * TintSpriteMasks decides, and a part without a sprite takes the token colour. The styling methods
 * get their style and palette from the caller and do nothing if either is null. The layout helpers
 * and ApplyAuthoredChoice look up the current theme themselves where they need it.
 */
#include "Runtime/UI/Theme/UiThemeApplier.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Outline.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Theme/UiThemeResolver.h"

namespace Runtime::UI::Theme {

using Engine::UI::Color;
using Engine::UI::Image;

namespace {

// Multipliers for artwork, which has no tokens for its states: above 1 brightens the sprite, below
// 1 darkens it, and the disabled one also lowers the opacity to 0.82.
constexpr Color ArtworkHover{1.16f, 1.18f, 1.2f, 1};
constexpr Color ArtworkPressed{0.64f, 0.73f, 0.84f, 1};
constexpr Color ArtworkDisabled{0.48f, 0.53f, 0.58f, 0.82f};
constexpr float FadeDuration = 0.08f;

// Sliced drawing is for sprites; without one the image falls back to a simple rectangle.
void ShowSprite(Image& image, const std::shared_ptr<const Engine::UI::Sprite>& sprite) {
    image.SetSprite(sprite);
    image.SetType(sprite ? Image::Type::Sliced : Image::Type::Simple);
}

} // namespace

// False also when no theme or palette is set, so the artwork layouts stay off until a theme is
// there.
bool UiThemeApplier::UsesAuthoredArtwork() {
    const auto theme = UiThemeResolver::Current();
    return theme && theme->Palette() && !theme->Palette()->TintSpriteMasks();
}

void UiThemeApplier::ApplyButton(Engine::UI::Button* button, Image* background, Border* border,
                                 Engine::UI::TextLabel* label, const UiButtonStyle* style,
                                 const UiPaletteConfig* palette, bool interactable) {
    if (!button || !style || !palette) return;
    // Having sprites and being tinted are separate questions: a mask sprite is both, so it takes
    // token colours yet shows no separate border.
    const bool hasSprites = style->HasSprites();
    const bool tinted = !hasSprites || palette->TintSpriteMasks();
    if (background) {
        ShowSprite(*background, hasSprites ? style->NormalSprite() : nullptr);
        // The image stays white so that the button's state colours are the only tint on it.
        background->SetColor(Color::White());
        button->SetTargetGraphic(background);
    }
    button->SetTransition(Engine::UI::Selectable::Transition::ColorTint);
    Engine::UI::ColorBlock colors;
    colors.NormalColor = tinted ? palette->Get(style->NormalBackground()) : Color::White();
    colors.HighlightedColor = tinted ? palette->Get(style->HoverBackground()) : ArtworkHover;
    colors.PressedColor = tinted ? palette->Get(style->PressedBackground()) : ArtworkPressed;
    colors.SelectedColor = colors.HighlightedColor;
    colors.DisabledColor = tinted ? palette->Get(style->DisabledBackground()) : ArtworkDisabled;
    colors.ColorMultiplier = 1.0f;
    colors.FadeDuration = FadeDuration;
    button->SetColors(colors);
    // The colours and the interactable flag are set first, then the target jumps to the matching
    // colour with a zero fade, so a restyled button does not drift over from its old colour.
    button->SetInteractable(interactable);
    if (Engine::UI::Graphic* target = button->TargetGraphic())
        target->CrossFadeColor(interactable ? colors.NormalColor : colors.DisabledColor, 0.0f, true, true);

    SetBorderVisible(border, !hasSprites);
    if (!hasSprites)
        ApplyBorder(border, palette->Get(interactable ? style->NormalBorder() : style->DisabledBorder()),
                    style->BorderWidth());
    if (label) {
        // A sprite that already contains the glyph would show it twice, so the label's whole
        // object is switched off.
        label->GetGameObject().SetActive(!style->SpriteContainsGlyph());
        // The palette colour goes on first, and an interactable button with gold artwork then
        // replaces it. A disabled one keeps the disabled text colour.
        label->SetColor(palette->Get(interactable ? style->Text() : style->DisabledText()));
        // Dark brown reads on the gold artwork.
        if (!tinted && interactable && style->NormalSprite()->Name() == "gold") label->SetColor(Color::Hex(0x3D220CFF));
    }
}

void UiThemeApplier::ApplyPanel(Image* background, Border* border, const UiPanelStyle* style,
                                const UiPaletteConfig* palette) {
    if (!style || !palette) return;
    const bool tinted = !style->Sprite() || palette->TintSpriteMasks();
    if (background) {
        ShowSprite(*background, style->Sprite());
        background->SetColor(tinted ? palette->Get(style->Background()) : AuthoredPanelTint);
    }
    // Unlike on a button, a tinted mask sprite keeps its border here. Only finished artwork hides
    // it.
    SetBorderVisible(border, tinted);
    if (tinted) ApplyBorder(border, palette->Get(style->Border()), style->BorderWidth());
}

void UiThemeApplier::ApplySlot(Image* background, Image* icon, Border* border, const UiSlotStyle* style,
                               const UiPaletteConfig* palette) {
    if (!style || !palette) return;
    const bool tinted = !style->Sprite() || palette->TintSpriteMasks();
    if (background) {
        ShowSprite(*background, style->Sprite());
        background->SetColor(tinted ? palette->Get(style->Background()) : AuthoredSlotTint);
    }
    SetBorderVisible(border, tinted);
    if (tinted) ApplyBorder(border, palette->Get(style->Border()), style->BorderWidth());
    if (icon) {
        // The icon is tinted only with a mask palette. White leaves its own colours unchanged,
        // which is also what the Text token means here.
        const bool tintIcon = palette->TintSpriteMasks() && style->IconTint() != UiColorToken::Text;
        icon->SetColor(tintIcon ? palette->Get(style->IconTint()) : Color::White());
    }
}

void UiThemeApplier::ApplyProgressBar(Image* track, Image* fill, Border* border, Engine::UI::TextLabel* label,
                                      const UiProgressBarStyle* style, const UiPaletteConfig* palette) {
    if (!style || !palette) return;
    // Track and fill are judged separately, so one may be artwork while the other is a plain token
    // colour.
    const auto paint = [&](Image& image, const std::shared_ptr<const Engine::UI::Sprite>& sprite, UiColorToken token) {
        ShowSprite(image, sprite);
        image.SetColor(!sprite || palette->TintSpriteMasks() ? palette->Get(token) : Color::White());
    };
    if (track) paint(*track, style->TrackSprite(), style->Track());
    if (fill) paint(*fill, style->FillSprite(), style->Fill());
    if (label) label->SetColor(palette->Get(style->Label()));
    // The track sprite alone decides: with one the border is hidden, even when the palette tints
    // masks.
    const bool showBorder = !style->TrackSprite();
    SetBorderVisible(border, showBorder);
    if (showBorder) ApplyBorder(border, palette->Get(style->Border()), style->BorderWidth());
}

// A role without a font leaves the label's present font in place, and the remaining settings still
// apply.
void UiThemeApplier::ApplyText(Engine::UI::TextLabel* text, const UiTextStyle* style,
                               const UiTypographyConfig* typography, const UiPaletteConfig* palette) {
    if (!text || !style || !typography || !palette) return;
    // One UI material in our toolkit: the font is all a label takes.
    if (auto font = typography->GetFont(style->FontRole())) text->SetFont(font);
    text->SetFontSize(style->FontSize());
    text->SetFontStyle(style->FontStyle());
    text->SetColor(palette->Get(style->Color()));
    text->SetEnableAutoSizing(style->AutoSize());
    text->SetFontSizeMin(style->MinimumSize());
    text->SetFontSizeMax(style->MaximumSize());
    text->SetCharacterSpacing(style->CharacterSpacing());
    text->SetLineSpacing(style->LineSpacing());
}

void UiThemeApplier::ApplyBorder(Border* border, const Color& color, float width) {
    if (border) border->SetStyle(color, width);
}

void UiThemeApplier::SetBorderVisible(Border* border, bool visible) {
    if (border) border->SetEnabled(visible);
}

// Puts a badge behind a stack count in the corner of its cell. Set the label's text before
// calling, because an empty text hides the badge.
void UiThemeApplier::StyleStackCount(Engine::UI::TextLabel* label) {
    if (!label) return;
    Engine::GameObject* parent = label->GetGameObject().Parent();
    if (!parent || !UsesAuthoredArtwork()) return;
    Engine::GameObject* badge = nullptr;
    // Looks for a badge made by an earlier call, so repeated styling reuses it and does not pile
    // up new ones.
    for (Engine::Transform* child : parent->GetTransform().Children()) {
        if (child->GetGameObject().Name() == "GardenCountBadge") {
            badge = &child->GetGameObject();
            break;
        }
    }
    if (!badge) badge = &Engine::UI::UiFactory::CreateUiObject("GardenCountBadge", *parent);
    Image* image = badge->GetComponent<Image>();
    if (!image) image = &badge->AddComponent<Image>();
    auto& badgeRect = *badge->GetComponent<Engine::UI::RectTransform>();
    const glm::vec2 min{0.56f, 0.01f}, max{0.98f, 0.29f};
    // Anchors with zero offsets make the badge scale with the cell: in a 100-unit cell it spans 56
    // to 98 across and 1 to 29 up. The label gets the same rectangle below.
    badgeRect.SetAnchors(min, max);
    badgeRect.SetOffsetMin({0, 0});
    badgeRect.SetOffsetMax({0, 0});
    const auto theme = UiThemeResolver::Current();
    // The badge reuses the sprite of a normal slot.
    image->SetSprite(theme && theme->Slots() ? theme->Slots()->Get(UiSlotState::Normal).Sprite() : nullptr);
    image->SetColor(Color::White());
    image->SetType(Image::Type::Sliced);
    image->SetPixelsPerUnitMultiplier(4);
    // Neither badge nor label takes pointer hits, so they don't block the cell beneath.
    image->SetRaycastTarget(false);
    badge->SetActive(!label->Text().empty());

    auto& labelRect = *label->GetComponent<Engine::UI::RectTransform>();
    labelRect.SetAnchors(min, max);
    labelRect.SetOffsetMin({0, 0});
    labelRect.SetOffsetMax({0, 0});
    label->SetAlignment(Engine::UI::TextAlignment::Center);
    label->SetEnableAutoSizing(true);
    label->SetFontSizeMin(18);
    label->SetFontSizeMax(26);
    label->SetMargin({2, 0, 2, 0});
    label->SetEnableWordWrapping(false);
    label->SetRaycastTarget(false);
    // A new badge is added after the label, so the label has to move to the end to be drawn on
    // top.
    label->GetTransform().SetAsLastSibling();
}

void UiThemeApplier::LayoutItemIcon(Image* icon, bool reserveFooter) {
    if (!icon || !UsesAuthoredArtwork()) return;
    auto& rect = *icon->GetComponent<Engine::UI::RectTransform>();
    // The footer layout starts at 0.30, just above the count badge, which ends at 0.29. Without a
    // footer the icon has a margin of a tenth on each side.
    if (reserveFooter) rect.SetAnchors({0.11f, 0.30f}, {0.89f, 0.96f});
    else rect.SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    icon->SetPreserveAspect(true);
}

void UiThemeApplier::LayoutRarityMark(Border* mark) {
    if (!mark) return;
    auto& rect = *mark->GetComponent<Engine::UI::RectTransform>();
    rect.SetAnchors({0.22f, 0.12f}, {0.64f, 0.12f});
    rect.SetPivot({0.5f, 0.5f});
    // Both vertical anchors are at 0.12, so the offsets alone give a height of 4 units whatever
    // the cell's size. The width follows the cell: 42 units in one of 100.
    rect.SetOffsetMin({0, -2});
    rect.SetOffsetMax({0, 2});
    // Passes the mark's own colour back, so only the width changes.
    mark->SetStyle(mark->GetColor(), 2);
}

// Styles a choice button with artwork, Primary when selected and Secondary otherwise. False means
// nothing was touched and the caller has to style the button itself.
bool UiThemeApplier::ApplyAuthoredChoice(Engine::UI::Button* button, bool selected) {
    const auto theme = UiThemeResolver::Current();
    if (!button || !theme || !theme->Buttons() || !theme->Palette() || theme->Palette()->TintSpriteMasks())
        return false;
    // A missing target or one that is not an Image gives null, and ApplyButton then skips the
    // background.
    auto* background = dynamic_cast<Image*>(button->TargetGraphic());
    auto* label = button->GetComponentInChildren<Engine::UI::TextLabel>(true);
    // The border is passed as null and switched off below, so it stays hidden even if the style
    // has no sprites. The interactable state is handed back unchanged.
    ApplyButton(button, background, nullptr, label,
                &theme->Buttons()->Get(selected ? UiButtonVariant::Primary : UiButtonVariant::Secondary),
                theme->Palette().get(), button->Interactable());
    if (auto* border = button->GetComponentInChildren<Border>(true)) border->SetEnabled(false);
    if (auto* outline = button->GetComponent<Engine::UI::Outline>()) outline->SetEnabled(false);
    return true;
}

} // namespace Runtime::UI::Theme
