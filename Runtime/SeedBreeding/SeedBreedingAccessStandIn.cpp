/*
 * Unlocks breeding as soon as the access policy is injected; a null policy is ignored.
 */
#include "Runtime/SeedBreeding/SeedBreedingAccessStandIn.h"

#include "Engine/DI/Container.h"
#include "Runtime/SeedBreeding/ISeedBreedingAccessPolicy.h"

namespace Runtime::SeedBreeding {

void SeedBreedingAccessStandIn::Construct(ISeedBreedingAccessPolicy* accessPolicy) {
    if (accessPolicy != nullptr) accessPolicy->SetUnlocked(true);
}

} // namespace Runtime::SeedBreeding
