#pragma once
#include "Engine/DI/Inject.h"
#include "Engine/Platform/IRandomValueSource.h"
#include "Runtime/SeedBreeding/ISeedBreedingRandomValueProvider.h"

namespace Runtime::SeedBreeding {

// Uniform values from the platform's one random source, so breeding replays with its seed.
class UniformSeedBreedingRandomValueProvider final : public ISeedBreedingRandomValueProvider {
public:
    using Inject = Engine::DI::Inject<Engine::IRandomValueSource&>;
    explicit UniformSeedBreedingRandomValueProvider(Engine::IRandomValueSource& source) : source_(source) {}

    float NextValue() override { return source_.Value(); }

private:
    Engine::IRandomValueSource& source_;
};

} // namespace Runtime::SeedBreeding
