/*
 * Turns item ids from a save into item assets through a hash map built from the known items.
 * Construction and Configure both rebuild the map, and lookups read it.
 */
#include "Infrastructure/Services/Save/SaveItemResolver.h"

#include "Infrastructure/Services/PlayerSaves/SaveText.h"

namespace Infrastructure::Services::Save {

SaveItemResolver::SaveItemResolver(std::vector<ItemPtr> knownItems) : knownItems_(std::move(knownItems)) {
    CacheKnownItems();
}

void SaveItemResolver::Configure(std::vector<ItemPtr> knownItems) {
    knownItems_ = std::move(knownItems);
    CacheKnownItems();
}

// Const so that TryGetItem can rebuild the mutable map. Null items and blank ids are skipped.
void SaveItemResolver::CacheKnownItems() const {
    lookup_.clear();
    for (const ItemPtr& item : knownItems_) {
        if (!item) continue;
        std::string id = item->RuntimeId();
        if (PlayerSaves::IsBlankText(id)) continue;
        // try_emplace leaves an existing entry alone: if two items share the id pot, the earlier
        // one stays.
        lookup_.try_emplace(std::move(id), item);
    }
}

SaveItemResolver::ItemPtr SaveItemResolver::ResolveItem(const std::string& itemId) const {
    ItemPtr item;
    TryGetItem(itemId, item);
    return item;
}

bool SaveItemResolver::TryGetItem(const std::string& itemId, ItemPtr& item) const {
    item = nullptr;
    if (PlayerSaves::IsBlankText(itemId)) return false;
    if (lookup_.empty()) CacheKnownItems();
    const auto found = lookup_.find(itemId);
    if (found == lookup_.end()) return false;
    item = found->second;
    return true;
}

} // namespace Infrastructure::Services::Save
