#pragma once
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

// One breeding process of the workbench.
struct SeedBreedingProcessSaveData {
    // SeedBreedingProcessPhase: Idle 0, Processing 10, Ready 20.
    int Phase = 0;
    // Empty for an attempt without a recipe.
    NullableString RecipeId = std::string();
    NullableString ResultItemId = std::string();
    int ResultAmount = 0;
    // An ItemQuality value.
    int ResultQuality = 0;
    float Duration = 0;
    float RemainingTime = 0;
    NullableString BaseSeedId = std::string();
    NullableString GeneticMaterialId = std::string();

    bool operator==(const SeedBreedingProcessSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
