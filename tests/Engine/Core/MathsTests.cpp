#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Engine/Core/Maths.h"

namespace {

using Engine::Math::Clamp01;

// Values from assets, saves and setters: NaN reads as 0, everything else as the nearer end
// of [0, 1], infinities included, so a progress of done / 0 shows full.
TEST(Clamp01, KeepsTheUnitRangeReadsNaNAsZeroAndInfinitiesAsTheNearerEnd) {
    using Limits = std::numeric_limits<float>;
    struct Case {
        const char* Name;
        float Value;
        float Expected;
    };
    const Case cases[] = {
        {"NaN", Limits::quiet_NaN(), 0.0f},
        {"negative NaN", -Limits::quiet_NaN(), 0.0f},
        {"+inf", Limits::infinity(), 1.0f},
        {"-inf", -Limits::infinity(), 0.0f},
        {"lowest", Limits::lowest(), 0.0f},
        {"below 0", -0.25f, 0.0f},
        {"just below 0", -Limits::denorm_min(), 0.0f},
        {"0", 0.0f, 0.0f},
        {"smallest above 0", Limits::denorm_min(), Limits::denorm_min()},
        {"inside", 0.375f, 0.375f},
        {"1", 1.0f, 1.0f},
        {"just above 1", std::nextafter(1.0f, 2.0f), 1.0f},
        {"above 1", 7.5f, 1.0f},
        {"max", Limits::max(), 1.0f},
    };
    for (const Case& c : cases) {
        const float clamped = Clamp01(c.Value);
        EXPECT_FALSE(std::isnan(clamped)) << c.Name;
        EXPECT_EQ(clamped, c.Expected) << c.Name;
    }
}

} // namespace
