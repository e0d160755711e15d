#pragma once
#include <string>

#include "Engine/Core/Event.h"
#include "Engine/DI/Inject.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/Save/ISaveBlocker.h"
#include "Runtime/Inventory/ItemStack.h"

namespace Runtime::Inventory {
class Inventory;
}

namespace Runtime::UI::Inventory {

class InventoryGridPanel;
class InventorySlotView;

// The one carry of the scene's inventory UI: a real drag or a tap selection, from a slot
// of some inventory, shared by every grid and by the breeding views so only one item is
// ever in the air. While a real drag is under way it vetoes saving.
//
// The grid, the cell and the inventory are held weakly: a carry whose source inventory
// was destroyed (its window's scene unloaded) reads as idle and is never dereferenced.
class InventoryDragService final : public Infrastructure::Services::Save::ISaveBlocker {
public:
    using Inject = Engine::DI::Inject<>;
    static constexpr const char* DraggingReason = "Inventory item is being dragged.";
    static constexpr const char* MoveSoundId = "ui_item_move";

    InventoryDragService();

    bool IsDragging() const;
    bool IsTapSelection() const { return IsDragging() && isTapSelection_; }
    InventoryGridPanel* SourcePanel() const;
    ::Runtime::Inventory::Inventory* SourceInventory() const;
    // Absolute slot in the source inventory; -1 when idle.
    int SourceSlotIndex() const { return IsDragging() ? sourceSlotIndex_ : -1; }
    const ::Runtime::Inventory::ItemStack& DraggedStack() const;
    InventorySlotView* SourceSlotView() const;

    // Real drags only.
    Engine::Event<const ::Runtime::Inventory::ItemStack&> DragStarted;
    Engine::Event<> DragFinished;
    Engine::Event<> SelectionChanged;

    // Replaces any carry (clearing it with its events first). The grid and the cell may be
    // absent (the breeding views carry without them).
    void Begin(InventoryGridPanel* sourcePanel, ::Runtime::Inventory::Inventory* sourceInventory, int sourceSlotIndex,
               const ::Runtime::Inventory::ItemStack& draggedStack, InventorySlotView* sourceSlotView,
               bool tapSelection);
    // Always runs fully, also when idle.
    void Clear();

    // A tap selection never blocks; its reason is still given.
    bool IsSaveBlocked() const override;
    std::string SaveBlockReason() const override;

private:
    Engine::WeakRef<InventoryGridPanel> sourcePanel_;
    Engine::WeakRef<::Runtime::Inventory::Inventory> sourceInventory_;
    Engine::WeakRef<InventorySlotView> sourceSlotView_;
    bool hadSourceInventory_ = false;
    int sourceSlotIndex_ = -1;
    ::Runtime::Inventory::ItemStack draggedStack_;
    bool isDragging_ = false;
    bool isTapSelection_ = false;
};

} // namespace Runtime::UI::Inventory
