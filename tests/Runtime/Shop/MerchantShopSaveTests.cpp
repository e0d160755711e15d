/*
 * Follows the shop section of a player save through MerchantShopSaveMapper in both directions. The
 * first test captures a shop, wallet and chest, sends them through the serializer and validator,
 * and restores them into a fresh world that must capture the same data. The second restores
 * hand-made data with unknown ids and no usable day. Both rely on the catalogue to turn saved ids
 * back into items.
 */
#include <gtest/gtest.h>

#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Runtime/Shop/MerchantShopSaveMapper.h"
#include "ShopWorld.h"

namespace {

using Runtime::Shop::MerchantShopSaveMapper;
using namespace ShopFixtures;

TEST(MerchantShopSave, TheShopSectionRoundTripsThroughTheSaveFileAndPassesTheValidator) {
    auto seed = MakeProduct(MakeItem("seed", 10), 10, 5);
    // This product can first be bought on day 3, so on day 4 it has already been rolled. That puts
    // a day-gated item in the saved state.
    auto catalyst = MakeProduct(MakeItem("catalyst", 10), 50, 10, 3);
    auto catalog = MakeCatalog({MakeRule(seed, 1.0f, {{12, 1.0f}}), MakeRule(catalyst, 1.0f, {{2, 1.0f}})});
    ShopWorld world(catalog);
    world.calendar.day = 4;
    ASSERT_TRUE(world.shop->RestockForDay(4));
    world.wallet.Restore(500);
    Runtime::Shop::MerchantTransactionFailure failure;
    // Three seeds at 10 coins take the balance from 500 to 470 and leave an order pending for day
    // 5.
    ASSERT_TRUE(world.shop->TryBuy(seed.get(), 30 / 10, failure));
    std::vector<Runtime::Inventory::ItemStack> cargo = {Runtime::Inventory::ItemStack(catalyst->Item.get(), 2)};
    // Fills the delivered cargo as well, so the comparison covers the chest's part of the save.
    world.chest->Store(&cargo);

    Infrastructure::Services::PlayerSaves::PlayerSaveData save;
    *save.Shop = MerchantShopSaveMapper::Capture(*world.shop, world.wallet, *world.chest);
    Infrastructure::Services::PlayerSaves::PlayerSaveJsonSerializer serializer;
    const auto loaded = serializer.Deserialize(serializer.Serialize(save));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_NO_THROW(Infrastructure::Services::PlayerSaves::PlayerSaveValidator().ValidateOrThrow(*loaded));
    EXPECT_EQ(*loaded->Shop, *save.Shop);

    // A separate world on the same catalogue, so equal captures can only come from the restored
    // data.
    ShopWorld restored(catalog);
    restored.calendar.day = 4;
    MerchantShopSaveMapper::Restore(*loaded->Shop, *restored.shop, restored.wallet, *restored.chest, 4);
    EXPECT_EQ(MerchantShopSaveMapper::Capture(*restored.shop, restored.wallet, *restored.chest), *save.Shop);
    EXPECT_EQ(restored.wallet.Balance(), 470);
    EXPECT_EQ(restored.shop->GetDeliveryTimeText(), "день 5, 05:00");
    // Stock for day 4 is in the save and the gated product is marked as rolled, so restoring must
    // not draw new random amounts.
    EXPECT_EQ(restored.random.Draws(), 0);
}

TEST(MerchantShopSave, UnknownIdsAndAMissingDayAreDroppedAndNothingElseIsLost) {
    auto seed = MakeProduct(MakeItem("seed", 10), 10, 5);
    ShopWorld world(MakeCatalog({MakeRule(seed, 1.0f, {{12, 1.0f}})}));
    world.calendar.day = 6;
    Infrastructure::Services::PlayerSaves::ShopSaveData data;
    data.Coins = 90;
    data.LastRestockDay = 6;
    // Day 0 stands for no scheduled day, yet a seed order is pending. The order is kept and set to
    // day 1, which is already past on day 6.
    data.ScheduledDeliveryDay = 0;
    data.Stock->push_back(Infrastructure::Services::PlayerSaves::MerchantStockSaveData{"gone", 3});
    data.Stock->push_back(Infrastructure::Services::PlayerSaves::MerchantStockSaveData{"seed", 4});
    data.PendingDelivery->push_back(Infrastructure::Services::PlayerSaves::MerchantDeliveryItemSaveData{"gone", 2});
    data.PendingDelivery->push_back(Infrastructure::Services::PlayerSaves::MerchantDeliveryItemSaveData{"seed", 2});
    data.DeliveredCargo->push_back(Infrastructure::Services::PlayerSaves::MerchantDeliveryItemSaveData{"gone", 5});
    data.DeliveredCargo->push_back(Infrastructure::Services::PlayerSaves::MerchantDeliveryItemSaveData{"seed", 7});
    // The day passed here is 0, although the calendar stands at 6.
    MerchantShopSaveMapper::Restore(data, *world.shop, world.wallet, *world.chest, 0);
    EXPECT_EQ(world.wallet.Balance(), 90);
    EXPECT_EQ(world.shop->CaptureStock(), (Runtime::Shop::MerchantStockMap{{"seed", 4}}));
    EXPECT_EQ(world.shop->CapturePendingDelivery(), (Runtime::Shop::MerchantPendingMap{{"seed", 2}}));
    EXPECT_EQ(world.shop->ScheduledDeliveryDay(), 1);
    EXPECT_EQ(world.chest->Capture(), (std::vector<Infrastructure::Services::PlayerSaves::MerchantDeliveryItemSaveData>{{"seed", 7}}));
}

} // namespace
