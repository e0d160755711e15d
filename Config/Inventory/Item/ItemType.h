#pragma once

namespace Config::Inventory::Item {

// Stored as int in assets and saves.
enum class ItemType {
    Plant = 0,
    Corpse = 1,
    Seed = 2,
    Resource = 3,
    GrowthBooster = 4,
    MutationMaterial = 5,
    Quest = 6,
    Tool = 7,
};

constexpr int ItemTypeMax = static_cast<int>(ItemType::Tool);

} // namespace Config::Inventory::Item
