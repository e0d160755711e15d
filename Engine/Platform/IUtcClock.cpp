/*
 * Converts UTC times to text and to 64-bit tick counts and back. FormatUtc() splits the time into
 * a calendar date and a time of day, then walks the format once from left to right, appending to
 * one string. ToUtcTicks() and FromUtcTicks() share one offset between the year 1 and 1970
 * starting points, so a change to it shifts every stored time.
 */
#include "Engine/Platform/IUtcClock.h"

#include <cstdio>
#include <limits>

#include "Engine/Core/Errors.h"

namespace Engine {
namespace {

using namespace std::chrono;
using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Ticks from 0001-01-01 to 1970-01-01: 719,162 days of 864,000,000,000 ticks each.
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

bool IsDateLetter(char c) {
    switch (c) {
    case 'd': case 'f': case 'F': case 'g': case 'h': case 'H': case 'K':
    case 'm': case 'M': case 's': case 't': case 'y': case 'z':
        return true;
    default:
        return false;
    }
}

void AppendPadded(std::string& out, long long value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    out += buffer;
}

} // namespace

std::string FormatUtc(UtcTimePoint time, std::string_view format) {
    // Rounding down rather than towards zero keeps the time of day non-negative before 1970: one
    // second before the epoch gives 1969-12-31 and 23:59:59.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{floor<seconds>(time - day)};
    const int year = static_cast<int>(date.year());
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeError("The year " + std::to_string(year) + " cannot be formatted.");
    }

    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            // Only the same kind of quote closes the text, so "o'clock" in double quotes keeps its
            // apostrophe.
            const auto close = format.find(c, i + 1);
            if (close == std::string_view::npos) {
                throw ArgumentError("The date format '" + std::string(format) + "' has an unclosed quote.");
            }
            out.append(format.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 >= format.size()) {
                throw ArgumentError("The date format '" + std::string(format) + "' ends with a backslash.");
            }
            out += format[i + 1];
            i += 2;
            continue;
        }
        if (c == '%' || IsDateLetter(c)) {
            // A token is the whole run of one letter: yyyyMMdd splits into yyyy, MM and dd, while
            // yyyyy is a single run of five and is rejected. A bare % matches no token, so it ends
            // in the error too.
            std::size_t run = 1;
            while (i + run < format.size() && format[i + run] == c) ++run;
            const std::string_view token = format.substr(i, run);
            if (token == "yyyy") AppendPadded(out, year, 4);
            else if (token == "MM") AppendPadded(out, static_cast<unsigned>(date.month()), 2);
            else if (token == "dd") AppendPadded(out, static_cast<unsigned>(date.day()), 2);
            else if (token == "HH") AppendPadded(out, clock.hours().count(), 2);
            else if (token == "mm") AppendPadded(out, clock.minutes().count(), 2);
            else if (token == "ss") AppendPadded(out, clock.seconds().count(), 2);
            else {
                throw ArgumentError("The date format token '" + std::string(token) + "' in '" + std::string(format) +
                                    "' is not supported.");
            }
            i += run;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::int64_t ToUtcTicks(UtcTimePoint time) {
    // A plain cast would round times before 1970 up: 150 nanoseconds before the epoch must become
    // -2 ticks, not -1.
    return floor<Ticks>(time.time_since_epoch()).count() + UnixEpochTicks;
}

UtcTimePoint FromUtcTicks(std::int64_t ticks) {
    using Duration = system_clock::duration;
    // Compare in ticks so the conversion below cannot overflow.
    const auto lowest = ceil<Ticks>(Duration::min()).count();
    // Rounded inwards, like the lower limit: rounding outwards could admit a tick that lies partly
    // beyond what Duration holds.
    const auto highest = floor<Ticks>(Duration::max()).count();
    // Only the low end can overflow when the (positive) epoch offset is taken off.
    const std::int64_t sinceEpoch = ticks < std::numeric_limits<std::int64_t>::min() + UnixEpochTicks
                                        ? std::numeric_limits<std::int64_t>::min()
                                        : ticks - UnixEpochTicks;
    if (sinceEpoch < lowest) return UtcTimePoint(Duration::min());
    if (sinceEpoch > highest) return UtcTimePoint(Duration::max());
    return UtcTimePoint(duration_cast<Duration>(Ticks(sinceEpoch)));
}

} // namespace Engine
