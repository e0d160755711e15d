/*
 * Pins down how templates and number patterns are written out, including brace escapes, the two
 * rounding modes and the rejection of broken markers.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Runtime/Localization/TextFormat.h"

using Runtime::Localization::Rounding;
using Runtime::Localization::TextFormat;

namespace {

TEST(TextFormat, CompositeMarkers) {
    EXPECT_EQ(TextFormat::Of("День {0}  {1:00}:{2:00}", 3, 5, 7), "День 3  05:07");
    EXPECT_EQ(TextFormat::Of("{1} / {0}", "a", "b"), "b / a");
    EXPECT_EQ(TextFormat::Of("{0:0.#} ч.", 1.25), "1.3 ч.");
    // Read as an escaped brace, the marker "{0}" and another escaped brace.
    EXPECT_EQ(TextFormat::Of("{{{0}}}", 1), "{1}");
    EXPECT_EQ(TextFormat::Of("{0}", 2.5), "2.5");
}

TEST(TextFormat, NumberPatterns) {
    struct Case {
        double value;
        const char* pattern;
        Rounding rounding;
        const char* expected;
    };
    // 1.005 is stored slightly below its written value, yet must round up to 1.01, so rounding
    // goes by the decimal digits. A negative value that rounds to zero loses its sign: -0.04 gives
    // "0".
    const Case cases[] = {
        {2.0, "0.#", Rounding::AwayFromZero, "2"},
        {2.25, "0.#", Rounding::AwayFromZero, "2.3"},
        {2.25, "0.#", Rounding::HalfToEven, "2.2"},
        {2.35, "0.#", Rounding::HalfToEven, "2.4"},
        {1.5, "0.##", Rounding::AwayFromZero, "1.5"},
        {1.005, "0.##", Rounding::AwayFromZero, "1.01"},
        {2.5, "0", Rounding::HalfToEven, "2"},
        {3.5, "0", Rounding::HalfToEven, "4"},
        {-0.04, "0.#", Rounding::AwayFromZero, "0"},
        {-1.25, "0.#", Rounding::AwayFromZero, "-1.3"},
        {7.0, "00", Rounding::AwayFromZero, "07"},
        {0.5, "0.00", Rounding::AwayFromZero, "0.50"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextFormat::Number(c.value, c.pattern, c.rounding), c.expected) << c.value << " " << c.pattern;
    }
}

TEST(TextFormat, MalformedMarkersThrow) {
    // Two arguments are passed, so the valid indexes are 0 and 1 and "{2}" is out of range.
    for (const char* pattern : {"{2}", "{x}", "{0", "{0:abc}"}) {
        EXPECT_THROW(TextFormat::Of(pattern, 1, 2), std::invalid_argument) << pattern;
    }
}

} // namespace
