/*
 * Draws one cell of the breeding inventory list and hands its item to the shared drag service when
 * it is tapped or dragged. Bind stores the slot index and the amount left after reservations, and
 * BeginTransfer offers a stack of that amount. The cell has no flag for being selected: it
 * compares the service's source inventory and slot with its own. Because of that, a selection has
 * to be cancelled while the old slot index is still stored.
 */
#include "Runtime/UI/SeedBreeding/SeedBreedingInventoryItemView.h"

#include <algorithm>

#include "Config/Inventory/Item/ItemQualityTierConfig.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/Theme/UiSlotStyle.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"
#include "Runtime/UI/Theme/UiThemeConfig.h"
#include "Runtime/UI/Theme/UiThemeResolver.h"

namespace Runtime::UI::SeedBreeding {

using Theme::UiThemeApplier;

void ShowQuality(Common::UiInnerBorderGraphic* indicator, Engine::UI::TextLabel* label,
                 const ::Runtime::Inventory::ItemQualityService* qualityService,
                 const ::Runtime::Inventory::InventorySlot* slot) {
    // The label is emptied and hidden on every call; the tier shows through the frame's colour
    // alone.
    if (label != nullptr) {
        label->SetText("");
        label->GetGameObject().SetActive(false);
    }
    if (indicator == nullptr) return;
    // Common goes without a frame only with the authored artwork; in the flat look it gets one in
    // its tier's colour.
    const bool hidden = qualityService == nullptr || slot == nullptr || slot->IsEmpty() ||
                        (slot->Stack().Quality() == Config::Inventory::Item::ItemQuality::Common &&
                         UiThemeApplier::UsesAuthoredArtwork());
    indicator->GetGameObject().SetActive(!hidden);
    if (hidden) return;
    indicator->SetEnabled(true);
    const glm::vec4 c = qualityService->GetTier(slot->Stack().Quality()).Color;
    // The frame is thickened to at least 2 and never thinned: a thickness of 1 becomes 2, and 3
    // stays 3.
    indicator->SetStyle({c.r, c.g, c.b, c.a}, std::max(2.0f, indicator->Thickness()));
    indicator->GetTransform().SetAsLastSibling();
    if (UiThemeApplier::UsesAuthoredArtwork()) UiThemeApplier::LayoutRarityMark(indicator);
}

void SeedBreedingInventoryItemView::Initialize(::Runtime::Inventory::Inventory* inventory,
                                               Inventory::InventoryDragService* dragService,
                                               const ::Runtime::Inventory::ItemQualityService* qualityService) {
    inventory_ = inventory;
    dragService_ = dragService;
    qualityService_ = qualityService;
    // Handlers are added on the first call only, so the drag service has to be present by then for
    // the highlight to follow the selection.
    if (initialized_) return;
    initialized_ = true;
    if (Button != nullptr) click_ = Button->OnClick().Add([this] { SelectForTransfer(); });
    if (dragService_ != nullptr) selectionChanged_ = dragService_->SelectionChanged.Add([this] { RefreshSelection(); });
}

// True only for a tap selection that started in this cell, not for a drag. The last test keeps an
// unbound cell, at -1, from matching a source index of -1.
bool SeedBreedingInventoryItemView::HoldsOwnTapSelection() const {
    return dragService_ != nullptr && dragService_->IsTapSelection() && inventory_ != nullptr &&
           dragService_->SourceInventory() == inventory_ && dragService_->SourceSlotIndex() == inventorySlotIndex_ &&
           inventorySlotIndex_ >= 0;
}

void SeedBreedingInventoryItemView::Bind(int slotIndex, const ::Runtime::Inventory::InventorySlot& slot,
                                         int reservedAmount, const std::string& reservationLabel) {
    // Has to run before the index is overwritten, since ownership is judged by the old one.
    // Binding the same slot again keeps the selection, so a plain refresh does not drop what the
    // player has picked.
    if (slotIndex != inventorySlotIndex_) CancelSelection();
    const int amount = slot.Stack().Amount();
    // With 5 items and 2 reserved, 3 are left; the clamp covers a stack that has shrunk below its
    // reservations.
    availableAmount_ = std::max(0, amount - reservedAmount);
    inventorySlotIndex_ = slotIndex;
    const auto* item = slot.Stack().Item();
    if (Icon != nullptr) {
        Icon->SetSprite(item != nullptr ? item->Icon : nullptr);
        Icon->SetEnabled(item != nullptr && item->Icon != nullptr);
    }
    const bool authored = UiThemeApplier::UsesAuthoredArtwork();
    std::string amountText;
    // For 5 items with 2 reserved the text is "3" with the authored artwork and "3/5" in the flat
    // look. Without reservations a number appears only from 2 items up.
    if (reservedAmount >= 1) {
        amountText = authored ? std::to_string(availableAmount_)
                              : std::to_string(availableAmount_) + "/" + std::to_string(amount);
    } else if (amount >= 2) {
        amountText = std::to_string(amount);
    }
    if (AmountText != nullptr) AmountText->SetText(amountText);
    if (ReservedRoot != nullptr) ReservedRoot->SetActive(reservedAmount >= 1);
    if (ReservedText != nullptr) {
        std::string badge = reservationLabel;
        if (authored && reservedAmount >= 1) {
            // The short badge: the letter of a donor, "+" for the rest.
            badge = !reservationLabel.empty() && reservationLabel.back() == 'A'   ? "A"
                    : !reservationLabel.empty() && reservationLabel.back() == 'B' ? "B"
                                                                                  : "+";
        }
        ReservedText->SetText(badge);
    }
    UiThemeApplier::LayoutItemIcon(Icon, !amountText.empty());
    UiThemeApplier::StyleStackCount(AmountText);
    // A fully reserved cell stays visible but cannot be tapped. BeginTransfer tests the amount
    // again, because a drag does not go through the button.
    if (Button != nullptr) Button->SetInteractable(availableAmount_ > 0);
    ShowQuality(QualityIndicator, QualityText, qualityService_, &slot);
    GetGameObject().SetActive(true);
    // The highlight depends on the slot index just stored, so it is worked out again even when the
    // selection itself has not changed.
    RefreshSelection();
}

void SeedBreedingInventoryItemView::Clear() {
    // Cancelled before the index becomes -1; after that the cell would no longer recognise the
    // selection as its own and would leave it in the service.
    CancelSelection();
    inventorySlotIndex_ = -1;
    availableAmount_ = 0;
    if (Icon != nullptr) {
        Icon->SetSprite(nullptr);
        Icon->SetEnabled(false);
    }
    if (AmountText != nullptr) AmountText->SetText("");
    if (ReservedRoot != nullptr) ReservedRoot->SetActive(false);
    ShowQuality(QualityIndicator, QualityText, nullptr, nullptr);
    if (Button != nullptr) Button->SetInteractable(false);
    UiThemeApplier::StyleStackCount(AmountText);
    // The authored artwork draws an empty slot; the flat look hides it.
    GetGameObject().SetActive(UiThemeApplier::UsesAuthoredArtwork());
}

void SeedBreedingInventoryItemView::RefreshSelection() {
    // The highlight is a swap of the button's slot sprite, which only the authored artwork uses.
    if (!UiThemeApplier::UsesAuthoredArtwork() || Button == nullptr) return;
    auto* image = dynamic_cast<Engine::UI::Image*>(Button->TargetGraphic());
    const auto theme = Theme::UiThemeResolver::Current();
    if (image == nullptr || theme == nullptr || theme->Slots() == nullptr) return;
    const bool selected = HoldsOwnTapSelection();
    image->SetSprite(
        theme->Slots()->Get(selected ? Theme::UiSlotState::Selected : Theme::UiSlotState::Normal).Sprite());
}

void SeedBreedingInventoryItemView::SelectForTransfer() {
    // A second tap on the same cell lets go of the item.
    if (HoldsOwnTapSelection()) {
        dragService_->Clear();
        return;
    }
    BeginTransfer(true);
}

void SeedBreedingInventoryItemView::BeginTransfer(bool tapSelection) {
    if (dragService_ == nullptr || inventory_ == nullptr || inventorySlotIndex_ < 0 || availableAmount_ <= 0) return;
    ::Runtime::Inventory::InventorySlot slot;
    // The slot is read again for the current item and quality, while the amount is the free one
    // worked out in Bind.
    if (!inventory_->TryGetSlot(inventorySlotIndex_, slot)) return;
    dragService_->Begin(nullptr, inventory_, inventorySlotIndex_,
                        ::Runtime::Inventory::ItemStack(slot.Stack().Item(), availableAmount_, slot.Stack().Quality()),
                        nullptr, tapSelection);
}

void SeedBreedingInventoryItemView::CancelSelection() {
    if (HoldsOwnTapSelection()) dragService_->Clear();
}

void SeedBreedingInventoryItemView::OnBeginDrag(Engine::UI::PointerEventData&) { BeginTransfer(false); }

void SeedBreedingInventoryItemView::OnDrag(Engine::UI::PointerEventData&) {}

void SeedBreedingInventoryItemView::OnEndDrag(Engine::UI::PointerEventData&) {
    // Still carried: it was dropped somewhere other than an input.
    if (dragService_ != nullptr && dragService_->IsDragging()) dragService_->Clear();
}

// A cell that is switched off must not leave its item selected in the shared service.
void SeedBreedingInventoryItemView::OnDisable() { CancelSelection(); }

} // namespace Runtime::UI::SeedBreeding
