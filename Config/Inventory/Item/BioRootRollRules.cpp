/*
 * Checks the rules that tie outputs to roll groups, throwing at the first breach. Group ids are
 * collected first, so each output's reference can be looked up among them.
 */
#include "Config/Inventory/Item/BioRootRollRules.h"

#include <set>
#include <stdexcept>
#include <string>

namespace Config::Inventory::Item {

void CheckRollGroups(const std::optional<std::vector<BioRootMaterialOutput>>& outputs,
                     const std::optional<std::vector<BioRootRollGroupConfig>>& rollGroups) {
    std::set<int> seen;
    if (rollGroups) {
        for (const BioRootRollGroupConfig& group : *rollGroups) {
            if (!seen.insert(group.Id).second)
                throw std::logic_error("BioRoot roll group " + std::to_string(group.Id) + " is configured more than once.");
        }
    }
    // Repeated groups are refused even when there are no outputs.
    if (!outputs) return;
    for (std::size_t i = 0; i < outputs->size(); ++i) {
        const int group = (*outputs)[i].RollGroup;
        // RollGroup 0 or below means ungrouped and needs no match; with groups 1 and 2, an output
        // naming 3 throws.
        if (group > 0 && !seen.contains(group))
            throw std::logic_error("BioRoot output at index " + std::to_string(i) + " references missing roll group " +
                                   std::to_string(group) + ".");
    }
}

void CheckSelectionMode(BioRootRollSelectionMode mode) {
    const int value = static_cast<int>(mode);
    // Relies on the modes being numbered without gaps from Independent to FirstSuccessful.
    if (value < static_cast<int>(BioRootRollSelectionMode::Independent) ||
        value > static_cast<int>(BioRootRollSelectionMode::FirstSuccessful))
        throw std::out_of_range("SelectionMode (" + std::to_string(value) + "): Unsupported BioRoot roll selection mode.");
}

} // namespace Config::Inventory::Item
