#pragma once
#include <functional>
#include <memory>

#include "Config/Inventory/Item/BioRootOutputType.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"

namespace Config::Inventory::Item {

// A uniform random number in 0..1.
using BioRootRandomSource = std::function<float()>;

// One thing a bioroot material can give.
struct BioRootMaterialOutput {
    std::shared_ptr<const InventoryItemConfig> Item;
    int Amount = 1;
    BioRootOutputType OutputType = BioRootOutputType::Soil;
    // Own chance (ungrouped, Independent and FirstSuccessful groups).
    float Chance = 1.0f;
    // 0: ungrouped; else the id of a roll group.
    int RollGroup = 0;
    // Weight inside a WeightedOne group.
    float Weight = 1.0f;

    bool CanSpawn() const { return Item != nullptr && Amount > 0; }
    // Draws a number only when the chance is strictly between 0 and 1.
    bool ShouldSpawn(const BioRootRandomSource& random) const;
    void Normalize();
};

} // namespace Config::Inventory::Item
