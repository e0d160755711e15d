/*
 * Holds the state of a single carry and tells listeners when it starts and ends. Begin records the
 * source and a copy of the stack, marks the source cell and raises the events; Clear undoes the
 * marking, returns to idle and raises the closing events. The getters go through IsDragging, so
 * when the source inventory disappears they all report idle at once, although the stored fields
 * stay until the next Clear or Begin.
 */
#include "Runtime/UI/Inventory/InventoryDragService.h"

#include <glm/vec3.hpp>

#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"

namespace Runtime::UI::Inventory {

namespace {
// DraggedStack returns a reference, so the idle answer needs an object that outlives the call.
const ::Runtime::Inventory::ItemStack EmptyStack;
}

InventoryDragService::InventoryDragService() = default;

bool InventoryDragService::IsDragging() const {
    if (!isDragging_) return false;
    // A carry from an inventory that has gone is over.
    return !hadSourceInventory_ || sourceInventory_.GetLive() != nullptr;
}

InventoryGridPanel* InventoryDragService::SourcePanel() const { return IsDragging() ? sourcePanel_.GetLive() : nullptr; }

::Runtime::Inventory::Inventory* InventoryDragService::SourceInventory() const {
    return IsDragging() ? sourceInventory_.GetLive() : nullptr;
}

const ::Runtime::Inventory::ItemStack& InventoryDragService::DraggedStack() const {
    return IsDragging() ? draggedStack_ : EmptyStack;
}

InventorySlotView* InventoryDragService::SourceSlotView() const {
    return IsDragging() ? sourceSlotView_.GetLive() : nullptr;
}

// The stack must not be the reference returned by DraggedStack: the Clear below would empty it
// before it is copied.
void InventoryDragService::Begin(InventoryGridPanel* sourcePanel, ::Runtime::Inventory::Inventory* sourceInventory,
                                 int sourceSlotIndex, const ::Runtime::Inventory::ItemStack& draggedStack,
                                 InventorySlotView* sourceSlotView, bool tapSelection) {
    // A stale carry is cleared too, so its cell gets its content back.
    if (isDragging_) Clear();
    sourcePanel_ = sourcePanel;
    sourceInventory_ = sourceInventory;
    // A null weak reference cannot tell a carry begun without an inventory from one whose
    // inventory was destroyed. This flag can: the first goes on, the second counts as over.
    hadSourceInventory_ = sourceInventory != nullptr;
    sourceSlotIndex_ = sourceSlotIndex;
    draggedStack_ = draggedStack;
    sourceSlotView_ = sourceSlotView;
    isDragging_ = true;
    isTapSelection_ = tapSelection;

    Audio::GameAudio::Play(MoveSoundId, glm::vec3(0.0f), 1.0f);

    if (InventorySlotView* view = sourceSlotView_.GetLive()) {
        // A real drag empties the cell because the item is shown in the air; a tap selection
        // leaves the item visible and only highlights the cell.
        view->SetContentHidden(!tapSelection);
        view->SetDragSourceHighlighted(true);
    }
    // The events come last, so handlers that query the service already see the complete new carry.
    if (!tapSelection) DragStarted.Raise(draggedStack_);
    SelectionChanged.Raise();
}

void InventoryDragService::Clear() {
    // The cell has to be restored before its reference is reset below, or it would stay hidden and
    // highlighted.
    if (InventorySlotView* view = sourceSlotView_.GetLive()) {
        view->SetContentHidden(false);
        view->SetDragSourceHighlighted(false);
    }
    sourcePanel_.Reset();
    sourceInventory_.Reset();
    hadSourceInventory_ = false;
    sourceSlotIndex_ = -1;
    draggedStack_ = ::Runtime::Inventory::ItemStack();
    sourceSlotView_.Reset();
    isDragging_ = false;
    isTapSelection_ = false;
    // Raised after the reset, so handlers read an idle service. It also follows a tap selection or
    // an idle Clear, so DragFinished may arrive without a DragStarted before it.
    DragFinished.Raise();
    SelectionChanged.Raise();
}

bool InventoryDragService::IsSaveBlocked() const { return IsDragging() && !isTapSelection_; }

std::string InventoryDragService::SaveBlockReason() const { return IsDragging() ? DraggingReason : std::string(); }

} // namespace Runtime::UI::Inventory
