#pragma once
#include <map>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"
#include "Config/Inventory/Item/ItemQualityTierConfig.h"
#include "Engine/DI/Inject.h"

namespace Runtime::Inventory {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemQuality;
using Config::Inventory::Item::ItemQualityBalanceConfig;
using Config::Inventory::Item::ItemQualityTierConfig;

// Serves each quality its tier from the scene's balance asset.
class ItemQualityService {
public:
    using Inject = Engine::DI::Inject<const ItemQualityBalanceConfig*>;

    // Fails (argument-null or invalid-operation naming the asset) unless the asset holds
    // exactly one tier per quality.
    explicit ItemQualityService(const ItemQualityBalanceConfig* config);

    // Argument-out-of-range for a value outside the enumeration.
    const ItemQualityTierConfig& GetTier(ItemQuality quality) const;
    // quality + max(0, tierIncrease), clamped to Common..Epic.
    ItemQuality Upgrade(ItemQuality quality, int tierIncrease) const;
    ItemQuality GetHighest(ItemQuality first, ItemQuality second) const;
    bool SupportsQuality(const InventoryItemConfig* item) const;

private:
    std::map<ItemQuality, ItemQualityTierConfig> tiers_;
};

} // namespace Runtime::Inventory
