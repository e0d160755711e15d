#pragma once

namespace Config::Inventory::Item {

// How a roll group picks among its outputs. Stored as int.
enum class BioRootRollSelectionMode {
    // Every output rolls its own chance.
    Independent = 0,
    // At most one output, by weight, after the group's drop chance.
    WeightedOne = 1,
    // The first output, in order, whose own chance succeeds.
    FirstSuccessful = 2,
};

} // namespace Config::Inventory::Item
