/*
 * Saved line of a merchant delivery: an item id, which may be null, with its count.
 */
#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct MerchantDeliveryItemSaveData {
    NullableString ItemId;
    int Amount = 0;

    bool operator==(const MerchantDeliveryItemSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
