/*
 * Holds weak references to two separate groups of world items: the scene's, fixed at construction,
 * and the spawned ones, which change during play. SceneItems and SpawnedItems copy the live items
 * out, so a caller may add or remove while walking the result. The service owns none of them.
 */
#include "Runtime/Interactable/Items/WorldItemsService.h"

#include <algorithm>

#include "Runtime/Interactable/Items/WorldItem.h"

namespace Runtime::Interactable::Items {

namespace {
std::vector<WorldItem*> Live(const std::vector<Engine::WeakRef<WorldItem>>& items) {
    std::vector<WorldItem*> live;
    live.reserve(items.size());
    for (const auto& item : items) {
        if (WorldItem* object = item.GetLive()) live.push_back(object);
    }
    return live;
}
} // namespace

WorldItemsService::WorldItemsService(const std::vector<WorldItem*>& sceneItems) {
    sceneItems_.reserve(sceneItems.size());
    for (WorldItem* item : sceneItems) sceneItems_.emplace_back(item);
}

std::vector<WorldItem*> WorldItemsService::SceneItems() const { return Live(sceneItems_); }

std::vector<WorldItem*> WorldItemsService::SpawnedItems() const { return Live(spawnedItems_); }

void WorldItemsService::AddSpawned(WorldItem* item) {
    if (!item || IsSpawned(item)) return;
    // Drop the records of items freed since, so the list does not grow with every corpse.
    std::erase_if(spawnedItems_, [](const Engine::WeakRef<WorldItem>& ref) { return !ref.Get(); });
    spawnedItems_.emplace_back(item);
}

void WorldItemsService::RemoveSpawned(const WorldItem* item) {
    // Freed entries go in the same pass, so a null item clears just those.
    std::erase_if(spawnedItems_, [item](const Engine::WeakRef<WorldItem>& ref) {
        return !ref.Get() || ref.Get() == item;
    });
}

bool WorldItemsService::IsSpawned(const WorldItem* item) const {
    // Without the null test, a null item would match the entry of a freed one, whose Get() is
    // null.
    return item && std::any_of(spawnedItems_.begin(), spawnedItems_.end(),
                               [item](const Engine::WeakRef<WorldItem>& ref) { return ref.Get() == item; });
}

} // namespace Runtime::Interactable::Items
