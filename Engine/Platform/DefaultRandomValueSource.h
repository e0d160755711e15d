#pragma once
#include <cstdint>
#include <random>

#include "Engine/Platform/IRandomValueSource.h"

namespace Engine {

// Random values from a 64-bit Mersenne twister, seeded from the system unless a seed
// is given (the same seed gives the same values).
class DefaultRandomValueSource final : public IRandomValueSource {
public:
    DefaultRandomValueSource();
    explicit DefaultRandomValueSource(std::uint64_t seed);

    float Value() override;
    std::uint64_t Bits() override { return engine_(); }
    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    // The top 24 bits of a raw draw as k / (2^24 - 1): every float step of [0, 1] is as
    // likely, and both 0 and 1 come out.
    static float ToUnitInclusive(std::uint64_t raw);
    // A fresh seed from the system's entropy source.
    static std::uint64_t SystemSeed();

private:
    std::mt19937_64 engine_;
};

} // namespace Engine
