#include "Runtime/Interactable/Items/WorldItem.h"

#include "Engine/DI/Container.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"

namespace Runtime::Interactable::Items {

void WorldItem::OnInject(Engine::DI::Container& container) { container.Call(*this, &WorldItem::Construct); }
void WorldItem::Construct(WorldItemsService* worldItemsService,
                          Infrastructure::Services::Save::ISaveRequestService* saveRequests) {
    worldItemsService_ = worldItemsService;
    saveRequests_ = saveRequests;
}
bool WorldItem::TryInteract(Player::Interactor&) { return false; }
void WorldItem::OnSpawnedByFactory() {}
bool WorldItem::CanPickup(Player::Interactor&) { return true; }
bool WorldItem::TryGetItem(const InventoryItemConfig*& item) const {
    item = Item.get();
    return item != nullptr;
}
void WorldItem::OnPickedUp() {}
void WorldItem::OnValidate() {}
Infrastructure::Services::PlayerSaves::WorldItemSaveData WorldItem::CaptureSave(const std::string&) const { return {}; }
void WorldItem::RestoreSave(const Infrastructure::Services::PlayerSaves::WorldItemSaveData*,
                            std::shared_ptr<const InventoryItemConfig>) {}

} // namespace Runtime::Interactable::Items
