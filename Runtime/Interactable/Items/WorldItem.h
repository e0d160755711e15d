#pragma once
#include <memory>
#include <string>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/ItemQuality.h"
#include "Engine/Scene/Behaviour.h"
#include "Infrastructure/Services/PlayerSaves/WorldItemSaveData.h"
#include "Runtime/Factory/ISceneObjectSpawnListener.h"
#include "Runtime/Interactable/Base/IInteractable.h"

namespace Infrastructure::Services::Save { class ISaveRequestService; }

namespace Runtime::Interactable::Items {

class WorldItemsService;

// A pick-up: an item, an amount and a quality that go into the player's inventory.
// Items authored in the scene are deactivated when taken (the save records them as
// gone); items spawned during play (corpses, drops) are destroyed and leave the list.
class WorldItem : public Engine::Behaviour,
                  public Base::IInteractable,
                  public Factory::ISceneObjectSpawnListener {
public:
    using InventoryItemConfig = Config::Inventory::Item::InventoryItemConfig;
    using ItemQuality = Config::Inventory::Item::ItemQuality;

    // Set by the scene builder.
    std::shared_ptr<const InventoryItemConfig> Item;
    bool DestroyOnPickup = true;
    // Kept at 1 or more.
    int Amount = 1;
    ItemQuality Quality = ItemQuality::Common;

    void Construct(WorldItemsService* worldItemsService,
                   Infrastructure::Services::Save::ISaveRequestService* saveRequests);

    void Awake() override;
    bool TryInteract(Player::Interactor& interactor) override;
    void OnSpawnedByFactory() override;
    virtual bool CanPickup(Player::Interactor& interactor);
    virtual bool TryGetItem(const InventoryItemConfig*& item) const;
    virtual void OnPickedUp();
    virtual void OnValidate();

    Infrastructure::Services::PlayerSaves::WorldItemSaveData CaptureSave(const std::string& objectId) const;
    // The record the save keeps; false, with one warning naming the item, for an item
    // without an item (such a record would fail validation and stop every later save).
    bool TryCaptureSave(const std::string& objectId,
                        Infrastructure::Services::PlayerSaves::WorldItemSaveData& data) const;
    // Nothing for a missing record; an id that no longer resolves leaves no item.
    void RestoreSave(const Infrastructure::Services::PlayerSaves::WorldItemSaveData* saveData,
                     std::shared_ptr<const InventoryItemConfig> item);

protected:
    WorldItemsService* worldItemsService_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;

private:
    mutable bool itemlessWarned_ = false;
};

} // namespace Runtime::Interactable::Items
