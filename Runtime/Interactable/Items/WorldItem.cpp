#include "Runtime/Interactable/Items/WorldItem.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Interactable/Items/ICorpsePose.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Player/Interactor.h"

namespace Runtime::Interactable::Items {

namespace PlayerSaves = Infrastructure::Services::PlayerSaves;

namespace {
bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
} // namespace

void WorldItem::Construct(WorldItemsService* worldItemsService,
                          Infrastructure::Services::Save::ISaveRequestService* saveRequests) {
    worldItemsService_ = worldItemsService;
    saveRequests_ = saveRequests;
}

void WorldItem::Awake() { OnValidate(); }

void WorldItem::OnValidate() { Amount = std::max(1, Amount); }

bool WorldItem::TryInteract(Player::Interactor& interactor) {
    if (!IsActiveAndEnabled()) return false;
    ::Runtime::Inventory::Inventory* inventory = interactor.Inventory();
    if (!inventory || !CanPickup(interactor)) return false;
    const InventoryItemConfig* item = nullptr;
    if (!TryGetItem(item)) return false;
    if (!inventory->CanAdd(item, Amount, Quality)) return false;
    // CanAdd said yes, but the add can still refuse: the item then stays where it is.
    if (!inventory->TryAdd(item, Amount, Quality)) return false;

    const char* sound = GetComponent<ICorpsePose>() ? "corpse_pickup" : "item_pickup";
    Audio::GameAudio::Play(sound, GetTransform().Position(), 1.0f);
    // The last use of this object: a taken corpse is destroyed.
    OnPickedUp();
    return true;
}

void WorldItem::OnSpawnedByFactory() {
    if (worldItemsService_) worldItemsService_->AddSpawned(this);
}

bool WorldItem::CanPickup(Player::Interactor& /*interactor*/) { return true; }

bool WorldItem::TryGetItem(const InventoryItemConfig*& item) const {
    item = Item.get();
    return item != nullptr;
}

void WorldItem::OnPickedUp() {
    // Asked first: a spawned item may be freed at once below.
    if (saveRequests_) saveRequests_->RequestSave();
    if (DestroyOnPickup) {
        if (worldItemsService_ && worldItemsService_->IsSpawned(this)) {
            // A taken corpse or drop is never re-created on load: it leaves the scene and
            // the save instead of piling up inactive with every wave.
            worldItemsService_->RemoveSpawned(this);
            Engine::Destroy(GetGameObject());
        } else {
            // Scene items stay, inactive, so the save records them as taken.
            GetGameObject().SetActive(false);
        }
    }
}

PlayerSaves::WorldItemSaveData WorldItem::CaptureSave(const std::string& objectId) const {
    PlayerSaves::WorldItemSaveData data;
    data.ObjectId = objectId;
    data.ItemId = Item ? Item->RuntimeId() : std::string();
    data.Amount = Amount;
    data.Quality = static_cast<int>(Quality);
    data.Exists = GetGameObject().ActiveSelf();
    data.Position = PlayerSaves::SerializableVector3(GetTransform().Position());
    data.Rotation = PlayerSaves::SerializableQuaternion(GetTransform().Rotation());
    return data;
}

bool WorldItem::TryCaptureSave(const std::string& objectId, PlayerSaves::WorldItemSaveData& data) const {
    const std::string itemId = Item ? Item->RuntimeId() : std::string();
    if (itemId.empty()) {
        // A record without an item fails validation and would stop every later save.
        if (!itemlessWarned_) {
            itemlessWarned_ = true;
            Engine::Log::Warning("WorldItem '" + GetGameObject().Name() + "' (" + objectId +
                                 ") has no item and is left out of the save.");
        }
        return false;
    }
    data = CaptureSave(objectId);
    return true;
}

void WorldItem::RestoreSave(const PlayerSaves::WorldItemSaveData* saveData,
                            std::shared_ptr<const InventoryItemConfig> item) {
    if (!saveData) return;
    Item = std::move(item);
    Amount = std::max(1, saveData->Amount);
    const int quality = saveData->Quality;
    Quality = quality >= 0 && quality <= static_cast<int>(ItemQuality::Epic) ? static_cast<ItemQuality>(quality)
                                                                            : ItemQuality::Common;
    const glm::vec3 position = saveData->Position.ToVector3();
    const glm::quat rotation = saveData->Rotation.ToQuaternion();
    if (IsFinite(position) && IsFinite(rotation)) GetTransform().SetPositionAndRotation(position, rotation);
    GetGameObject().SetActive(saveData->Exists);
    if (saveData->Exists) {
        if (ICorpsePose* corpse = GetComponent<ICorpsePose>()) corpse->RestoreSettledPose();
    }
}

} // namespace Runtime::Interactable::Items
