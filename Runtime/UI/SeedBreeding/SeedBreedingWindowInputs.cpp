// The breeding window's inputs and its paged list of the backpack.
#include <algorithm>

#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInputSelection.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInventoryItemView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"

namespace Runtime::UI::SeedBreeding {

// Offers the item in the given inventory slot to one of the breeding inputs, which is possible
// only while the workbench is idle. inputSelection_ decides whether it fits and why not; a refusal
// changes only the feedback line, a success redraws the window.
void SeedBreedingWindow::AssignInput(SeedBreedingInputType inputType, int inventorySlotIndex) {
    if (workbench_ == nullptr || !inputSelection_) return;
    if (workbench_->Phase() != Runtime::SeedBreeding::SeedBreedingProcessPhase::Idle) {
        FeedbackText->SetText("Верстак занят: дождитесь окончания процесса.");
        return;
    }
    SeedBreedingSelectionFailure failure = SeedBreedingSelectionFailure::None;
    if (inputSelection_->TryAssign(inputType, inventorySlotIndex, failure)) {
        FeedbackText->SetText("");
        RefreshAll();
        return;
    }
    FeedbackText->SetText(failure == SeedBreedingSelectionFailure::FullyReserved
                              ? "Все экземпляры этого предмета уже находятся в слотах."
                              : "Этот предмет не подходит для выбранного слота.");
}

// Handles a drop on an input. A slot index has meaning only within its own inventory, so a drag
// from a different one is refused with a message.
void SeedBreedingWindow::AssignDraggedItem(SeedBreedingInputType inputType) {
    if (dragService_ == nullptr) return;
    if (inventory_ == nullptr || dragService_->SourceInventory() != inventory_) {
        FeedbackText->SetText("Перетащите предмет из инвентаря верстака.");
    } else {
        // The carry ends before the refresh, so the cells redraw without a selection.
        const int slot = dragService_->SourceSlotIndex();
        // The slot index is read above, before this call ends the drag that supplied it.
        dragService_->Clear();
        AssignInput(inputType, slot);
    }
    // Both paths come through here, so a refused drag is ended too.
    dragService_->Clear();
}

void SeedBreedingWindow::ClearInput(SeedBreedingInputType inputType) {
    if (!inputSelection_) return;
    inputSelection_->Clear(inputType);
    FeedbackText->SetText("");
    RefreshAll();
}

// Steps without a bounds check of its own. RefreshInventoryList clamps the page, so a step past
// either end lands on the nearest valid one.
void SeedBreedingWindow::ChangeInventoryPage(int direction) {
    inventoryPage_ += direction;
    RefreshInventoryList();
}

// Several reservations are shown as a count, such as "2 СЛОТА"; a single one names the input it
// serves. The count is tested first, or an item shared by two inputs would show only the first
// match.
std::string SeedBreedingWindow::GetReservationLabel(int slotIndex) const {
    if (!inputSelection_) return {};
    const int reserved = inputSelection_->GetReservedAmount(slotIndex);
    if (reserved > 1) return Localization::TextFormat::Of("{0} СЛОТА", reserved);
    if (inputSelection_->BaseSeedSlotIndex() == slotIndex) return "ДОНОР A";
    if (inputSelection_->MaterialSlotIndex() == slotIndex) return "ДОНОР B";
    if (inputSelection_->EnhancerSlotIndex() == slotIndex) return "РЕАГЕНТ";
    return {};
}

// Rebuilds the page from the inventory. The filtered list holds inventory slot indices, not items,
// so a cell can pass its real slot on to AssignInput after filtering.
void SeedBreedingWindow::RefreshInventoryList() {
    filteredInventorySlots_.clear();
    if (inventory_ != nullptr) {
        for (int i = 0; i < inventory_->SlotsLength(); ++i) {
            ::Runtime::Inventory::InventorySlot slot;
            if (inventory_->TryGetSlot(i, slot) && SeedBreedingInputSelection::IsSupportedItem(slot.Stack().Item())) {
                filteredInventorySlots_.push_back(i);
            }
        }
    }
    const int cells = static_cast<int>(InventoryViews.size());
    const int listed = static_cast<int>(filteredInventorySlots_.size());
    // Rounds up: 13 items in 6 cells give (13 + 5) / 6 = 3 pages. An empty list still makes one
    // page, and having no cells skips the division.
    const int pages = cells > 0 ? std::max(1, (listed + cells - 1) / cells) : 1;
    inventoryPage_ = std::clamp(inventoryPage_, 0, pages - 1);
    for (int i = 0; i < cells; ++i) {
        SeedBreedingInventoryItemView* view = InventoryViews[static_cast<std::size_t>(i)];
        if (view == nullptr) continue;
        const int k = inventoryPage_ * cells + i;
        ::Runtime::Inventory::InventorySlot slot;
        // The test of k comes first: without an inventory the list is empty, so inventory_ is not
        // dereferenced. With 13 items and 6 cells, page index 2 starts at k = 12, fills one cell
        // and clears the other five.
        if (k < listed && inventory_->TryGetSlot(filteredInventorySlots_[static_cast<std::size_t>(k)], slot)) {
            const int index = filteredInventorySlots_[static_cast<std::size_t>(k)];
            view->Bind(index, slot, inputSelection_->GetReservedAmount(index), GetReservationLabel(index));
        } else {
            view->Clear();
        }
    }
    InventoryPageText->SetText(Localization::TextFormat::Of("{0} / {1}", inventoryPage_ + 1, pages));
    PreviousInventoryPageButton->SetInteractable(inventoryPage_ > 0);
    NextInventoryPageButton->SetInteractable(inventoryPage_ < pages - 1);
}

} // namespace Runtime::UI::SeedBreeding
