#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct PlantPotSaveData {
    NullableString ObjectId;
    // The item the seed grows into.
    NullableString GrownPlantItemId;
    bool HasSoil = false;
    bool HasSeed = false;
    bool IsReadyToHarvest = false;
    // Progression seconds grown.
    float GrowthElapsedTime = 0;
    int SeedQuality = 0;

    bool operator==(const PlantPotSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
