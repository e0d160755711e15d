/*
 * Names the inputs of a cross and the reasons an assignment can be refused.
 */
#pragma once

namespace Runtime::UI::SeedBreeding {

enum class SeedBreedingInputType {
    BaseSeed = 0,
    GeneticMaterial = 10,
    Enhancer = 20,
};

enum class SeedBreedingSelectionFailure {
    None = 0,
    InvalidItem = 1,
    FullyReserved = 2,
};

} // namespace Runtime::UI::SeedBreeding
