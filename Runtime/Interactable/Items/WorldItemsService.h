#pragma once
#include <vector>

#include "Engine/Scene/Object.h"

namespace Runtime::Interactable::Items {

class WorldItem;

// The scene's world items and those spawned during play (corpses, drops, restored
// records). Destroyed items read as null and are skipped.
class WorldItemsService {
public:
    WorldItemsService() = default;
    explicit WorldItemsService(const std::vector<WorldItem*>& sceneItems);

    const std::vector<Engine::WeakRef<WorldItem>>& SceneWorldItems() const { return sceneItems_; }
    // The live items, in scene order.
    std::vector<WorldItem*> SceneItems() const;
    std::vector<WorldItem*> SpawnedItems() const;
    // Once per item; none and repeats are ignored.
    void AddSpawned(WorldItem* item);
    void RemoveSpawned(const WorldItem* item);
    bool IsSpawned(const WorldItem* item) const;

private:
    std::vector<Engine::WeakRef<WorldItem>> sceneItems_;
    std::vector<Engine::WeakRef<WorldItem>> spawnedItems_;
};

} // namespace Runtime::Interactable::Items
