/*
 * Saved form of one occupied inventory slot, held in InventorySaveData's Slots, so an empty slot
 * has no record.
 */
#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct InventorySlotSaveData {
    int SlotIndex = 0;
    NullableString ItemId;
    int Amount = 0;
    // An ItemQuality value.
    int Quality = 0;

    bool operator==(const InventorySlotSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
