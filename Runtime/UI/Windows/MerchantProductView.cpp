/*
 * Draws one merchant card, either as a tradable product or as a read-only order line. Both binding
 * methods initialize the card on first use, fill its icon and texts, apply the matching layout and
 * finish with the visual state. The last layout is remembered and not applied twice in a row,
 * until OnEnable forgets it. A click reaches the owner through the callback stored by Bind;
 * BindOrder and Clear drop that callback together with the product.
 */
#include "Runtime/UI/Windows/MerchantProductView.h"

#include <algorithm>
#include <cstdlib>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Shop/MerchantProductConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Outline.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/Text/Utf8.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Theme/UiThemeConfig.h"
#include "Runtime/UI/Theme/UiThemeResolver.h"

namespace Runtime::UI::Windows {

namespace {

using Engine::UI::Color;
using Engine::UI::TextAlignment;
using Engine::UI::TextLabel;
using Theme::FlatNavyUiTheme;

// Non-breaking spaces (U+00A0, U+202F) count as well, so a product name joined by one can still be
// cut there.
bool IsWhiteSpace(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Works on code points, not UTF-8 bytes, so an index is a whole character. Text made of white
// space alone moves begin up to end and gives an empty string.
std::u32string Trim(std::u32string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsWhiteSpace(text[begin])) ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1])) --end;
    return std::u32string(text.substr(begin, end - begin));
}

// Stretches an element over a fraction of its parent: with both offsets at zero the edges sit
// exactly on the anchors. From (0.05, 0.15) to (0.95, 0.45) covers 90% of the width and 30% of the
// height. A null element, or one without a RectTransform, is left alone.
void Anchor(Engine::Component* element, glm::vec2 min, glm::vec2 max) {
    if (element == nullptr) return;
    auto* rect = element->GetComponent<Engine::UI::RectTransform>();
    if (rect == nullptr) return;
    rect->SetAnchors(min, max);
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

void AutoSize(TextLabel& label, float min, float max) {
    label.SetEnableAutoSizing(true);
    label.SetFontSizeMin(min);
    label.SetFontSizeMax(max);
}

} // namespace

void MerchantProductView::Initialize() {
    // Bind, BindOrder and the window all call this, so a repeated call must not subscribe to the
    // button again.
    if (initialized_) return;
    // Checked before anything is changed: a card that throws here stays uninitialized and throws
    // again on the next bind. The coin and stock references are not required, hence the null tests
    // on them elsewhere.
    if (Button == nullptr || Icon == nullptr || NameText == nullptr || FooterText == nullptr) {
        throw Engine::InvalidOperationError("MerchantProductView '" + GetGameObject().Name() +
                                            "' has incomplete UI references.");
    }
    click_ = Button->OnClick().Add([this] { OnClicked(); });
    canvasGroup_ = GetComponent<Engine::UI::CanvasGroup>();
    if (canvasGroup_ == nullptr) canvasGroup_ = &GetGameObject().AddComponent<Engine::UI::CanvasGroup>();
    outline_ = GetComponent<Engine::UI::Outline>();
    if (outline_ == nullptr) outline_ = &GetGameObject().AddComponent<Engine::UI::Outline>();
    // The cast gives null when the button's target graphic is not an Image, and the card's own
    // Image is tried next. Both may be missing; ApplyVisualState allows for a null background.
    background_ = dynamic_cast<Engine::UI::Image*>(Button->TargetGraphic());
    if (background_ == nullptr) background_ = GetComponent<Engine::UI::Image>();
    initialized_ = true;
}

// Forgetting the layout defeats the early return in the two layout methods, so the next bind
// applies every anchor and font setting again.
void MerchantProductView::OnEnable() { layout_ = Layout::None; }

void MerchantProductView::OnDestroy() { click_.Reset(); }

void MerchantProductView::ShowIcon(const Config::Inventory::Item::InventoryItemConfig* item) {
    Icon->SetSprite(item != nullptr ? item->Icon : nullptr);
    // A null item, or an item without an icon, leaves the image disabled instead of showing the
    // previous product.
    Icon->SetEnabled(Icon->GetSprite() != nullptr);
}

