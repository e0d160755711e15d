/*
 * Shows a window of an inventory's slots in an array of cells and turns the cells' gestures into
 * item moves. Bind stores the window, the rules and the callbacks, then subscribes and refreshes;
 * after that a single slot change reaches its single cell through OnSlotChanged. A carry starts in
 * TryBeginDrag or TapSlot, lives in the drag service rather than in the grid, and is finished by
 * TryDrop on the grid that receives it. Construct has to run before a carry can start, since the
 * drag methods refuse without a service.
 */
#include "Runtime/UI/Inventory/InventoryGridPanel.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/Inventory/InventoryDragVisual.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"

namespace Runtime::UI::Inventory {

using ::Runtime::Inventory::InventorySlot;
using ::Runtime::Inventory::ItemStack;

void InventoryGridPanel::Construct(InventoryDragService& dragService) {
    dragService_ = &dragService;
    // The result is not kept: the grid only needs the ghost to exist, and a scene without a canvas
    // simply has none.
    InventoryDragVisual::EnsureExists(this, dragService_);
}

::Runtime::Inventory::Inventory* InventoryGridPanel::Inventory() const { return inventory_.GetLive(); }

bool InventoryGridPanel::HasActiveDrag() const { return dragService_ && dragService_->IsDragging(); }

// Ends a carry only if this grid started it, so rebinding or disabling one grid leaves a carry
// from another alone.
void InventoryGridPanel::ClearOwnCarry() {
    if (dragService_ && dragService_->IsDragging() && dragService_->SourcePanel() == this) dragService_->Clear();
}

void InventoryGridPanel::Bind(::Runtime::Inventory::Inventory* inventory, int startSlot, int visibleSlotCount,
                              bool allowDragOut, bool allowDropIn, StackCallback onStackTransferredOut,
                              SlotCallback onSlotClicked, StackPredicate acceptStack, AmountResolver amountResolver) {
    // Goes first because the carry refers to a slot of the old inventory, which is replaced below.
    ClearOwnCarry();
    slotChanged_.Reset();
    inventory_ = inventory;
    startSlotIndex = std::max(0, startSlot);
    visibleSlots = std::max(0, visibleSlotCount);
    canDragOut = allowDragOut;
    canDropIn = allowDropIn;
    stackTransferredOut_ = std::move(onStackTransferredOut);
    slotClicked_ = std::move(onSlotClicked);
    canAcceptStack_ = std::move(acceptStack);
    transferAmountResolver_ = std::move(amountResolver);
    isBound_ = true;
    overflowReported_ = false;
    for (std::size_t i = 0; i < slotViews.size(); ++i) {
        InventorySlotView* view = slotViews[i].GetLive();
        if (!view) continue;
        // Cells get the local index i, so slotClicked_ receives local indexes too;
        // ToInventorySlotIndex turns them into inventory ones.
        view->Bind(this, static_cast<int>(i));
        view->BindClick(slotClicked_, static_cast<int>(i));
    }
    // A disabled grid stays unsubscribed; OnEnable subscribes later and refreshes to catch up on
    // missed changes.
    if (IsActiveAndEnabled()) Subscribe();
    RefreshAll();
}

void InventoryGridPanel::Subscribe() {
    // Resetting up front leaves nothing listening to the old inventory when the new one is null or
    // gone.
    slotChanged_.Reset();
    if (auto* inventory = inventory_.GetLive()) {
        slotChanged_ = inventory->OnSlotChanged.Add(
            [this](int index, const InventorySlot& slot) { OnSlotChanged(index, slot); });
    }
}

// A fixed count is returned even if the inventory is shorter. Otherwise the window runs to the
// end: 20 slots from start 8 give 12, and a start past the end gives 0.
int InventoryGridPanel::VisibleCount() const {
    if (visibleSlots > 0) return visibleSlots;
    if (const auto* inventory = inventory_.GetLive()) return std::max(0, inventory->SlotsLength() - startSlotIndex);
    return 0;
}

void InventoryGridPanel::RefreshAll() {
    const auto* inventory = inventory_.GetLive();
    if (slotViews.empty() || !inventory) return;
    const int cells = static_cast<int>(slotViews.size());
    const int visible = VisibleCount();
    if (visible > cells) ReportOverflow();
    // With 30 visible slots and 24 cells, 24 are shown; with 12 visible slots, cells 12 to 23 are
    // switched off below.
    const int shown = std::min(visible, cells);
    for (int i = 0; i < cells; ++i) {
        InventorySlotView* view = slotViews[static_cast<std::size_t>(i)].GetLive();
        if (!view) continue;
        view->GetGameObject().SetActive(i < shown);
        if (i >= shown) continue;
        InventorySlot slot;
        if (inventory->TryGetSlot(startSlotIndex + i, slot)) view->SetSlot(slot);
        else view->SetEmpty();
    }
}

// Logs once per Bind, which resets the flag; otherwise each refresh would repeat the error.
void InventoryGridPanel::ReportOverflow() {
    if (overflowReported_) return;
    overflowReported_ = true;
    const std::string owner = ownerName.empty() ? GetGameObject().Name() : ownerName;
    Engine::Log::Error("[InventoryGridPanel] " + owner + ": " + std::to_string(VisibleCount()) +
                       " slots do not fit in " + std::to_string(slotViews.size()) + " cells; the rest is not shown.");
}

void InventoryGridPanel::OnSlotChanged(int index, const InventorySlot& slot) {
    // With a start of 8, inventory slot 10 belongs to cell 2, while slot 5 gives -3 and lies
    // outside the window.
    const int local = index - startSlotIndex;
    if (local < 0 || local >= static_cast<int>(slotViews.size())) return;
    if (InventorySlotView* view = slotViews[static_cast<std::size_t>(local)].GetLive()) view->SetSlot(slot);
}

void InventoryGridPanel::OnEnable() {
    if (!isBound_) return;
    Subscribe();
    RefreshAll();
}

void InventoryGridPanel::OnDisable() {
    ClearOwnCarry();
    slotChanged_.Reset();
}

// Nothing leaves the inventory here; TryDrop does the move. The cell keeps the returned answer to
// know whether the drag is its own.
bool InventoryGridPanel::TryBeginDrag(int localSlotIndex, InventorySlotView* sourceSlotView) {
    auto* inventory = inventory_.GetLive();
    if (!canDragOut || !inventory || !dragService_) return false;
    InventorySlot slot;
    const int absolute = ToInventorySlotIndex(localSlotIndex);
    if (!inventory->TryGetSlot(absolute, slot)) return false;
    dragService_->Begin(this, inventory, absolute, slot.Stack(), sourceSlotView, false);
    return true;
}

void InventoryGridPanel::TapSlot(int localSlotIndex, InventorySlotView* view) {
    if (!dragService_) return;
    const int absolute = ToInventorySlotIndex(localSlotIndex);
    auto* inventory = inventory_.GetLive();
    if (dragService_->IsTapSelection()) {
        if (dragService_->SourceInventory() == inventory && dragService_->SourceSlotIndex() == absolute) {
            dragService_->Clear();
        } else {
            // A target refused by CanDropCurrentDrag leaves the selection in place for another
            // tap; once a move is tried, the selection ends even if the move fails.
            TryDrop(localSlotIndex);
        }
        return;
    }
    // A pointer drag in progress must not be replaced by a tap selection.
    if (dragService_->IsDragging()) return;
    InventorySlot slot;
    if (canDragOut && inventory && inventory->TryGetSlot(absolute, slot)) {
        dragService_->Begin(this, inventory, absolute, slot.Stack(), view, true);
    }
}

// Reads the source slot again because the inventory may have changed since the pickup. Item and
// quality must still match; a changed amount is accepted, as TryDrop works with the amount it
// finds.
bool InventoryGridPanel::CanDropCurrentDrag() const {
    if (!canDropIn || !dragService_ || !dragService_->IsDragging()) return false;
    const auto* source = dragService_->SourceInventory();
    if (!source) return false;
    InventorySlot current;
    if (!source->TryGetSlot(dragService_->SourceSlotIndex(), current)) return false;
    const ItemStack& carried = dragService_->DraggedStack();
    if (current.Stack().Item() != carried.Item() || current.Stack().Quality() != carried.Quality()) return false;
    if (!inventory_.GetLive()) return false;
    return !canAcceptStack_ || canAcceptStack_(carried);
}

// INT_MAX stands for no limit. A resolver answer of 0 or less is raised to 1.
int InventoryGridPanel::ResolveTransferAmount(const ItemStack& stack) const {
    if (!transferAmountResolver_) return INT_MAX;
    return std::max(1, transferAmountResolver_(stack));
}

bool InventoryGridPanel::TryDrop(int localSlotIndex) {
    if (!CanDropCurrentDrag()) return false;
    InventoryGridPanel* sourcePanel = dragService_->SourcePanel();
    auto* source = dragService_->SourceInventory();
    const int sourceIndex = dragService_->SourceSlotIndex();
    InventorySlot sourceSlot;
    source->TryGetSlot(sourceIndex, sourceSlot);
    const ItemStack before = sourceSlot.Stack();
    auto* target = inventory_.GetLive();
    const int targetIndex = ToInventorySlotIndex(localSlotIndex);

    bool moved = false;
    int movedAmount = 0;
    // A move within one inventory takes the slot as a whole: the amount resolver is not asked and
    // no transfer callback follows.
    if (source == target) {
        moved = source->TryMoveSlotTo(sourceIndex, targetIndex);
    } else {
        const int amount = ResolveTransferAmount(before);
        // With 10 in the slot, a resolver answer of 4 gives 4, and no resolver gives 10.
        movedAmount = std::min(amount, before.Amount());
        moved = source->TryTransferSlotTo(target, sourceIndex, targetIndex, amount);
    }
    // The callback below may rebind grids; the carry ends first either way.
    StackCallback transferredOut =
        moved && source != target && sourcePanel ? sourcePanel->stackTransferredOut_ : StackCallback();
    // The source grid's callback is held as a copy by now, so it may rebind that grid, and replace
    // the stored function, while it runs.
    dragService_->Clear();
    if (!moved) return false;
    // The source grid hears of what actually left it, which is less than the stack when
    // this grid's resolver took only part of it.
    if (!before.IsEmpty() && transferredOut) transferredOut(ItemStack(before.Item(), movedAmount, before.Quality()));
    return true;
}

// Unlike ClearOwnCarry, this ends the carry whichever grid started it.
void InventoryGridPanel::CancelDrag() {
    if (dragService_ && dragService_->IsDragging()) dragService_->Clear();
}

} // namespace Runtime::UI::Inventory
