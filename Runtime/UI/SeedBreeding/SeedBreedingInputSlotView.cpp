/*
 * Turns pointer events on one breeding input into requests to the window and draws the stack the
 * window passes to SetStack. A drop, or a click while the drag service holds a tap selection, asks
 * the window to assign the carried item. The view does not change the selection itself, so its
 * picture stays as it was until the next SetStack.
 */
#include "Runtime/UI/SeedBreeding/SeedBreedingInputSlotView.h"

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Inventory/ItemStack.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInventoryItemView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"

namespace Runtime::UI::SeedBreeding {

void SeedBreedingInputSlotView::Initialize(SeedBreedingWindow* window, Inventory::InventoryDragService* dragService) {
    window_ = window;
    dragService_ = dragService;
    // The window initializes its inputs at each opening: both pointers are refreshed every time,
    // but the click handler is added only once.
    if (initialized_) return;
    initialized_ = true;
    if (ClearButton != nullptr) clearClick_ = ClearButton->OnClick().Add([this] { OnClearClicked(); });
}

void SeedBreedingInputSlotView::OnClearClicked() {
    if (window_ == nullptr) return;
    // While an item is tap-selected, the button hands it to this input instead of emptying the
    // input.
    if (dragService_ != nullptr && dragService_->IsTapSelection()) {
        window_->AssignDraggedItem(InputType);
    } else {
        window_->ClearInput(InputType);
    }
}

void SeedBreedingInputSlotView::SetStack(const ::Runtime::Inventory::ItemStack& stack,
                                         const ::Runtime::Inventory::ItemQualityService* qualityService) {
    const bool filled = stack.Item() != nullptr;
    if (Icon != nullptr) Icon->GetGameObject().SetActive(filled);
    if (ItemName != nullptr) ItemName->GetGameObject().SetActive(filled);
    if (EmptyText != nullptr) EmptyText->GetGameObject().SetActive(!filled);
    // Stays interactable on an empty input too, because the same button accepts a tap-selected
    // item.
    if (ClearButton != nullptr) ClearButton->SetInteractable(true);
    if (!filled) {
        // The null slot makes ShowQuality hide the frame, so the previous item's colour does not
        // stay on an empty input.
        ShowQuality(QualityIndicator, QualityText, nullptr, nullptr);
        return;
    }
    if (Icon != nullptr) {
        Icon->SetSprite(stack.Item()->Icon);
        Icon->SetEnabled(stack.Item()->Icon != nullptr);
    }
    if (ItemName != nullptr) ItemName->SetText(stack.Item()->RuntimeDisplayName());
    const ::Runtime::Inventory::InventorySlot slot(stack);
    ShowQuality(QualityIndicator, QualityText, qualityService, &slot);
}

void SeedBreedingInputSlotView::OnDrop(Engine::UI::PointerEventData&) {
    if (window_ != nullptr && dragService_ != nullptr && dragService_->IsDragging())
        window_->AssignDraggedItem(InputType);
}

void SeedBreedingInputSlotView::OnPointerClick(Engine::UI::PointerEventData& eventData) {
    // The clear button on this same object handles its own click.
    if (ClearButton != nullptr && &ClearButton->GetGameObject() == &GetGameObject()) return;
    // A click that belongs to a drag is left to OnDrop.
    if (eventData.Dragging || eventData.Button != Engine::UI::InputButton::Left) return;
    if (window_ != nullptr && dragService_ != nullptr && dragService_->IsTapSelection()) {
        window_->AssignDraggedItem(InputType);
    }
}

} // namespace Runtime::UI::SeedBreeding
