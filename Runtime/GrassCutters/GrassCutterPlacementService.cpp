/*
 * Exchanges one item for a working mower. TryPlace checks everything it can first, takes the item,
 * asks the marker to install, and returns the item if that fails, so a refused placement normally
 * costs nothing.
 */
#include "Runtime/GrassCutters/GrassCutterPlacementService.h"

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/GrassCutters/GrassCutterPlacementMarker.h"
#include "Runtime/Inventory/Inventory.h"

namespace Runtime::GrassCutters {

void GrassCutterPlacementService::Construct(Infrastructure::Services::Save::ISaveRequestService* saveRequests) {
    saveRequests_ = &Engine::RequireNotNull(saveRequests, "saveRequests");
}

// Compares by identity, so another config object with equal contents does not match. The null test
// keeps a null item from matching an unset Item.
bool GrassCutterPlacementService::Supports(const Config::Inventory::Item::InventoryItemConfig* item) const {
    return item != nullptr && item == Item.get();
}

bool GrassCutterPlacementService::TryPlace(GrassCutterPlacementMarker* marker,
                                           const Config::Inventory::Item::InventoryItemConfig* item,
                                           Inventory::Inventory* inventory) {
    if (marker == nullptr || !marker->IsAvailable() || !Supports(item) || inventory == nullptr) return false;
    // Stays -1 when no slot holds the item, which ends the attempt below before anything is taken.
    int slotIndex = -1;
    for (int i = 0; i < inventory->SlotsLength(); ++i) {
        Inventory::InventorySlot slot;
        if (inventory->TryGetSlot(i, slot) && !slot.IsEmpty() && slot.Stack().Item() == item) {
            slotIndex = i;
            break;
        }
    }
    Inventory::ItemStack taken;
    if (slotIndex < 0 || !inventory->TryTakeFromSlot(slotIndex, 1, taken)) return false;
    // The item is already out of the inventory here, so a mower is not revived without payment.
    if (marker->TryInstall()) {
        if (saveRequests_) saveRequests_->RequestCheckpoint();
        return true;
    }
    // Tries the original slot first, then the inventory as a whole; the error is logged only when
    // both refuse the stack.
    if (!inventory->TryAddStackToSlot(slotIndex, taken) && !inventory->TryAddStack(taken))
        Engine::Log::Error(Describe() + ": the mower could not be set up and its item '" + item->RuntimeId() +
                           "' could not be put back.");
    return false;
}

} // namespace Runtime::GrassCutters
