#pragma once
#include <functional>
#include <string>

#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/PlayerSaves/InventorySaveData.h"
#include "Runtime/Inventory/Inventory.h"

namespace Runtime::Inventory {

// Turns an inventory into its save record and back. Stateless.
class InventorySaveMapper {
public:
    // Maps a saved item id to its asset; nullptr for an id it does not know.
    using ItemResolver = std::function<const InventoryItemConfig*(const std::string& itemId)>;

    using Inject = Engine::DI::Inject<>;

    // One entry per occupied slot, in slot order, keyed by the item's RuntimeId.
    Infrastructure::Services::PlayerSaves::InventorySaveData Capture(const Inventory* inventory,
                                                                     int selectedSlotIndex) const;

    // Clears the inventory, then restores every entry whose item resolves. The selection
    // is left to the caller.
    void Restore(Inventory* inventory, const Infrastructure::Services::PlayerSaves::InventorySaveData* saveData,
                 const ItemResolver& resolver) const;
};

} // namespace Runtime::Inventory
