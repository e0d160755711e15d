#include "Infrastructure/Services/Save/PlayerInventorySaveParticipant.h"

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
    mapper_->Restore(inventory_, &*saveData.Inventory,
                     [this](const std::string& id) { return catalog_->ResolveSavedItem(id, "Inventory").get(); });
    inventory_->SelectSlot(saveData.Inventory->SelectedSlotIndex);
}

} // namespace Infrastructure::Services::Save
