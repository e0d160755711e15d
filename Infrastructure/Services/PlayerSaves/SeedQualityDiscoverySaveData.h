/*
 * Pairs a seed id with a quality value; the id starts as empty text rather than null.
 */
#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct SeedQualityDiscoverySaveData {
    NullableString SeedId = std::string();
    int HighestQuality = 0;

    bool operator==(const SeedQualityDiscoverySaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
