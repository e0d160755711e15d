#include <cstdint>

#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Engine/Platform/DefaultRandomValueSource.h"
#include "Engine/Platform/SequenceRandomValueSource.h"

namespace {

using Engine::DefaultRandomValueSource;
using Engine::SequenceRandomValueSource;

TEST(DefaultRandomValueSource, BothEndsOfTheUnitRangeComeOut) {
    EXPECT_EQ(DefaultRandomValueSource::ToUnitInclusive(0), 0.0f);
    EXPECT_EQ(DefaultRandomValueSource::ToUnitInclusive(~std::uint64_t{0}), 1.0f);
    // Only the top 24 bits count; the next step above 0 is 1 / (2^24 - 1).
    EXPECT_EQ(DefaultRandomValueSource::ToUnitInclusive((std::uint64_t{1} << 40) - 1), 0.0f);
    EXPECT_EQ(DefaultRandomValueSource::ToUnitInclusive(std::uint64_t{1} << 40), 1.0f / 16777215.0f);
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
        differs = differs || value != c.Value();
    }
    EXPECT_TRUE(differs);

    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.Value(), b.Value());
}

TEST(SequenceRandomValueSource, ReturnsTheScriptAndNoticesExtraDraws) {
    SequenceRandomValueSource once({0.25f, 1.0f});
    EXPECT_EQ(once.Value(), 0.25f);
    EXPECT_EQ(once.Value(), 1.0f);
    EXPECT_EQ(once.Drawn(), 2u);
    EXPECT_THROW(once.Value(), Engine::InvalidOperationError);

    SequenceRandomValueSource repeating({0.0f, 0.5f}, true);
    EXPECT_EQ(repeating.Value(), 0.0f);
    EXPECT_EQ(repeating.Value(), 0.5f);
    EXPECT_EQ(repeating.Value(), 0.0f);

    EXPECT_THROW(SequenceRandomValueSource({1.5f}), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(SequenceRandomValueSource({-0.1f}), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(SequenceRandomValueSource({std::nanf("")}), Engine::ArgumentOutOfRangeError);
}

TEST(RandomValueSourceRanges, MapTheUnitValue) {
    struct Case {
        float Value;
        float FloatRange; // Range(3, 10)
        int IntRange;     // Range(0, 5)
    };
    const Case cases[] = {{0.0f, 3.0f, 0}, {0.5f, 6.5f, 2}, {0.99f, 9.93f, 4}, {1.0f, 10.0f, 4}};
    for (const auto& c : cases) {
        SequenceRandomValueSource random({c.Value, c.Value});
        EXPECT_FLOAT_EQ(random.Range(3.0f, 10.0f), c.FloatRange) << c.Value;
        EXPECT_EQ(random.Range(0, 5), c.IntRange) << c.Value;
    }
    SequenceRandomValueSource random({0.7f});
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Drawn(), 1u); // an empty range still takes its draw, so scripts stay in step
}

} // namespace
