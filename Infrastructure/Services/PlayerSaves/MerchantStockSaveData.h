/*
 * Saved stock line of a merchant: how many of one item remain, under a nullable id.
 */
#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct MerchantStockSaveData {
    NullableString ItemId;
    int Remaining = 0;

    bool operator==(const MerchantStockSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
