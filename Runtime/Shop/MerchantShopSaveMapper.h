#pragma once
#include "Infrastructure/Services/PlayerSaves/ShopSaveData.h"

namespace Runtime::Shop {

class MerchantDeliveryChest;
class MerchantShopService;
class WalletService;

// The shop section of the save: coins, the day's stock, the pending order and the chest.
class MerchantShopSaveMapper {
public:
    static Infrastructure::Services::PlayerSaves::ShopSaveData Capture(const MerchantShopService& shop,
                                                                       const WalletService& wallet,
                                                                       MerchantDeliveryChest& chest);
    // Coins first, then the shop with the saved calendar day, then the chest. Empty and
    // repeated lines are tolerated: a repeated id keeps its last value.
    static void Restore(const Infrastructure::Services::PlayerSaves::ShopSaveData& data, MerchantShopService& shop,
                        WalletService& wallet, MerchantDeliveryChest& chest, int savedCalendarDay);
};

} // namespace Runtime::Shop
