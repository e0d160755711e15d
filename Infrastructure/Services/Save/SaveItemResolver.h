#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Config/Inventory/Item/InventoryItemConfig.h"

namespace Infrastructure::Services::Save {

// Saved item ids to the item assets a save may name. Ids compare ordinally; the first
// known item of each runtime id wins.
class SaveItemResolver {
public:
    using ItemPtr = std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig>;

    explicit SaveItemResolver(std::vector<ItemPtr> knownItems = {});

    // Replaces the known items and rebuilds the lookup.
    void Configure(std::vector<ItemPtr> knownItems);
    const std::vector<ItemPtr>& KnownItems() const { return knownItems_; }

    ItemPtr ResolveItem(const std::string& itemId) const;
    // False for a blank id. An empty lookup is rebuilt first, so asking before Configure
    // tries again on every call.
    bool TryGetItem(const std::string& itemId, ItemPtr& item) const;

private:
    void CacheKnownItems() const;

    std::vector<ItemPtr> knownItems_;
    mutable std::unordered_map<std::string, ItemPtr> lookup_;
};

} // namespace Infrastructure::Services::Save
