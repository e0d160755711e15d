/*
 * Moves the calendar, shop, wallet, chest and placed pots between the live services and three save
 * sections. Both directions are all or nothing: one missing dependency skips every section, so the
 * sections cannot come from different moments. Restoring applies the shop first, then the pots,
 * then the calendar.
 */
#include "Infrastructure/Services/Save/ShopStateSaveParticipant.h"

#include <vector>

#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Shop/MerchantShopSaveMapper.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/PotPlacementService.h"
#include "Runtime/Shop/WalletService.h"

namespace Infrastructure::Services::Save {

// The pot item counts as a dependency because restoring the pots needs it; the catalog is tested
// first, since it is called to get that item.
bool ShopStateSaveParticipant::AllPresent() const {
    return calendar_ != nullptr && wallet_ != nullptr && shop_ != nullptr && chest_ != nullptr &&
           potPlacement_ != nullptr && catalog_ != nullptr && catalog_->PlaceablePotItem() != nullptr;
}

void ShopStateSaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (!AllPresent()) return;
    PlayerSaves::CalendarSaveData calendar;
    calendar.DayIndex = calendar_->DayIndex();
    calendar.Hour = calendar_->Hour();
    saveData.Calendar = calendar;
    saveData.Shop = Runtime::Shop::MerchantShopSaveMapper::Capture(*shop_, *wallet_, *chest_);
    // Starts a new list, so no placed pots is saved as an empty section and earlier records are
    // dropped.
    saveData.PlacedPots.emplace();
    for (auto& placed : potPlacement_->Capture()) saveData.PlacedPots->emplace_back(std::move(placed));
}

void ShopStateSaveParticipant::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    if (!AllPresent()) return;
    // A tree without these sections (a fresh one that lost them) restores as a new game's.
    const PlayerSaves::CalendarSaveData calendar = saveData.Calendar.value_or(PlayerSaves::CalendarSaveData{});
    const PlayerSaves::ShopSaveData shop = saveData.Shop.value_or(PlayerSaves::ShopSaveData{});
    // The saved day is passed in because the calendar still holds its old one here.
    Runtime::Shop::MerchantShopSaveMapper::Restore(shop, *shop_, *wallet_, *chest_, calendar.DayIndex);
    std::vector<PlayerSaves::PlacedPotSaveData> placed;
    if (saveData.PlacedPots) {
        for (const auto& record : *saveData.PlacedPots) {
            // Null entries are dropped.
            if (record) placed.push_back(*record);
        }
    }
    potPlacement_->Restore(&placed, catalog_->PlaceablePotItem().get());
    calendar_->Restore(calendar.DayIndex, calendar.Hour);
}

} // namespace Infrastructure::Services::Save
