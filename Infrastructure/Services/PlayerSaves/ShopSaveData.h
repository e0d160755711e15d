#pragma once
#include "Infrastructure/Services/PlayerSaves/MerchantDeliveryItemSaveData.h"
#include "Infrastructure/Services/PlayerSaves/MerchantStockSaveData.h"
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct ShopSaveData {
    // The wallet's balance.
    int Coins = 0;
    int LastRestockDay = 0;
    // Day the pending order arrives; 0 when none.
    int ScheduledDeliveryDay = 0;
    NullableList<std::string> InitializedDayGatedItems{std::in_place};
    NullableList<MerchantStockSaveData> Stock{std::in_place};
    // Ordered, not yet delivered.
    NullableList<MerchantDeliveryItemSaveData> PendingDelivery{std::in_place};
    // Delivered, waiting in the delivery chest.
    NullableList<MerchantDeliveryItemSaveData> DeliveredCargo{std::in_place};

    bool operator==(const ShopSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
