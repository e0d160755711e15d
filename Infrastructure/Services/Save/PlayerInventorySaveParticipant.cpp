/*
 * Saves and restores the inventory as one record through a mapper, which does the slot conversion
 * in both directions. Restore first warns about slots that do not fit, then applies the contents
 * and finally the selection.
 */
#include "Infrastructure/Services/Save/PlayerInventorySaveParticipant.h"

#include <string>

#include "Engine/Core/Log.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySaveMapper.h"

namespace Infrastructure::Services::Save {

void PlayerInventorySaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (!IsReady()) return;
    saveData.Inventory = mapper_->Capture(inventory_, inventory_->SelectedSlotIndex());
}

void PlayerInventorySaveParticipant::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    if (!IsReady() || !saveData.Inventory) return;
    // The inventory ignores a slot it does not have; the record must not vanish unheard.
    if (saveData.Inventory->Slots) {
        const auto& slots = *saveData.Inventory->Slots;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            // Null entries pass without a warning. With 20 slots, indexes 0 to 19 pass, while -1
            // and 20 are reported; the loop only logs and leaves the record in place.
            if (!slots[i] || (slots[i]->SlotIndex >= 0 && slots[i]->SlotIndex < inventory_->SlotsLength())) continue;
            Engine::Log::Warning("Save: Inventory.Slots[" + std::to_string(i) + "].SlotIndex is " +
                                 std::to_string(slots[i]->SlotIndex) + ", outside the inventory's " +
                                 std::to_string(inventory_->SlotsLength()) + " slots; its record is skipped.");
        }
    }
    mapper_->Restore(inventory_, &*saveData.Inventory,
                     [this](const std::string& id) { return catalog_->ResolveSavedItem(id, "Inventory").get(); });
    // The selection is a separate step after the slots are filled, mirroring capture, which passes
    // the index beside the inventory.
    inventory_->SelectSlot(saveData.Inventory->SelectedSlotIndex);
}

} // namespace Infrastructure::Services::Save
