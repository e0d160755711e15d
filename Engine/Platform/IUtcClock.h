#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

using UtcTimePoint = std::chrono::system_clock::time_point;

// The wall clock in UTC, injectable so tests control "now".
class IUtcClock {
public:
    virtual ~IUtcClock() = default;
    virtual UtcTimePoint UtcNow() const = 0;
};

// Formats a UTC time with the custom date tokens yyyy, MM, dd, HH, mm and ss (zero-padded
// year, month, day, 24-hour hour, minute, second); other characters are copied. Text in
// single or double quotes, or after a backslash, is copied as is. Any other date token
// letter (d, f, F, g, h, H, K, m, M, s, t, y, z in runs these tokens do not cover) is an
// ArgumentError rather than a silently different text.
std::string FormatUtc(UtcTimePoint time, std::string_view format);

// UTC times as ticks: 100-nanosecond intervals since 0001-01-01 00:00:00, the form the
// stored settings keep times in. Sub-tick precision is dropped (towards the past).
// UtcTimePoint spans about the years 1678 to 2261; ticks outside that (such as 0, the
// usual "never") come back as its earliest or latest time.
std::int64_t ToUtcTicks(UtcTimePoint time);
UtcTimePoint FromUtcTicks(std::int64_t ticks);

} // namespace Engine
