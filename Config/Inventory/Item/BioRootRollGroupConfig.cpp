/*
 * Clamps a group's id to at least 1, since 0 marks an ungrouped output, and turns a non-finite
 * drop chance into 0.
 */
#include "Config/Inventory/Item/BioRootRollGroupConfig.h"

#include <algorithm>
#include <cmath>

namespace Config::Inventory::Item {

void BioRootRollGroupConfig::Normalize() {
    Id = std::max(1, Id);
    DropChance = std::isfinite(DropChance) ? std::clamp(DropChance, 0.0f, 1.0f) : 0.0f;
}

} // namespace Config::Inventory::Item
