#pragma once
#include "Config/Inventory/Item/BioRootRollSelectionMode.h"

namespace Config::Inventory::Item {

// A group of outputs rolled together.
struct BioRootRollGroupConfig {
    int Id = 1;
    BioRootRollSelectionMode SelectionMode = BioRootRollSelectionMode::WeightedOne;
    // The chance that a WeightedOne group gives anything at all.
    float DropChance = 1.0f;

    void Normalize();
};

} // namespace Config::Inventory::Item
