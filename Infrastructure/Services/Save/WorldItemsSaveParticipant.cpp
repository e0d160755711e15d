#include "Infrastructure/Services/Save/WorldItemsSaveParticipant.h"

#include <cstdio>
#include <unordered_set>

#include "Engine/Platform/IRandomValueSource.h"
#include "Engine/Scene/GameObject.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"
#include "Infrastructure/Services/Save/IdentifiedSection.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"

namespace Infrastructure::Services::Save {

using PlayerSaves::SaveIdentity;
using Runtime::Interactable::Items::WorldItem;

namespace {

// 32 hexadecimal digits without dashes, from a random version-4 GUID.
std::string NewGuidDigits(Engine::IRandomValueSource& random) {
    std::uint64_t high = random.Bits();
    std::uint64_t low = random.Bits();
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    char digits[33];
    std::snprintf(digits, sizeof digits, "%016llx%016llx", static_cast<unsigned long long>(high),
                  static_cast<unsigned long long>(low));
    return digits;
}

// The item's save id, giving it one when it has none: a generated id for items spawned
// during play, or its current path fixed as its id so a later move keeps it.
std::string EnsureIdentity(WorldItem& item, Engine::IRandomValueSource& random) {
    auto* identity = item.GetGameObject().GetComponent<SaveIdentity>();
    if (identity == nullptr) {
        identity = &item.GetGameObject().AddComponent<SaveIdentity>();
        identity->SetId("WorldItem_" + (item.Item ? item.Item->RuntimeId() : std::string()) + "_" + NewGuidDigits(random));
    } else if (PlayerSaves::IsBlankText(identity->Id)) {
        identity->SetId(identity->RuntimeId());
    }
    return identity->RuntimeId();
}

} // namespace

void WorldItemsSaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (items_ == nullptr || random_ == nullptr) return;
    if (!saveData.WorldItems) saveData.WorldItems.emplace();
    saveData.WorldItems->clear();
    PlayerSaves::WorldItemSaveData record;
    for (const auto& list : {items_->SceneItems(), items_->SpawnedItems()}) {
        for (WorldItem* item : list) {
            if (item == nullptr) continue;
            // An item without an item config is warned about by the item and left out.
            if (item->TryCaptureSave(EnsureIdentity(*item, *random_), record)) saveData.WorldItems->emplace_back(record);
        }
    }
}

void WorldItemsSaveParticipant::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    if (items_ == nullptr || catalog_ == nullptr || identities_ == nullptr || !saveData.WorldItems) return;
    std::unordered_set<std::string> restored;
    std::string id;
    for (const auto& list : {items_->SceneItems(), items_->SpawnedItems()}) {
        for (WorldItem* item : list) {
            if (item == nullptr || !identities_->TryGetIdentity(item, id)) continue;
            const PlayerSaves::WorldItemSaveData* record = FindFirstRecord(saveData.WorldItems, id);
            if (record == nullptr) continue;
            item->RestoreSave(record, catalog_->ResolveSavedItem(record->ItemId.value_or(""), "WorldItems"));
            restored.insert(id);
        }
    }
    if (factory_ == nullptr) return;
    for (const auto& entry : *saveData.WorldItems) {
        if (!entry || !entry->Exists || PlayerSaves::IsBlank(entry->ObjectId)) continue;
        const std::string& objectId = *entry->ObjectId;
        // The first record of an id wins: a repeated one never makes a second copy.
        if (!restored.insert(objectId).second) continue;
        const auto item = catalog_->ResolveSavedItem(entry->ItemId.value_or(""), "WorldItems");
        const Engine::Template* itemTemplate = nullptr;
        if (!item || !catalog_->TryGetWorldItemTemplate(item.get(), itemTemplate)) continue;
        glm::quat rotation = entry->Rotation.ToQuaternion();
        if (!(glm::dot(rotation, rotation) > 1e-6f)) rotation = glm::quat(1, 0, 0, 0);
        auto* copy = factory_->Spawn<WorldItem>(itemTemplate, entry->Position.ToVector3(), rotation, nullptr);
        if (copy == nullptr) continue;
        auto* identity = copy->GetGameObject().GetComponent<SaveIdentity>();
        if (identity == nullptr) identity = &copy->GetGameObject().AddComponent<SaveIdentity>();
        identity->SetId(objectId);
        copy->RestoreSave(&*entry, item);
        items_->AddSpawned(copy);
    }
}

} // namespace Infrastructure::Services::Save
