#pragma once
#include <string>

#include "Config/Inventory/Item/ItemQuality.h"

namespace Runtime::SeedBreeding {

// The highest quality at which one seed species has been seen.
struct SeedQualityDiscovery {
    std::string SeedId;
    Config::Inventory::Item::ItemQuality HighestQuality = Config::Inventory::Item::ItemQuality::Common;

    bool operator==(const SeedQualityDiscovery&) const = default;
};

} // namespace Runtime::SeedBreeding
