#pragma once
#include <string>

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"
#include "Infrastructure/Services/PlayerSaves/SeedBreedingProcessSaveData.h"
#include "Infrastructure/Services/PlayerSaves/SeedQualityDiscoverySaveData.h"

namespace Infrastructure::Services::PlayerSaves {

// The breeding workbench. The inherited process is the first slot as older saves stored it.
struct SeedBreedingSaveData : SeedBreedingProcessSaveData {
    // Unlocked workbench slots (1..5).
    int UnlockedSlots = 1;
    // One per unlocked slot once the workbench has been captured; until then only the
    // inherited process exists.
    NullableList<SeedBreedingProcessSaveData> Processes;
    NullableList<std::string> DiscoveredSeedIds{std::in_place};
    // Best quality seen per discovered seed.
    NullableList<SeedQualityDiscoverySaveData> DiscoveredSeedQualities{std::in_place};
    // Pairs bred without a recipe.
    NullableList<std::string> FailedPairs{std::in_place};

    bool operator==(const SeedBreedingSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
