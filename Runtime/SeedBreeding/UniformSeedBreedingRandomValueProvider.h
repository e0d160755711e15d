#pragma once
#include "Engine/Platform/DefaultRandomValueSource.h"
#include "Runtime/SeedBreeding/ISeedBreedingRandomValueProvider.h"

namespace Runtime::SeedBreeding {

// Uniform values from the platform's random source, seeded from the system.
class UniformSeedBreedingRandomValueProvider final : public ISeedBreedingRandomValueProvider {
public:
    float NextValue() override { return source_.Value(); }

private:
    Engine::DefaultRandomValueSource source_;
};

} // namespace Runtime::SeedBreeding