// A fresh bind starts unselected, so the owner has to mark the selection afterwards. With
// interactable false the card still shows its price and stock, but it is dimmed and cannot be
// clicked. A null product gives an empty name and no icon.
void MerchantProductView::Bind(const Config::Shop::MerchantProductConfig* value, int amount, int price,
                               bool interactable, SelectedCallback onSelected) {
    Initialize();
    // Activation comes before the layout call below: if it triggers OnEnable, the remembered
    // layout is reset first and then applied in full.
    GetGameObject().SetActive(true);
    product_ = value;
    selected_ = std::move(onSelected);
    const Config::Inventory::Item::InventoryItemConfig* item = value != nullptr ? value->ItemPtr() : nullptr;
    ShowIcon(item);
    NameText->SetText(FormatProductName(item != nullptr ? item->RuntimeDisplayName() : std::string()));
    FooterText->SetText(std::to_string(price));
    FooterText->SetColor(FlatNavyUiTheme::Warning());
    if (CoinIcon != nullptr) CoinIcon->SetEnabled(CoinIcon->GetSprite() != nullptr);
    if (StockText != nullptr) {
        StockText->SetText(Localization::TextFormat::Of("{0} шт.", amount));
        StockText->GetGameObject().SetActive(true);
    }
    ApplyProductLayout();
    Button->SetInteractable(interactable);
    canSelect_ = interactable;
    ApplyVisualState(interactable, false, false);
}

// Order lines are display only: no product, no callback and a disabled button. The isOrder flag
// keeps the card at full opacity even though it cannot be selected. A negative amount is shown as
// 0.
void MerchantProductView::BindOrder(const Config::Inventory::Item::InventoryItemConfig* item, int amount,
                                    const std::string& status) {
    Initialize();
    GetGameObject().SetActive(true);
    product_ = nullptr;
    selected_ = nullptr;
    ShowIcon(item);
    NameText->SetText(item != nullptr
                          ? Localization::TextFormat::Of("{0}\n{1} шт.", item->RuntimeDisplayName(), std::max(0, amount))
                          : std::string("Неизвестный товар"));
    FooterText->SetText(status);
    FooterText->SetColor(FlatNavyUiTheme::TextMuted());
    if (CoinIcon != nullptr) CoinIcon->SetEnabled(false);
    if (StockText != nullptr) {
        StockText->SetText(std::string());
        StockText->GetGameObject().SetActive(false);
    }
    ApplyOrderLayout();
    canSelect_ = false;
    Button->SetInteractable(false);
    ApplyVisualState(false, false, true);
}

// Meant for product cards: isOrder is passed as false, so an order card, whose canSelect_ is
// false, would be dimmed by this call.
void MerchantProductView::SetSelected(bool isSelected) { ApplyVisualState(canSelect_, isSelected && canSelect_, false); }

void MerchantProductView::ApplyVisualState(bool isAvailable, bool isSelected, bool isOrder) {
    if (Button != nullptr) {
        Engine::UI::ColorBlock colors = Button->Colors();
        // Normal, selected and disabled tints are the same white, so those states are told apart
        // by the background, outline and alpha set below; hover and press alone change the tint.
        colors.NormalColor = Color::White();
        colors.HighlightedColor = {1.12f, 1.12f, 1.12f, 1.0f};
        colors.PressedColor = {0.8f, 0.8f, 0.8f, 1.0f};
        colors.SelectedColor = Color::White();
        colors.DisabledColor = Color::White();
        Button->SetColors(colors);
    }
    const bool shown = isAvailable || isOrder;
    if (background_ != nullptr) {
        const auto theme = Theme::UiThemeResolver::Current();
        // Slot sprites are used when the theme has both slots and a palette that does not tint
        // sprite masks. Selection then changes the sprite and the colour stays white; otherwise
        // the background colour carries the state.
        const bool authoredSlots =
            theme && theme->Slots() && theme->Palette() && !theme->Palette()->TintSpriteMasks();
        if (authoredSlots) {
            background_->SetSprite(
                theme->Slots()->Get(isSelected ? Theme::UiSlotState::Selected : Theme::UiSlotState::Normal).Sprite());
            background_->SetType(Engine::UI::Image::Type::Sliced);
            background_->SetColor(Color::White());
        } else {
            background_->SetColor(isSelected ? FlatNavyUiTheme::AccentSelected()
                                  : shown    ? FlatNavyUiTheme::Surface()
                                             : FlatNavyUiTheme::DisabledSurface());
        }
    }
    if (canvasGroup_ != nullptr) canvasGroup_->SetAlpha(shown ? 1.0f : DimmedAlpha);
    if (outline_ != nullptr) {
        // The outline stands in for a missing background sprite. This test has to follow the block
        // above, which may have just assigned one.
        outline_->SetEnabled(background_ == nullptr || background_->GetSprite() == nullptr);
        outline_->SetEffectColor(isSelected    ? FlatNavyUiTheme::Accent()
                                 : isAvailable ? FlatNavyUiTheme::Border()
                                               : FlatNavyUiTheme::DisabledBorder());
        outline_->SetEffectDistance(isSelected ? glm::vec2(3, -3) : glm::vec2(1, -1));
        outline_->SetUseGraphicAlpha(false);
    }
    if (NameText != nullptr) NameText->SetColor(shown ? FlatNavyUiTheme::Text() : FlatNavyUiTheme::TextMuted());
}

