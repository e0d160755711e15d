#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Runtime::SeedBreeding {

class ISeedBreedingAccessPolicy;

// Opens breeding as the scene starts, standing in for the day-two tutorial that will own
// the access policy; remove it when the tutorial sets the policy itself.
class SeedBreedingAccessStandIn final : public Engine::Behaviour {
public:
    void Construct(ISeedBreedingAccessPolicy* accessPolicy);
};

} // namespace Runtime::SeedBreeding
