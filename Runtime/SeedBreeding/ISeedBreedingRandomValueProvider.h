#pragma once

namespace Runtime::SeedBreeding {

// The draws of the breeding workbench's result quality.
class ISeedBreedingRandomValueProvider {
public:
    virtual ~ISeedBreedingRandomValueProvider() = default;
    // A value between 0 and 1.
    virtual float NextValue() = 0;
};

} // namespace Runtime::SeedBreeding
