/*
 * Turns numbers and composite patterns into text without consulting the locale. Format walks the
 * pattern, looks up the argument of each marker and passes numbers to Number when they need a
 * pattern. Number has Parse count the digits asked for, and real numbers go through RoundTo before
 * their digits are split and padded. No state is kept between calls.
 */
#include "Runtime/Localization/TextFormat.h"

#include <cmath>
#include <stdexcept>

namespace Runtime::Localization {
namespace {

struct NumberPattern {
    int integerDigits = 1; // zeros before the point
    int requiredDecimals = 0; // "0" after the point
    int optionalDecimals = 0; // "#" after the point
};

// Accepts zeros before the point and, after it, zeros followed by "#": "0.0#" gives one integer
// digit, one required and one optional decimal. An empty whole part, as in ".0", or a "0" after a
// "#" throws.
NumberPattern Parse(std::string_view pattern) {
    NumberPattern parsed;
    const auto point = pattern.find('.');
    const std::string_view whole = pattern.substr(0, point);
    if (whole.empty() || whole.find_first_not_of('0') != std::string_view::npos) {
        throw std::invalid_argument("Unsupported number pattern \"" + std::string(pattern) + "\".");
    }
    parsed.integerDigits = static_cast<int>(whole.size());
    if (point != std::string_view::npos) {
        const std::string_view decimals = pattern.substr(point + 1);
        bool optional = false;
        for (const char c : decimals) {
            if (c == '0' && !optional) ++parsed.requiredDecimals;
            else if (c == '#') {
                optional = true;
                ++parsed.optionalDecimals;
            } else {
                throw std::invalid_argument("Unsupported number pattern \"" + std::string(pattern) + "\".");
            }
        }
    }
    return parsed;
}

double RoundTo(double value, int decimals, Rounding rounding) {
    const double scale = std::pow(10.0, decimals);
    // Scaled values carry binary noise (2.675 is 2.67499...); a relative nudge keeps
    // printed halves behaving as written.
    const double scaled = value * scale;
    // The nudge points away from zero for both signs. With two decimals, 1.005 scales to
    // 100.49999999999999, is lifted just above 100.5 and rounds to 1.01; -1.005 gives -1.01.
    const double nudged = scaled + std::copysign(std::abs(scaled) * 1e-12, scaled);
    if (rounding == Rounding::HalfToEven) {
        const double floor = std::floor(nudged);
        const double diff = nudged - floor;
        // Needs a tolerance because the nudge has moved even an exact half. With no decimals, 2.5
        // has the even floor 2 and stays 2, while 3.5 has the odd floor 3 and becomes 4.
        const bool half = std::abs(diff - 0.5) < 1e-9;
        double result = half ? (std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0) : std::round(nudged);
        return result / scale;
    }
    return std::round(nudged) / scale;
}

// Only lengthens: digits beyond the width are kept.
std::string Pad(std::string digits, int width) {
    while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), '0');
    return digits;
}

} // namespace

std::string TextFormat::Number(std::int64_t value, std::string_view pattern) {
    const NumberPattern parsed = Parse(pattern);
    const bool negative = value < 0;
    // Negated as unsigned, since the smallest 64-bit value has no positive signed counterpart. The
    // sign is added after padding, so -5 with "00" gives "-05".
    std::string digits = std::to_string(negative ? -static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value));
    std::string out = Pad(std::move(digits), parsed.integerDigits);
    // A whole number has no fraction to show, so "#" adds nothing: 7 with "0.0#" gives "7.0".
    if (parsed.requiredDecimals > 0) out += "." + std::string(static_cast<std::size_t>(parsed.requiredDecimals), '0');
    return negative ? "-" + out : out;
}

std::string TextFormat::Number(double value, std::string_view pattern, Rounding rounding) {
    // Handled before the pattern is parsed, as these values have no digits to lay out.
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    const NumberPattern parsed = Parse(pattern);
    const int decimals = parsed.requiredDecimals + parsed.optionalDecimals;
    const double rounded = RoundTo(value, decimals, rounding);
    const double scale = std::pow(10.0, decimals);
    const double magnitude = std::abs(rounded);
    // Counts in units of the last decimal, so both parts come from integer division: 3.14159 with
    // "0.##" gives 314 units, split by 100 into 3 and 14. The scaled magnitude must fit a long
    // long.
    auto units = static_cast<unsigned long long>(std::llround(magnitude * scale));
    const auto divisor = static_cast<unsigned long long>(std::llround(scale));
    std::string whole = Pad(std::to_string(units / divisor), parsed.integerDigits);
    // The padding keeps leading zeros: for 1.05 the remainder is 5 and must become "05".
    std::string fraction = decimals > 0 ? Pad(std::to_string(units % divisor), decimals) : std::string();
    // Strips zeros only down to the required decimals: with "0.0#", 2.5 goes from "50" to "5", and
    // 2 keeps "2.0". With "0.##", 2 loses the whole fraction and the point too.
    while (static_cast<int>(fraction.size()) > parsed.requiredDecimals && !fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    std::string out = fraction.empty() ? whole : whole + "." + fraction;
    // "-0" reads wrong on a timer; a value that rounds to zero has no sign.
    return rounded < 0 && units != 0 ? "-" + out : out;
}

std::string TextFormat::Format(std::string_view pattern, std::initializer_list<FormatArg> args, Rounding rounding) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Closing braces of markers are skipped below, so this one is literal text; a single one
        // is kept as it is.
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') ++i;
            out += '}';
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const auto close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            throw std::invalid_argument("Unclosed marker in \"" + std::string(pattern) + "\".");
        }
        const std::string_view marker = pattern.substr(i + 1, close - i - 1);
        const auto colon = marker.find(':');
        const std::string_view indexText = marker.substr(0, colon);
        if (indexText.empty() || indexText.find_first_not_of("0123456789") != std::string_view::npos) {
            throw std::invalid_argument("Bad marker \"{" + std::string(marker) + "}\".");
        }
        const auto index = static_cast<std::size_t>(std::stoul(std::string(indexText)));
        if (index >= args.size()) {
            throw std::invalid_argument("Marker \"{" + std::string(marker) + "}\" has no argument.");
        }
        const FormatArg& arg = *(args.begin() + index);
        // "{0:00}" yields index 0 and the spec "00"; "{0}" yields an empty spec.
        const std::string_view spec = colon == std::string_view::npos ? std::string_view() : marker.substr(colon + 1);
        // A text ignores its spec, and braces inside it are not read as markers.
        if (const auto* text = std::get_if<std::string>(&arg)) {
            out += *text;
        } else if (const auto* whole = std::get_if<std::int64_t>(&arg)) {
            out += spec.empty() ? std::to_string(*whole) : Number(*whole, spec);
        } else {
            const double real = std::get<double>(arg);
            out += Number(real, spec.empty() ? "0.######" : spec, rounding);
        }
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}

} // namespace Runtime::Localization