// Safe to repeat: it drops the product and callback, then hides the object. canSelect_ keeps its
// old value, so readers should skip inactive cards, as the window's selection refresh does.
void MerchantProductView::Clear() {
    product_ = nullptr;
    selected_ = nullptr;
    if (Icon != nullptr) Icon->SetEnabled(false);
    if (CoinIcon != nullptr) CoinIcon->SetEnabled(false);
    if (StockText != nullptr) StockText->GetGameObject().SetActive(false);
    GetGameObject().SetActive(false);
}

void MerchantProductView::OnClicked() {
    if (product_ != nullptr && selected_) selected_(product_);
}

// The bottom band is shared from left to right without overlap: coin 0.075 to 0.175, price 0.19 to
// 0.54, stock 0.54 to 0.93 of the card's width.
void MerchantProductView::ApplyProductLayout() {
    if (layout_ == Layout::Product) return;
    layout_ = Layout::Product;
    Anchor(Icon, {0.13f, 0.45f}, {0.87f, 0.92f});
    Anchor(NameText, {0.05f, 0.15f}, {0.95f, 0.45f});
    AutoSize(*NameText, 16, 20);
    NameText->SetEnableWordWrapping(true);
    NameText->SetOverflowMode(Engine::UI::TextOverflow::Ellipsis);
    NameText->SetMaxVisibleLines(2);
    NameText->SetLineSpacing(0);
    Anchor(FooterText, {0.19f, 0.02f}, {0.54f, 0.15f});
    FooterText->SetAlignment(TextAlignment::Left);
    FooterText->SetEnableAutoSizing(false);
    FooterText->SetFontSize(20);
    FooterText->SetEnableWordWrapping(false);
    FooterText->SetLineSpacing(0);
    if (CoinIcon != nullptr) {
        Anchor(CoinIcon, {0.075f, 0.035f}, {0.175f, 0.135f});
        CoinIcon->SetPreserveAspect(true);
    }
    if (StockText != nullptr) {
        Anchor(StockText, {0.54f, 0.02f}, {0.93f, 0.15f});
        StockText->SetAlignment(TextAlignment::Right);
        AutoSize(*StockText, 16, 20);
        StockText->SetEnableWordWrapping(false);
    }
}

// The status text takes the full width and a taller band, 0.01 to 0.24, in place of coin, price
// and stock. Smaller font ranges and negative line spacing let longer wording fit.
void MerchantProductView::ApplyOrderLayout() {
    if (layout_ == Layout::Order) return;
    layout_ = Layout::Order;
    Anchor(Icon, {0.16f, 0.5f}, {0.84f, 0.94f});
    Anchor(NameText, {0.05f, 0.24f}, {0.95f, 0.5f});
    AutoSize(*NameText, 11, 16);
    NameText->SetLineSpacing(-6);
    Anchor(FooterText, {0.05f, 0.01f}, {0.95f, 0.24f});
    FooterText->SetAlignment(TextAlignment::Center);
    AutoSize(*FooterText, 10, 14);
    FooterText->SetLineSpacing(-5);
}

// "Red garden hose" has 15 characters, so half is 7. The spaces at 3 and 10 lie 4 and 3 away, and
// the cut at 10 gives "Red garden" over "hose". A name without inner white space stays on one
// line.
std::string MerchantProductView::FormatProductName(const std::string& name) {
    const std::u32string trimmed = Trim(Engine::UI::Utf8::Decode(name));
    if (trimmed.empty()) return std::string();
    const int length = static_cast<int>(trimmed.size());
    if (length <= 2) return Engine::UI::Utf8::Encode(trimmed);
    const int half = length / 2;
    int best = -1;
    for (int i = 1; i <= length - 2; ++i) {
        if (!IsWhiteSpace(trimmed[static_cast<std::size_t>(i)])) continue;
        // The strict comparison keeps the earlier space on a tie: in "ab c de" half is 3, the
        // spaces at 2 and 4 are equally near, and the cut falls at 2.
        if (best < 0 || std::abs(i - half) < std::abs(best - half)) best = i;
    }
    if (best < 0) return Engine::UI::Utf8::Encode(trimmed);
    const auto cut = static_cast<std::size_t>(best);
    std::u32string after = trimmed.substr(cut + 1);
    // Skips the rest of a run of spaces so the second line starts with a visible character. One is
    // sure to exist, since the trimmed name ends in one.
    std::size_t lead = 0;
    while (lead < after.size() && IsWhiteSpace(after[lead])) ++lead;
    return Engine::UI::Utf8::Encode(trimmed.substr(0, cut)) + "\n" + Engine::UI::Utf8::Encode(after.substr(lead));
}

} // namespace Runtime::UI::Windows
