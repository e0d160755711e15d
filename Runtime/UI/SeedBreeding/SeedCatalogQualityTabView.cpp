/*
 * Paints one quality tab and reports clicks on it. Initialize wires the button once. Bind stores
 * the tier's quality and repaints the tab, and Select hands that stored quality to the callback,
 * so a click reports the tier bound last. Bind tries three looks in order: workshop colours, then
 * an authored choice style, then flat theme colours. The first two return early, so only the last
 * one shows the locked state.
 */
#include "Runtime/UI/SeedBreeding/SeedCatalogQualityTabView.h"

#include "Config/Inventory/Item/ItemQualityTierConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingText.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"

namespace Runtime::UI::SeedBreeding {

using Engine::UI::Color;
using Theme::FlatNavyUiTheme;

void SeedCatalogQualityTabView::Validate() const {
    if (Button == nullptr || Background == nullptr || Label == nullptr || Border == nullptr) {
        throw Engine::InvalidOperationError("SeedCatalogQualityTabView requires a complete authored layout.");
    }
}

void SeedCatalogQualityTabView::Initialize(std::function<void(ItemQuality)> onSelected) {
    // The callback is replaced on every call, but the click is subscribed only once, so repeated
    // calls cannot make one click fire twice.
    onSelected_ = std::move(onSelected);
    if (initialized_) return;
    Validate();
    // Set after Validate, so a call that throws on an incomplete layout can be repeated once the
    // fields are filled.
    initialized_ = true;
    click_ = Button->OnClick().Add([this] { Select(); });
}

void SeedCatalogQualityTabView::Select() {
    if (onSelected_) onSelected_(Quality);
}

void SeedCatalogQualityTabView::Bind(const Config::Inventory::Item::ItemQualityTierConfig* tier, bool unlocked,
                                     bool isSelected) {
    if (tier == nullptr) throw Engine::ArgumentNullError("tier");
    Validate();
    unlocked_ = unlocked;
    Quality = tier->Quality;
    selected_ = isSelected;
    Button->SetInteractable(true);
    SetUpperText(Label, tier->DisplayName);
    // Used only by the last look, for a selected tab.
    const Color tierColor{tier->Color.r, tier->Color.g, tier->Color.b, tier->Color.a};
    if (UseWorkshopColors) {
        Label->SetText(tier->DisplayName);
        Label->SetFontStyle(Engine::UI::FontStyles::Bold);
        // A quality other than Common or Rare takes the third colour.
        Color background = Quality == ItemQuality::Common ? Color(1.0f, 0.89f, 0.66f, 1.0f)
                           : Quality == ItemQuality::Rare ? Color(0.42f, 0.90f, 0.16f, 1.0f)
                                                          : Color(0.72f, 0.20f, 1.0f, 1.0f);
        if (isSelected) {
            // Moves each channel 14% of the way to white and keeps alpha: Common's blue goes from
            // 0.66 to 0.66 + 0.14 * 0.34, about 0.71.
            background = {background.r + 0.14f * (1.0f - background.r), background.g + 0.14f * (1.0f - background.g),
                          background.b + 0.14f * (1.0f - background.b), background.a};
        }
        Background->SetColor(background);
        Label->SetColor(Quality == ItemQuality::Common ? Color(0.23f, 0.15f, 0.06f, 1.0f) : Color::White());
        Border->SetEnabled(false);
        Label->SetFontSize(17);
        Label->SetEnableWordWrapping(false);
        return;
    }
    // When this returns true, only the label's text and fitting are set here; colours and border
    // are left alone.
    if (Theme::UiThemeApplier::ApplyAuthoredChoice(Button, isSelected)) {
        Label->SetText(Quality == ItemQuality::Common ? "Обыч." : Quality == ItemQuality::Rare ? "Редк." : "Эпич.");
        Label->SetFontSizeMin(14);
        Label->SetEnableWordWrapping(false);
        return;
    }
    Label->SetColor(unlocked ? Color::White() : Color(0.52f, 0.58f, 0.65f, 1.0f));
    // The selected background is the tier colour at 35% and opaque whatever the tier's alpha: a
    // red of 0.8 becomes 0.28.
    Background->SetColor(isSelected ? Color(tierColor.r * 0.35f, tierColor.g * 0.35f, tierColor.b * 0.35f, 1.0f)
                                    : FlatNavyUiTheme::Surface());
    // Needed because the workshop look may have switched the border off in an earlier Bind.
    Border->SetEnabled(true);
    if (isSelected) {
        Border->SetStyle(tierColor, 2.0f);
    } else {
        Border->SetStyle(unlocked ? FlatNavyUiTheme::Border() : Color(0.22f, 0.27f, 0.33f, 1.0f), 1.0f);
    }
}

} // namespace Runtime::UI::SeedBreeding
