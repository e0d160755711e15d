/*
 * Pins down how random bits become unit floats, ranges and 64-bit ids. The seeded source is
 * compared with twins built from the same seed. The scripted source is fed exact unit values so
 * that each mapped result can be worked out by hand. Draw counts matter as much as values, since a
 * script goes out of step when a call takes more or fewer draws than expected.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Engine/Platform/DefaultRandomValueSource.h"
#include "Support/ScriptedRandom.h"

namespace {

using Engine::DefaultRandomValueSource;
using TestSupport::ScriptedRandom;

TEST(DefaultRandomValueSource, BothEndsOfTheUnitRangeComeOut) {
    EXPECT_EQ(DefaultRandomValueSource::ToUnitInclusive(0), 0.0f);
    EXPECT_EQ(DefaultRandomValueSource::ToUnitInclusive(~std::uint64_t{0}), 1.0f);
    // Only the top 24 bits count; the next step above 0 is 1 / (2^24 - 1).
    EXPECT_EQ(DefaultRandomValueSource::ToUnitInclusive((std::uint64_t{1} << 40) - 1), 0.0f);
    EXPECT_EQ(DefaultRandomValueSource::ToUnitInclusive(std::uint64_t{1} << 40), 1.0f / 16777215.0f);
    // Taking 2^40 away lowers the top 24 bits by one, to 16777214, so the result must fall just
    // short of 1.
    EXPECT_LT(DefaultRandomValueSource::ToUnitInclusive(~std::uint64_t{0} - (std::uint64_t{1} << 40)), 1.0f);
}

TEST(DefaultRandomValueSource, SameSeedSameValuesAllInRange) {
    DefaultRandomValueSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        const float value = a.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        ASSERT_EQ(value, b.Value());
        // The short circuit stops drawing from c after the first difference, while a and b stay in
        // lockstep.
        differs = differs || value != c.Value();
    }
    EXPECT_TRUE(differs);

    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.Value(), b.Value());
}

TEST(RandomValueSourceRanges, MapTheUnitValue) {
    struct Case {
        float Value;
        float FloatRange; // Range(3, 10)
        int IntRange;     // Range(0, 5)
    };
    // The float range includes its upper end but the int range does not. A value of 0.5 gives 3 +
    // 0.5 * 7 = 6.5 and 0.5 * 5 = 2.5, cut to 2. A value of 1 would reach 5, so it has to be held
    // at 4.
    const Case cases[] = {{0.0f, 3.0f, 0}, {0.5f, 6.5f, 2}, {0.99f, 9.93f, 4}, {1.0f, 10.0f, 4}};
    for (const auto& c : cases) {
        ScriptedRandom random{c.Value, c.Value};
        EXPECT_FLOAT_EQ(random.Range(3.0f, 10.0f), c.FloatRange) << c.Value;
        EXPECT_EQ(random.Range(0, 5), c.IntRange) << c.Value;
    }
    ScriptedRandom random{0.7f};
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Draws(), 1); // an empty range still takes its draw, so scripts stay in step
}

// Generated ids take 64 bits at a time: a scripted source gives them as four 16-bit steps,
// high first; the platform's source replays them from its seed.
TEST(RandomValueSourceBits, ComeFromTheUnitValueOrTheSeededGenerator) {
    struct Case {
        float Value;
        std::uint64_t Bits;
    };
    for (const Case c : {Case{0.0f, 0}, Case{1.0f, ~std::uint64_t{0}}, Case{0.5f, 0x8000800080008000ull},
                         Case{0.25f, 0x4000400040004000ull}}) {
        ScriptedRandom random{c.Value, c.Value, c.Value, c.Value};
        EXPECT_EQ(random.Bits(), c.Bits) << c.Value;
        EXPECT_EQ(random.Left(), 0u) << c.Value;
    }
    // Unequal steps fix the order: 0000, FFFF, 0000, 8000 from high to low.
    ScriptedRandom steps{0.0f, 1.0f, 0.0f, 0.5f};
    EXPECT_EQ(steps.Bits(), 0x0000FFFF00008000ull);

    DefaultRandomValueSource a(9), b(9), c(10);
    const std::uint64_t first = a.Bits();
    EXPECT_EQ(first, b.Bits());
    EXPECT_NE(first, c.Bits());
    EXPECT_NE(first, a.Bits());
}

} // namespace
