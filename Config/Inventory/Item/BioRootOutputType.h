#pragma once

namespace Config::Inventory::Item {

// What a bioroot output is; drop pity serves seeds and cultures only. Stored as int.
enum class BioRootOutputType {
    Soil = 0,
    Seed = 1,
    Culture = 2,
};

} // namespace Config::Inventory::Item
