#include "Infrastructure/Services/Save/WorldItemsSaveParticipant.h"

#include <cstdio>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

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

// A generated id no live item holds. A replayed random stream (a run continued under its
// seed, or forked from one state) draws the ids it drew before, which the save may have
// brought back already; a taken one is drawn again, and a source that keeps repeating
// itself is outlasted by a counter.
std::string NewItemId(const WorldItem& item, Engine::IRandomValueSource& random,
                      const std::unordered_set<std::string>& taken) {
    const std::string prefix = "WorldItem_" + (item.Item ? item.Item->RuntimeId() : std::string()) + "_";
    constexpr int Draws = 8;
    std::string id;
    for (int draw = 0; draw < Draws; ++draw) {
        id = prefix + NewGuidDigits(random);
        if (taken.count(id) == 0) return id;
    }
    const std::string drawn = id;
    for (int suffix = 2;; ++suffix) {
        id = drawn + "_" + std::to_string(suffix);
        if (taken.count(id) == 0) return id;
    }
}

// The item's save id when it has one: the id set on it, or its current path fixed as its id
// so a later move keeps it. Empty for an item without a SaveIdentity.
std::string FixedIdentity(WorldItem& item) {
    auto* identity = item.GetGameObject().GetComponent<SaveIdentity>();
    if (identity == nullptr) return {};
    if (PlayerSaves::IsBlankText(identity->Id)) identity->SetId(identity->RuntimeId());
    return identity->RuntimeId();
}

// The item's save id, giving an item spawned during play a generated one no other live item
// holds.
std::string EnsureIdentity(WorldItem& item, Engine::IRandomValueSource& random, std::unordered_set<std::string>& taken) {
    std::string id = FixedIdentity(item);
    if (!id.empty()) return id;
    id = NewItemId(item, random, taken);
    item.GetGameObject().AddComponent<SaveIdentity>().SetId(id);
    taken.insert(id);
    return id;
}

} // namespace

void WorldItemsSaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (items_ == nullptr || random_ == nullptr) return;
    if (!saveData.WorldItems) saveData.WorldItems.emplace();
    saveData.WorldItems->clear();
    const std::vector<WorldItem*> lists[] = {items_->SceneItems(), items_->SpawnedItems()};
    // Every id already given, before any new one is drawn.
    std::unordered_set<std::string> taken;
    for (const auto& list : lists) {
        for (WorldItem* item : list) {
            if (item == nullptr) continue;
            if (std::string id = FixedIdentity(*item); !id.empty()) taken.insert(std::move(id));
        }
    }
    PlayerSaves::WorldItemSaveData record;
    for (const auto& list : lists) {
        for (WorldItem* item : list) {
            if (item == nullptr) continue;
            // An item without an item config is warned about by the item and left out.
            if (item->TryCaptureSave(EnsureIdentity(*item, *random_, taken), record)) saveData.WorldItems->emplace_back(record);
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
