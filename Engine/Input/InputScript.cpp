/*
 * Converts input timelines to text and back. Parsing takes one line at a time, strips its comment,
 * splits it into words, checks the frame, type and field count, and only then reads the fields for
 * that type. Formatting writes the same fields in the same order, so a change to an event's layout
 * must be made in FieldCount, the parser and the formatter together.
 */
#include "Engine/Input/InputScript.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "Engine/Core/Errors.h"

namespace Engine {
namespace {

// The words are views into the caller's text, not copies, so that text must outlive them. '\r'
// counts as a separator, which lets files with Windows line endings parse.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <class T>
std::optional<T> Number(std::string_view word) {
    T value{};
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    // The number must fill the whole word: for "12x" from_chars stops at the x and the word is
    // refused. A value out of range sets ec and is refused too.
    if (result.ec != std::errc() || result.ptr != word.data() + word.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts "inf" and "nan" for floating types, so they are turned away here.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

std::optional<InputEventType> ParseType(std::string_view word) {
    // Relies on ReleaseAll being the last enumerator and on the values running from 0 without
    // gaps; a type added after it would not be found.
    for (int i = 0; i <= static_cast<int>(InputEventType::ReleaseAll); ++i) {
        const auto type = static_cast<InputEventType>(i);
        if (ToString(type) == word) return type;
    }
    return std::nullopt;
}

// How many fields follow the type.
std::size_t FieldCount(InputEventType type) {
    // The parser indexes its words on the strength of these counts, so a count that is too low
    // would let it read past the end.
    switch (type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: return 1;
    case InputEventType::MouseMotion: return 4;
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp:
    case InputEventType::TouchBegan:
    case InputEventType::TouchMoved:
    case InputEventType::TouchEnded:
    case InputEventType::TouchCanceled: return 3;
    case InputEventType::MouseWheel: return 2;
    case InputEventType::ReleaseAll: return 0;
    }
    return 0;
}

std::string Text(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 0.1f becomes "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

InputTimeline ParseInputScript(std::string_view text) {
    InputTimeline timeline;
    int lineNumber = 0;
    int lastFrame = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline. Adding 1 to npos would wrap to 0 and hand back the
        // same text forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The comment goes before splitting, so "5 KeyDown W # jump" has three words. Skipped
        // lines still count in lineNumber.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        const auto fail = [&](const std::string& why) {
            // This always throws, so the code after each check may dereference the optional it
            // tested.
            throw InvalidDataError("Input script line " + std::to_string(lineNumber) + ": " + why);
        };
        if (words.size() < 2) fail("expected a frame and an event");
        const auto frame = Number<int>(words[0]);
        if (!frame || *frame < 0) fail("the frame must be a whole number from 0, got '" + std::string(words[0]) + "'");
        // Equal frames are allowed, since one frame can hold several events: 3 after 3 passes, 2
        // after 3 fails.
        if (*frame < lastFrame) fail("frame " + std::to_string(*frame) + " comes after frame " + std::to_string(lastFrame));
        const auto type = ParseType(words[1]);
        if (!type) fail("unknown event '" + std::string(words[1]) + "'");
        // The 2 stands for the frame and the event name; MouseMotion therefore needs six words.
        if (words.size() != 2 + FieldCount(*type)) {
            fail(std::string(words[1]) + " takes " + std::to_string(FieldCount(*type)) + " values, got " +
                 std::to_string(words.size() - 2));
        }
        const auto real = [&](std::size_t at) {
            const auto value = Number<float>(words[at]);
            if (!value) fail("'" + std::string(words[at]) + "' is not a number");
            return *value;
        };
        const auto whole = [&](std::size_t at) {
            const auto value = Number<int>(words[at]);
            // Only the sign is checked here. InputState ignores a mouse button number beyond those
            // it tracks.
            if (!value || *value < 0) fail("'" + std::string(words[at]) + "' is not a whole number from 0");
            return *value;
        };
        InputEvent event;
        event.Type = *type;
        switch (*type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            const auto key = ParseKeyCode(words[2]);
            if (!key || *key == KeyCode::None) fail("unknown key '" + std::string(words[2]) + "'");
            event.Key = *key;
            break;
        }
        case InputEventType::MouseMotion:
            event.Position = {real(2), real(3)};
            event.Delta = {real(4), real(5)};
            break;
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp:
            event.Button = whole(2);
            event.Position = {real(3), real(4)};
            break;
        case InputEventType::MouseWheel: event.Delta = {real(2), real(3)}; break;
        case InputEventType::TouchBegan:
        case InputEventType::TouchMoved:
        case InputEventType::TouchEnded:
        case InputEventType::TouchCanceled:
            event.FingerId = whole(2);
            event.Position = {real(3), real(4)};
            break;
        case InputEventType::ReleaseAll: break;
        }
        timeline.push_back({*frame, event});
        lastFrame = *frame;
    }
    return timeline;
}

std::string FormatInputScript(const InputTimeline& timeline) {
    // The leading '#' makes the parser skip this line.
    std::string out = "# garden input script: <frame> <event> <values>\n";
    for (const TimedInputEvent& timed : timeline) {
        const InputEvent& e = timed.Event;
        out += std::to_string(timed.Frame);
        out += ' ';
        out += ToString(e.Type);
        switch (e.Type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: out += " " + std::string(ToString(e.Key)); break;
        case InputEventType::MouseMotion:
            out += " " + Text(e.Position.x) + " " + Text(e.Position.y) + " " + Text(e.Delta.x) + " " + Text(e.Delta.y);
            break;
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp:
            out += " " + std::to_string(e.Button) + " " + Text(e.Position.x) + " " + Text(e.Position.y);
            break;
        case InputEventType::MouseWheel: out += " " + Text(e.Delta.x) + " " + Text(e.Delta.y); break;
        case InputEventType::TouchBegan:
        case InputEventType::TouchMoved:
        case InputEventType::TouchEnded:
        case InputEventType::TouchCanceled:
            out += " " + std::to_string(e.FingerId) + " " + Text(e.Position.x) + " " + Text(e.Position.y);
            break;
        case InputEventType::ReleaseAll: break;
        }
        out += '\n';
    }
    return out;
}

} // namespace Engine
