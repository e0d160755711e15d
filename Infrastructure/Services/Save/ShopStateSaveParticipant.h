/*
 * Groups the services whose saved state has to be applied together, so that a single participant
 * controls their order. It holds plain pointers to injected services and deletes none of them.
 * Readiness, capture and restore share one check, which keeps them from disagreeing about when the
 * group is usable.
 */
#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"

namespace Runtime::Environment { class GameCalendar; }
namespace Runtime::Shop {
class MerchantDeliveryChest;
class MerchantShopService;
class PotPlacementService;
class WalletService;
} // namespace Runtime::Shop

namespace Infrastructure::Services::Save {

class SaveContentCatalog;

// The calendar, the shop with the wallet and the chest, and the bought pots: one
// participant, because they restore in one order (the calendar last).
class ShopStateSaveParticipant final : public ISaveParticipant {
public:
    using Inject = Engine::DI::Inject<Runtime::Environment::GameCalendar*, Runtime::Shop::WalletService*, Runtime::Shop::MerchantShopService*,
                                      Runtime::Shop::MerchantDeliveryChest*, Runtime::Shop::PotPlacementService*,
                                      SaveContentCatalog*>;
    // Null arguments are accepted here and show up later as a participant that is not ready.
    ShopStateSaveParticipant(Runtime::Environment::GameCalendar* calendar, Runtime::Shop::WalletService* wallet,
                             Runtime::Shop::MerchantShopService* shop, Runtime::Shop::MerchantDeliveryChest* chest,
                             Runtime::Shop::PotPlacementService* potPlacement, SaveContentCatalog* catalog)
        : calendar_(calendar), wallet_(wallet), shop_(shop), chest_(chest), potPlacement_(potPlacement), catalog_(catalog) {}

    // One name stands for three sections: Calendar, Shop and PlacedPots.
    std::string Name() const override { return "CalendarShopAndPlacedPots"; }
    bool IsReady() const override { return AllPresent(); }
    void CaptureState(PlayerSaves::PlayerSaveData& saveData) override;
    void RestoreState(PlayerSaves::PlayerSaveData& saveData) override;

private:
    // True only when every pointer is set and the catalog has a placeable pot item.
    bool AllPresent() const;

    Runtime::Environment::GameCalendar* calendar_;
    // Saved within the Shop section, along with the chest.
    Runtime::Shop::WalletService* wallet_;
    Runtime::Shop::MerchantShopService* shop_;
    Runtime::Shop::MerchantDeliveryChest* chest_;
    Runtime::Shop::PotPlacementService* potPlacement_;
    // Used for the pot item that the placed pots are restored with.
    SaveContentCatalog* catalog_;
};

} // namespace Infrastructure::Services::Save
