#pragma once
#include <map>
#include <optional>

#include "Engine/Scene/Object.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/ItemStack.h"

namespace Runtime::Inventory {

enum class SlotReservationFailure {
    None = 0,
    // The slot is out of range or empty, or the amount asked for is below 1.
    InvalidSlot = 1,
    // The other holds already take every item of the slot.
    FullyReserved = 2,
};

// Staged inputs of a work window point at slots of an inventory (the backpack) instead of
// taking the items out: the items stay in the backpack, and so in every save, until the
// machine that uses them removes them from that slot. A hold is keyed by an int the owner
// chooses (a line and its input, a breeding input) and counts how many items of its slot it
// stands for; the holds of one slot never add up to more than the slot holds.
class InventorySlotReservations {
public:
    struct Hold {
        int SlotIndex = -1;
        int Amount = 0;
        // The item the slot held when it was reserved: a slot that now holds another item
        // no longer feeds the hold.
        const InventoryItemConfig* Item = nullptr;
    };

    InventorySlotReservations() = default;
    explicit InventorySlotReservations(Inventory* inventory) : inventory_(inventory) {}

    // A new inventory drops every hold.
    void SetInventory(Inventory* inventory);
    Inventory* GetInventory() const { return inventory_.GetLive(); }

    // Points the key at the slot for up to `amount` items, less what the other holds of that
    // slot take (re-pointing the key at its own slot counts only the others). Replaces the
    // key's earlier hold on success; a refusal leaves every hold as it was.
    bool TryReserve(int key, int slotIndex, int amount, SlotReservationFailure& failure);
    bool TryReserve(int key, int slotIndex, int amount);
    void Release(int key);
    void ReleaseAll();

    bool HasHold(int key) const { return holds_.contains(key); }
    std::optional<Hold> GetHold(int key) const;
    // -1 when the key holds nothing.
    int SlotIndexOf(int key) const;
    // The slot's item and quality with the hold's amount; empty when the key holds nothing.
    ItemStack HeldStack(int key) const;

    // How many items of the slot the holds take, leaving out the excluded key when given.
    int GetReservedAmount(int slotIndex, std::optional<int> excludedKey = std::nullopt) const;
    // The slot's amount less every hold on it, never below 0 (0 for an empty slot).
    int GetAvailableAmount(int slotIndex) const;
    // How many holds point at the slot.
    int CountHolds(int slotIndex) const;

    // Brings the holds in line with the inventory after it changed: a hold whose slot is empty,
    // out of range or holds another item is dropped; where the slot now holds fewer items than
    // its holds, the holds of lower keys keep theirs and the later ones shrink (dropped at 0).
    // Returns whether any hold changed.
    bool Validate();

    const std::map<int, Hold>& Holds() const { return holds_; }

private:
    const InventorySlot* SlotAt(int slotIndex, InventorySlot& buffer) const;

    Engine::WeakRef<Inventory> inventory_;
    std::map<int, Hold> holds_;
};

} // namespace Runtime::Inventory
