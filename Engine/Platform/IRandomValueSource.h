#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

// The game's uniform random numbers: one source for every draw, seeded at start, so a run
// replays from its seed. Tests inject a scripted source.
class IRandomValueSource {
public:
    virtual ~IRandomValueSource() = default;

    // Uniform in [0, 1], both ends included.
    virtual float Value() = 0;

    // Uniform in [min, max], both ends included; one Value() per call.
    float Range(float min, float max) { return min + (max - min) * Value(); }

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is
    // empty. One Value() per call.
    int Range(int minInclusive, int maxExclusive) {
        const float value = std::clamp(Value(), 0.0f, 1.0f);
        if (maxExclusive <= minInclusive || !(value >= 0.0f)) return minInclusive;
        const double span = static_cast<double>(maxExclusive) - minInclusive;
        const double offset = std::min(std::floor(static_cast<double>(value) * span), span - 1);
        return static_cast<int>(minInclusive + offset);
    }

    // 64 uniform bits, for generated ids. By default four Range(0, 65536) draws, high bits
    // first; a source with a 64-bit generator hands out one raw draw instead.
    virtual std::uint64_t Bits() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = (bits << 16) | static_cast<std::uint64_t>(Range(0, 1 << 16));
        return bits;
    }
};

} // namespace Engine
