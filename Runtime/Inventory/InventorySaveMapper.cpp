/*
 * Copies an inventory into a plain save record and rebuilds it from one. Items travel as string
 * ids, so the way back needs the caller's resolver to find their assets.
 */
#include "Runtime/Inventory/InventorySaveMapper.h"

#include "Config/Inventory/Item/InventoryItemConfig.h"

namespace Runtime::Inventory {

using Infrastructure::Services::PlayerSaves::InventorySaveData;
using Infrastructure::Services::PlayerSaves::InventorySlotSaveData;

InventorySaveData InventorySaveMapper::Capture(const Inventory* inventory, int selectedSlotIndex) const {
    InventorySaveData record;
    record.SelectedSlotIndex = selectedSlotIndex;
    // The list is created before the null check, so a missing inventory gives an empty list and
    // not an absent one.
    record.Slots.emplace();
    if (inventory == nullptr) return record;
    for (int i = 0; i < inventory->SlotsLength(); ++i) {
        InventorySlot slot;
        if (!inventory->TryGetSlot(i, slot)) continue;
        InventorySlotSaveData entry;
        // Empty slots are skipped, so the position in the list is not the slot: occupied slots 0
        // and 3 give two entries with SlotIndex 0 and 3.
        entry.SlotIndex = i;
        entry.ItemId = slot.Stack().Item()->RuntimeId();
        entry.Amount = slot.Stack().Amount();
        entry.Quality = static_cast<int>(slot.Stack().Quality());
        record.Slots->emplace_back(std::move(entry));
    }
    return record;
}

void InventorySaveMapper::Restore(Inventory* inventory, const InventorySaveData* saveData,
                                  const ItemResolver& resolver) const {
    if (inventory == nullptr) return;
    // Clearing comes before the save data is checked, so a null record empties the inventory.
    inventory->Clear();
    if (saveData == nullptr || !saveData->Slots || !resolver) return;
    for (const auto& entry : *saveData->Slots) {
        if (!entry || !entry->ItemId) continue;
        const InventoryItemConfig* item = resolver(*entry->ItemId);
        if (item == nullptr) continue;
        inventory->RestoreSlot(entry->SlotIndex, item, entry->Amount, static_cast<ItemQuality>(entry->Quality));
    }
}

} // namespace Runtime::Inventory
