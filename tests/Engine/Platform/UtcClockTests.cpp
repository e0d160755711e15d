/*
 * Checks UTC formatting, conversion to and from 100 ns ticks, and the settable clock. Times are
 * built from calendar fields by one helper, so expectations can be read as dates. Many cases sit
 * before 1970 or at the limits of the type, where rounding and overflow go wrong first.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Engine/Platform/FixedUtcClock.h"
#include "Engine/Platform/IUtcClock.h"

namespace {

using namespace std::chrono;
using Engine::FormatUtc;
using Engine::UtcTimePoint;

UtcTimePoint At(int y, unsigned mo, unsigned d, int h, int mi, int s, milliseconds extra = {}) {
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s} + extra;
}

TEST(FormatUtc, WritesTheDotNetTokens) {
    struct Case {
        UtcTimePoint Time;
        std::string Format, Expected;
    };
    // Half a second before 1970 must round down to 23:59:59; cutting towards zero would show the
    // next day. Quoted text and a backslashed letter are copied as they are, so \d prints d and
    // not the day.
    const Case cases[] = {
        {At(2024, 3, 5, 7, 8, 9), "yyyyMMdd-HHmmss", "20240305-070809"},
        {At(2024, 12, 31, 23, 59, 59, milliseconds{999}), "yyyyMMdd-HHmmss", "20241231-235959"},
        {At(1969, 12, 31, 23, 59, 59, milliseconds{500}), "yyyyMMdd-HHmmss", "19691231-235959"},
        {At(1700, 1, 2, 3, 4, 5), "yyyy-MM-dd HH:mm:ss", "1700-01-02 03:04:05"},
        {At(2024, 3, 5, 7, 8, 9), "yyyy'T'HH \"at\" \\d", "2024T07 at d"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatUtc(c.Time, c.Format), c.Expected) << c.Format;
}

TEST(FormatUtc, RefusesTokensItWouldGetWrong) {
    // Besides unsupported tokens, an unclosed quote and a trailing backslash must throw.
    for (const char* format : {"yyyy-M-d", "yy", "hh:mm", "yyyyMMdd.fff", "ddd", "'open", "tt", "%d", "end\\"}) {
        EXPECT_THROW(FormatUtc(At(2024, 3, 5, 7, 8, 9), format), Engine::ArgumentError) << format;
    }
}

TEST(UtcTicks, CountFrom0001) {
    // The 719162 days from 0001 to 1970 times 864000000000 ticks a day give this number.
    EXPECT_EQ(Engine::ToUtcTicks(UtcTimePoint{}), 621355968000000000);
    EXPECT_EQ(Engine::ToUtcTicks(At(2000, 1, 1, 0, 0, 0)), 630822816000000000);
    // 1234567 ns is 12345 whole ticks, with 67 ns left over that the round trip drops.
    const auto time = At(2025, 6, 1, 12, 30, 0) + nanoseconds{1234567};
    EXPECT_EQ(Engine::FromUtcTicks(Engine::ToUtcTicks(time)), time - nanoseconds{67}); // kept to 100 ns
    EXPECT_EQ(Engine::ToUtcTicks(UtcTimePoint{} - nanoseconds{1}), 621355968000000000 - 1); // towards the past

    // Ticks beyond what the clock can hold, such as 0 for "never", clamp instead of overflowing.
    EXPECT_EQ(Engine::FromUtcTicks(0), UtcTimePoint::min());
    EXPECT_EQ(Engine::FromUtcTicks(INT64_MIN), UtcTimePoint::min());
    EXPECT_EQ(Engine::FromUtcTicks(INT64_MAX), UtcTimePoint::max());
}

TEST(FixedUtcClock, SaysWhatItIsTold) {
    Engine::FixedUtcClock clock(At(2024, 1, 1, 0, 0, 0));
    // 25 hours carries into both the next day and the next hour.
    clock.Advance(hours{25});
    EXPECT_EQ(FormatUtc(clock.UtcNow(), "yyyyMMdd-HHmmss"), "20240102-010000");
    clock.Set(At(2030, 5, 6, 7, 8, 9));
    EXPECT_EQ(clock.UtcNow(), At(2030, 5, 6, 7, 8, 9));
}

} // namespace
