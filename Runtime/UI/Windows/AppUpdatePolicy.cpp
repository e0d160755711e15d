/*
 * Decides from a stored tick stamp whether an update offer may show again, writes such stamps, and
 * ties installing to a successful save. Stamp and CanRemind are a pair: the text one produces is
 * what the other parses, and text that cannot be parsed lets the offer show.
 */
#include "Runtime/UI/Windows/AppUpdatePolicy.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace Runtime::UI::Windows {

namespace {

// isspace is undefined for negative values other than EOF, hence the cast.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// An integer with optional white space around it and one leading sign; none when it does
// not fit in 64 bits.
std::optional<std::int64_t> ParseTicks(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Blank text and a lone sign both end here.
    if (text.empty()) return std::nullopt;
    // Digits only from here on, which also turns away a second sign, as in "+-5", and inner
    // spaces.
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    constexpr std::uint64_t largest = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        // The negative side reaches one further: 9223372036854775808 is accepted only with a
        // minus, and is returned as INT64_MIN because that magnitude has no positive int64 to
        // negate.
        if (magnitude > largest + 1) return std::nullopt;
        return magnitude == largest + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > largest) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

} // namespace

bool AppUpdatePolicy::CanRemind(std::string_view lastShown, Engine::UtcTimePoint utcNow) {
    const std::optional<std::int64_t> shown = ParseTicks(lastShown);
    const std::int64_t now = Engine::ToUtcTicks(utcNow);
    if (!shown || *shown <= 0 || *shown > LargestTicks || *shown > now) return true;
    // The stamp now lies between 1 and now, so the subtraction cannot overflow. A difference of
    // 864,000,000,000 ticks passes; one tick less does not.
    return now - *shown > DayTicksLessOne;
}

std::string AppUpdatePolicy::Stamp(Engine::UtcTimePoint utcNow) { return std::to_string(Engine::ToUtcTicks(utcNow)); }

bool AppUpdatePolicy::SaveBeforeInstall(const std::function<bool()>& save, const std::function<void()>& install) {
    // An empty save function counts as a failed save; an empty install is skipped and the result
    // is still true.
    const bool saved = save && save();
    if (saved && install) install();
    return saved;
}

} // namespace Runtime::UI::Windows
