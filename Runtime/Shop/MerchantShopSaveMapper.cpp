/*
 * Translates between the live shop objects and the shop section of a save. Capture reads the
 * wallet, shop and chest into nullable lists, and Restore filters the gaps out of those lists
 * before handing plain containers back to the same objects. Stock and pending lines go through
 * ToMap, while chest cargo is passed on line by line.
 */
#include "Runtime/Shop/MerchantShopSaveMapper.h"

#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/WalletService.h"

namespace Runtime::Shop {

namespace PlayerSaves = Infrastructure::Services::PlayerSaves;

namespace {
// Item id to value with a repeated id keeping its last value, in first-seen order.
template <class Line, class Read>
std::vector<std::pair<std::string, int>> ToMap(const PlayerSaves::NullableList<Line>& lines, Read read) {
    // Lines that are null or have no id are skipped, and a missing list gives an empty map. The
    // lines A 3, B 1, A 5 become A 5, B 1: the later value replaces the first but keeps its
    // position.
    std::vector<std::pair<std::string, int>> map;
    if (!lines) return map;
    for (const auto& line : *lines) {
        if (!line || !line->ItemId) continue;
        const int value = read(*line);
        bool found = false;
        for (auto& entry : map) {
            if (entry.first == *line->ItemId) {
                entry.second = value;
                found = true;
            }
        }
        if (!found) map.emplace_back(*line->ItemId, value);
    }
    return map;
}
} // namespace

PlayerSaves::ShopSaveData MerchantShopSaveMapper::Capture(const MerchantShopService& shop, const WalletService& wallet,
                                                          MerchantDeliveryChest& chest) {
    PlayerSaves::ShopSaveData data;
    data.Coins = wallet.Balance();
    data.LastRestockDay = shop.LastRestockDay();
    data.ScheduledDeliveryDay = shop.ScheduledDeliveryDay();
    // The lists are written through without a check, so a default-constructed ShopSaveData must
    // already contain them.
    for (const auto& id : shop.CaptureInitializedDayGatedItems()) data.InitializedDayGatedItems->push_back(id);
    for (const auto& [id, remaining] : shop.CaptureStock()) data.Stock->push_back(PlayerSaves::MerchantStockSaveData{id, remaining});
    for (const auto& [id, amount] : shop.CapturePendingDelivery()) {
        data.PendingDelivery->push_back(PlayerSaves::MerchantDeliveryItemSaveData{id, amount});
    }
    for (const auto& line : chest.Capture()) data.DeliveredCargo->push_back(line);
    return data;
}

void MerchantShopSaveMapper::Restore(const PlayerSaves::ShopSaveData& data, MerchantShopService& shop, WalletService& wallet,
                                     MerchantDeliveryChest& chest, int savedCalendarDay) {
    wallet.Restore(data.Coins);
    std::vector<std::string> gated;
    if (data.InitializedDayGatedItems) {
        for (const auto& id : *data.InitializedDayGatedItems) {
            if (id) gated.push_back(*id);
        }
    }
    // The saved calendar day travels along so the stock can be restored against the day of the
    // save; the shop uses its live calendar when that value is below 1.
    shop.RestoreState(ToMap(data.Stock, [](const auto& l) { return l.Remaining; }), data.LastRestockDay,
                      ToMap(data.PendingDelivery, [](const auto& l) { return l.Amount; }), data.ScheduledDeliveryDay, gated,
                      savedCalendarDay);
    std::vector<PlayerSaves::MerchantDeliveryItemSaveData> cargo;
    if (data.DeliveredCargo) {
        for (const auto& line : *data.DeliveredCargo) {
            // Cargo is not merged by id, so two lines for one item reach the chest as two stacks
            // and their amounts add up.
            if (line) cargo.push_back(*line);
        }
    }
    // Capturing the shop by reference is enough because the chest uses the resolver only during
    // this call.
    chest.Restore(&cargo, [&shop](const std::string& id) { return shop.ResolveCatalogItem(id); });
}

} // namespace Runtime::Shop
