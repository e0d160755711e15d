#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Inventory/ItemStack.h"

namespace Runtime::Inventory {
class Inventory;
}

namespace Runtime::UI::Inventory {

class InventoryDragService;
class InventorySlotView;

// A contiguous window of an inventory's slots shown in a fixed array of cells, kept in
// step with the inventory while enabled. Items are carried between cells (of this grid or
// another) by drag or by tap through the scene's drag service.
class InventoryGridPanel final : public Engine::Behaviour {
public:
    using StackCallback = std::function<void(const ::Runtime::Inventory::ItemStack&)>;
    using SlotCallback = std::function<void(int)>;
    using StackPredicate = std::function<bool(const ::Runtime::Inventory::ItemStack&)>;
    using AmountResolver = std::function<int(const ::Runtime::Inventory::ItemStack&)>;

    // Set by the scene builder: the cells in local index order (held weakly).
    std::vector<Engine::WeakRef<InventorySlotView>> slotViews;
    // Named in the overflow error; the grid's object name when empty.
    std::string ownerName;
    int startSlotIndex = 0;
    // 0: from the start slot to the end of the inventory.
    int visibleSlots = 0;
    bool canDragOut = true;
    bool canDropIn = true;

    void Construct(InventoryDragService& dragService);

    // The only way windows configure a grid; may be called again at any time. A carry this
    // grid started is cleared first.
    void Bind(::Runtime::Inventory::Inventory* inventory, int startSlot, int visibleSlotCount, bool allowDragOut,
              bool allowDropIn, StackCallback onStackTransferredOut = {}, SlotCallback onSlotClicked = {},
              StackPredicate acceptStack = {}, AmountResolver amountResolver = {});

    ::Runtime::Inventory::Inventory* Inventory() const;
    int StartSlotIndex() const { return startSlotIndex; }
    bool IsBound() const { return isBound_; }
    InventoryDragService* DragService() const { return dragService_; }
    // A service exists and something is carried.
    bool HasActiveDrag() const;
    int VisibleCount() const;
    int ToInventorySlotIndex(int localSlotIndex) const { return startSlotIndex + localSlotIndex; }

    void RefreshAll();

    // Carry operations, driven by the cells.
    bool TryBeginDrag(int localSlotIndex, InventorySlotView* sourceSlotView);
    void TapSlot(int localSlotIndex, InventorySlotView* view);
    bool TryDrop(int localSlotIndex);
    bool CanDropCurrentDrag() const;
    int ResolveTransferAmount(const ::Runtime::Inventory::ItemStack& stack) const;
    void CancelDrag();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void ClearOwnCarry();
    void OnSlotChanged(int index, const ::Runtime::Inventory::InventorySlot& slot);
    void ReportOverflow();

    InventoryDragService* dragService_ = nullptr;
    Engine::WeakRef<::Runtime::Inventory::Inventory> inventory_;
    StackCallback stackTransferredOut_;
    SlotCallback slotClicked_;
    StackPredicate canAcceptStack_;
    AmountResolver transferAmountResolver_;
    bool isBound_ = false;
    bool overflowReported_ = false;
    Engine::Subscription slotChanged_;
};

} // namespace Runtime::UI::Inventory
