/*
 * Keeps a map of holds, each pointing a key at an inventory slot for some number of items, without
 * changing the inventory itself. TryReserve limits a new hold to what the other holds leave free.
 * The inventory can change behind the holds, so readers compare the slot with the remembered item,
 * and Validate must run after such a change to make the stored amounts fit again.
 */
#include "Runtime/Inventory/InventorySlotReservations.h"

#include <algorithm>

namespace Runtime::Inventory {

void InventorySlotReservations::SetInventory(Inventory* inventory) {
    // Setting the same inventory again keeps the holds; they are dropped on a real change because
    // their slot indices mean nothing in another inventory.
    if (inventory_.Get() == inventory) return;
    inventory_ = Engine::WeakRef<Inventory>(inventory);
    holds_.clear();
}

// The slot is copied into the caller's buffer and the result points there, so it is readable for
// as long as that buffer lives and does not follow later changes.
const InventorySlot* InventorySlotReservations::SlotAt(int slotIndex, InventorySlot& buffer) const {
    const Inventory* inventory = GetInventory();
    if (inventory == nullptr || !inventory->TryGetSlot(slotIndex, buffer)) return nullptr;
    return &buffer;
}

bool InventorySlotReservations::TryReserve(int key, int slotIndex, int amount) {
    SlotReservationFailure failure = SlotReservationFailure::None;
    return TryReserve(key, slotIndex, amount, failure);
}

bool InventorySlotReservations::TryReserve(int key, int slotIndex, int amount, SlotReservationFailure& failure) {
    // Set up front so the shared early return below already carries the right reason.
    failure = SlotReservationFailure::InvalidSlot;
    InventorySlot buffer;
    const InventorySlot* slot = SlotAt(slotIndex, buffer);
    if (slot == nullptr || amount < 1) return false;
    const ItemStack& stack = slot->Stack();
    // The key's own hold is left out because it is about to be replaced. With 10 items in the slot
    // and 7 held by other keys, 3 are free.
    const int taken = GetReservedAmount(slotIndex, key);
    const int free = stack.Amount() - taken;
    if (free < 1) {
        failure = SlotReservationFailure::FullyReserved;
        return false;
    }
    // Success may grant less than was asked: a request for 5 with 3 free stores 3. Callers that
    // need the exact number have to read the hold back.
    holds_[key] = Hold{slotIndex, std::min(amount, free), stack.Item()};
    failure = SlotReservationFailure::None;
    return true;
}

void InventorySlotReservations::Release(int key) { holds_.erase(key); }

void InventorySlotReservations::ReleaseAll() { holds_.clear(); }

std::optional<InventorySlotReservations::Hold> InventorySlotReservations::GetHold(int key) const {
    const auto found = holds_.find(key);
    if (found == holds_.end()) return std::nullopt;
    return found->second;
}

int InventorySlotReservations::SlotIndexOf(int key) const {
    const auto hold = GetHold(key);
    return hold ? hold->SlotIndex : -1;
}

ItemStack InventorySlotReservations::HeldStack(int key) const {
    const auto hold = GetHold(key);
    if (!hold) return {};
    InventorySlot buffer;
    const InventorySlot* slot = SlotAt(hold->SlotIndex, buffer);
    if (slot == nullptr || slot->Stack().Item() != hold->Item) return {};
    // The hold's amount may be out of date until Validate runs, so it is capped by what the slot
    // has now.
    return ItemStack(hold->Item, std::min(hold->Amount, slot->Stack().Amount()), slot->Stack().Quality());
}

int InventorySlotReservations::GetReservedAmount(int slotIndex, std::optional<int> excludedKey) const {
    int total = 0;
    for (const auto& [key, hold] : holds_) {
        if (hold.SlotIndex != slotIndex || (excludedKey && *excludedKey == key)) continue;
        total += hold.Amount;
    }
    return total;
}

int InventorySlotReservations::GetAvailableAmount(int slotIndex) const {
    InventorySlot buffer;
    const InventorySlot* slot = SlotAt(slotIndex, buffer);
    if (slot == nullptr) return 0;
    // Holds can exceed a slot that has shrunk since the last Validate, hence the floor at 0.
    return std::max(0, slot->Stack().Amount() - GetReservedAmount(slotIndex));
}

int InventorySlotReservations::CountHolds(int slotIndex) const {
    return static_cast<int>(
        std::count_if(holds_.begin(), holds_.end(), [slotIndex](const auto& entry) { return entry.second.SlotIndex == slotIndex; }));
}

// Walks the holds in key order and deals out each slot's items as it goes. If a slot drops to 5
// items while key 1 holds 4 and key 2 holds 3, key 1 keeps 4, key 2 shrinks to 1, and the result
// is true.
bool InventorySlotReservations::Validate() {
    bool changed = false;
    std::map<int, int> leftInSlot;
    for (auto it = holds_.begin(); it != holds_.end();) {
        Hold& hold = it->second;
        InventorySlot buffer;
        const InventorySlot* slot = SlotAt(hold.SlotIndex, buffer);
        if (slot == nullptr || slot->Stack().Item() != hold.Item) {
            it = holds_.erase(it);
            changed = true;
            continue;
        }
        // Inserts the slot's full amount for the first hold met on it; later holds of that slot
        // get the remainder already stored.
        const auto left = leftInSlot.try_emplace(hold.SlotIndex, slot->Stack().Amount()).first;
        const int kept = std::min(hold.Amount, left->second);
        left->second -= kept;
        if (kept < 1) {
            it = holds_.erase(it);
            changed = true;
            continue;
        }
        if (kept != hold.Amount) {
            hold.Amount = kept;
            changed = true;
        }
        ++it;
    }
    return changed;
}

} // namespace Runtime::Inventory
