/*
 * Draws one cell of the seed catalogue and passes its clicks to the window. Initialize hooks up
 * the button once; Bind can then be called repeatedly to show an entry as discovered or locked,
 * selected or not, and Clear hides the cell. The click handler reads the window and seed at the
 * moment of the click, so rebinding a cell changes what it selects without a new subscription.
 */
#include "Runtime/UI/SeedBreeding/SeedCatalogItemView.h"

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/SeedBreeding/SeedCatalogEntryConfig.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"

namespace Runtime::UI::SeedBreeding {

using Theme::FlatNavyUiTheme;

void SeedCatalogItemView::Initialize(SeedBreedingWindow* window) {
    window_ = window;
    // A repeated call only replaces the window. Adding the handler again would make one click
    // select twice.
    if (initialized_) return;
    initialized_ = true;
    if (Button != nullptr) {
        click_ = Button->OnClick().Add([this] {
            if (window_ != nullptr && seed_ != nullptr) window_->SelectCatalogSeed(seed_);
        });
    }
}

// Returns the assigned border, or looks for one and keeps it for later calls. Only a direct child
// of the cell is accepted, so a border nested deeper is not restyled by mistake. The result is
// null if there is none.
Common::UiInnerBorderGraphic* SeedCatalogItemView::FindBorder() {
    if (SelectionBorder != nullptr) return SelectionBorder;
    for (auto* border : GetGameObject().GetComponentsInChildren<Common::UiInnerBorderGraphic>(true)) {
        if (border->GetGameObject().Parent() == &GetGameObject()) {
            SelectionBorder = border;
            break;
        }
    }
    return SelectionBorder;
}

void SeedCatalogItemView::Bind(const Config::SeedBreeding::SeedCatalogEntryConfig* entry, bool discovered,
                               bool selected) {
    // The seed is stored even when the entry is undiscovered; the button is made non-interactable
    // below for such a cell.
    seed_ = entry != nullptr ? entry->Seed.get() : nullptr;
    const bool shown = discovered && entry != nullptr;
    unlocked_ = shown;
    selected_ = selected;
    const Config::Inventory::Item::PlantItemConfig* plant = entry != nullptr ? entry->Plant.get() : nullptr;
    if (Icon != nullptr) Icon->GetGameObject().SetActive(shown);
    if (NameText != nullptr) NameText->SetText(shown && plant != nullptr ? plant->RuntimeDisplayName() : std::string());
    // Has to follow the SetText above: for a locked cell with a kept label it writes LockedName,
    // which the empty name would otherwise overwrite.
    ApplyNameVisual(shown);
    if (LockedRoot != nullptr) LockedRoot->SetActive(!shown);
    if (Button != nullptr) Button->SetInteractable(shown);
    if (Background != nullptr)
        Background->SetColor(selected ? FlatNavyUiTheme::AccentSoft() : FlatNavyUiTheme::Surface());
    if (auto* border = FindBorder()) {
        border->SetEnabled(true);
        if (selected) {
            border->SetStyle(FlatNavyUiTheme::Accent(), 3.0f);
        } else {
            border->SetStyle(FlatNavyUiTheme::Border(), 1.0f);
        }
    }
    if (shown && Icon != nullptr && plant != nullptr) {
        Icon->SetSprite(plant->Icon);
        Icon->SetEnabled(plant->Icon != nullptr);
    }
    // Brings back a cell that an earlier Clear had hidden.
    GetGameObject().SetActive(true);
}

void SeedCatalogItemView::Clear() {
    seed_ = nullptr;
    unlocked_ = false;
    selected_ = false;
    GetGameObject().SetActive(false);
}

// Picks the first case that applies: a kept authored label stays visible, authored artwork hides
// the label, a label placed directly on the cell is just toggled, and a label inside its own
// holder becomes a caption strip.
void SeedCatalogItemView::ApplyNameVisual(bool visible) {
    if (NameText == nullptr) return;
    Engine::GameObject& label = NameText->GetGameObject();
    Engine::GameObject* parent = label.Parent();
    if (KeepAuthoredLabel) {
        label.SetActive(true);
        if (!visible) NameText->SetText(LockedName);
        return;
    }
    if (Theme::UiThemeApplier::UsesAuthoredArtwork()) {
        label.SetActive(false);
        // The holder is hidden only when it is not the cell itself, or the whole cell would
        // disappear.
        if (parent != nullptr && parent != &GetGameObject()) parent->SetActive(false);
        return;
    }
    if (parent == nullptr || parent == &GetGameObject()) {
        label.SetActive(visible);
        return;
    }
    parent->SetActive(visible);
    if (!visible) return;
    // A caption strip along the cell's foot.
    if (auto* theme = label.GetComponent<Theme::UiTextThemeComponent>()) theme->SetEnabled(false);
    NameText->SetEnableAutoSizing(true);
    NameText->SetFontSizeMin(9);
    NameText->SetFontSizeMax(13);
    NameText->SetEnableWordWrapping(false);
    NameText->SetOverflowMode(Engine::UI::TextOverflow::Ellipsis);
    NameText->SetAlignment(Engine::UI::TextAlignment::Center);
    if (auto* rect = parent->GetComponent<Engine::UI::RectTransform>()) {
        // With both offsets at zero the strip fills exactly its anchors: 88% of the parent's width
        // (0.06 to 0.94) and 14% of its height (0.04 to 0.18).
        rect->SetAnchors({0.06f, 0.04f}, {0.94f, 0.18f});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    if (auto* rect = label.GetComponent<Engine::UI::RectTransform>()) {
        rect->SetAnchors({0, 0}, {1, 1});
        // The label fills the strip, inset by 4 units at the sides and 1 at the top and bottom.
        rect->SetOffsetMin({4, 1});
        rect->SetOffsetMax({-4, -1});
    }
    if (auto* image = parent->GetComponent<Engine::UI::Image>()) {
        image->SetSprite(nullptr);
        image->SetColor(FlatNavyUiTheme::Backdrop());
    }
    parent->GetTransform().SetAsLastSibling();
}

} // namespace Runtime::UI::SeedBreeding
