#pragma once
#include "Infrastructure/Services/PlayerSaves/InventorySlotSaveData.h"
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct InventorySaveData {
    int SelectedSlotIndex = 0;
    // One entry per occupied slot, in slot order.
    NullableList<InventorySlotSaveData> Slots{std::in_place};

    bool operator==(const InventorySaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
