/*
 * Declares the participant between the live inventory and its save record, with the catalog
 * supplying items by id and the mapper translating slots.
 */
#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"

namespace Runtime::Inventory {
class Inventory;
class InventorySaveMapper;
} // namespace Runtime::Inventory

namespace Infrastructure::Services::Save {

class SaveContentCatalog;

// The player's inventory and its selected slot: the Inventory section.
class PlayerInventorySaveParticipant final : public ISaveParticipant {
public:
    using Inject = Engine::DI::Inject<Runtime::Inventory::Inventory*, SaveContentCatalog*,
                                      Runtime::Inventory::InventorySaveMapper*>;
    PlayerInventorySaveParticipant(Runtime::Inventory::Inventory* inventory, SaveContentCatalog* catalog,
                                   Runtime::Inventory::InventorySaveMapper* mapper)
        : inventory_(inventory), catalog_(catalog), mapper_(mapper) {}

    std::string Name() const override { return "PlayerInventory"; }
    // All three are required even though capture does not use the catalog, so a missing catalog
    // stops capture as well.
    bool IsReady() const override { return inventory_ != nullptr && catalog_ != nullptr && mapper_ != nullptr; }
    void CaptureState(PlayerSaves::PlayerSaveData& saveData) override;
    void RestoreState(PlayerSaves::PlayerSaveData& saveData) override;

private:
    // Borrowed pointers set once in the constructor; the class neither creates nor deletes what
    // they point to.
    Runtime::Inventory::Inventory* inventory_;
    SaveContentCatalog* catalog_;
    Runtime::Inventory::InventorySaveMapper* mapper_;
};

} // namespace Infrastructure::Services::Save
