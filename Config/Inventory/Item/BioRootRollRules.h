#pragma once
#include <optional>
#include <vector>

#include "Config/Inventory/Item/BioRootMaterialOutput.h"
#include "Config/Inventory/Item/BioRootRollGroupConfig.h"

namespace Config::Inventory::Item {

// Throws std::logic_error "BioRoot roll group {0} is configured more than once." or
// "BioRoot output at index {0} references missing roll group {1}.".
void CheckRollGroups(const std::optional<std::vector<BioRootMaterialOutput>>& outputs,
                     const std::optional<std::vector<BioRootRollGroupConfig>>& rollGroups);

// Throws std::out_of_range naming "SelectionMode" for a mode outside the enumeration.
void CheckSelectionMode(BioRootRollSelectionMode mode);

} // namespace Config::Inventory::Item
