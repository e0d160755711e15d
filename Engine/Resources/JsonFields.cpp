/*
 * Converts fields of an asset's JSON object into C++ values. The readers look a field up through
 * Find, settle the missing case first, then check the token's type before converting it. A wrong
 * type, size or range ends in context.Fail, which throws, so no half-read value reaches the
 * caller. A JSON null counts as present and is a type error everywhere except in
 * ReadReferenceName.
 */
#include "Engine/Resources/JsonFields.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace Engine {
namespace {

using nlohmann::json;

// Gives nullptr both for a missing field and for data that is not an object, so readers use the
// fallback in either case. The pointer leads into data and is valid only as long as that value is.
const json* Find(const json& data, std::string_view field) {
    if (!data.is_object()) return nullptr;
    const auto it = data.find(field);
    return it == data.end() ? nullptr : &*it;
}

[[noreturn]] void FailType(const AssetLoadContext& context, std::string_view field, const char* expected,
                           const json& token) {
    // The library calls integers and fractions alike "number", so 1.5 in an integer field reads
    // "must be an integer, not number".
    context.Fail("field '" + std::string(field) + "' must be " + expected + ", not " +
                 (token.is_null() ? std::string("null") : std::string(token.type_name())));
}

float ToFloat(const json& token, std::string_view field, const AssetLoadContext& context) {
    if (!token.is_number()) FailType(context, field, "a number", token);
    const double value = token.get<double>();
    // The range is tested as a double, because casting a value too large for float is undefined;
    // 1e39 fails here. Writing the test as a negated <= also rejects NaN, for which every such
    // comparison is false.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
        context.Fail("field '" + std::string(field) + "' is out of the float range");
    }
    return static_cast<float>(value);
}

// Gives 0 to 15, or -1 for a character that is not a hex digit, which callers must check before
// doing arithmetic.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads "x", "y", "z" of an object or the items of an array into out[0..count).
void ReadComponents(const json& token, std::string_view field, float* out, int count,
                    const AssetLoadContext& context) {
    // Three names are available, so count must be 2 or 3.
    static constexpr const char* Names[] = {"x", "y", "z"};
    const char* expected = count == 2 ? "an array of 2 numbers or an object with x and y"
                                      : "an array of 3 numbers or an object with x, y and z";
    if (token.is_array()) {
        // An array must have exactly count items, whereas an object may hold extra keys: a z is
        // ignored when two components are read.
        if (token.size() != static_cast<std::size_t>(count)) FailType(context, field, expected, token);
        for (int i = 0; i < count; ++i) out[i] = ToFloat(token[static_cast<std::size_t>(i)], field, context);
        return;
    }
    if (token.is_object()) {
        for (int i = 0; i < count; ++i) {
            const json* component = Find(token, Names[i]);
            // There is no fallback for a single component; {"x": 1} fails the whole field.
            if (component == nullptr) FailType(context, field, expected, token);
            out[i] = ToFloat(*component, field, context);
        }
        return;
    }
    FailType(context, field, expected, token);
}

} // namespace

// True for a field holding null as well, since only its presence is tested.
bool HasField(const json& data, std::string_view field) { return Find(data, field) != nullptr; }

float ReadFloat(const json& data, std::string_view field, float fallback, const AssetLoadContext& context) {
    const json* token = Find(data, field);
    return token == nullptr ? fallback : ToFloat(*token, field, context);
}

int ReadInt(const json& data, std::string_view field, int fallback, const AssetLoadContext& context) {
    const json* token = Find(data, field);
    if (token == nullptr) return fallback;
    // A number written as 3.0 is stored as floating point and is refused, even though its value is
    // whole.
    if (!token->is_number_integer()) FailType(context, field, "an integer", *token);
    // The parser stores non-negative integers as unsigned. Read as signed, 18446744073709551615
    // would wrap to -1 and pass the range check, so this form is compared in its own type.
    if (token->is_number_unsigned()) {
        if (token->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            context.Fail("field '" + std::string(field) + "' is out of the int range");
        }
        return static_cast<int>(token->get<std::uint64_t>());
    }
    // Negative numbers from parsed text arrive here; with a 32-bit int, -3000000000 is below the
    // minimum and fails.
    const auto value = token->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        context.Fail("field '" + std::string(field) + "' is out of the int range");
    }
    return static_cast<int>(value);
}

bool ReadBool(const json& data, std::string_view field, bool fallback, const AssetLoadContext& context) {
    const json* token = Find(data, field);
    if (token == nullptr) return fallback;
    if (!token->is_boolean()) FailType(context, field, "true or false", *token);
    return token->get<bool>();
}

std::string ReadString(const json& data, std::string_view field, const std::string& fallback,
                       const AssetLoadContext& context) {
    const json* token = Find(data, field);
    if (token == nullptr) return fallback;
    if (!token->is_string()) FailType(context, field, "a string", *token);
    return token->get<std::string>();
}

std::vector<std::string> ReadStringList(const json& data, std::string_view field,
                                        const std::vector<std::string>& fallback, const AssetLoadContext& context) {
    const json* token = Find(data, field);
    if (token == nullptr) return fallback;
    if (!token->is_array()) FailType(context, field, "an array of strings", *token);
    // An empty array gives an empty list, not the fallback.
    std::vector<std::string> values;
    values.reserve(token->size());
    for (const auto& item : *token) {
        if (!item.is_string()) FailType(context, field, "an array of strings", *token);
        values.push_back(item.get<std::string>());
    }
    return values;
}

glm::vec4 ReadColor(const json& data, std::string_view field, const glm::vec4& fallback,
                    const AssetLoadContext& context) {
    const json* token = Find(data, field);
    if (token == nullptr) return fallback;
    constexpr const char* expected = "a colour (an array of 3 or 4 numbers, \"#RRGGBB\" or \"#RRGGBBAA\")";
    if (token->is_array()) {
        if (token->size() != 3 && token->size() != 4) FailType(context, field, expected, *token);
        glm::vec4 color(1.0f);
        for (std::size_t i = 0; i < token->size(); ++i) {
            // Array numbers are stored as written, neither scaled nor clamped: 255 stays 255,
            // while "FF" in the string form becomes 1.
            color[static_cast<glm::length_t>(i)] = ToFloat((*token)[i], field, context);
        }
        return color;
    }
    if (token->is_string()) {
        const auto& text = token->get_ref<const std::string&>();
        // The size is tested first, so text[0] is not read from an empty string. Lengths 7 and 9
        // mean '#' plus three or four digit pairs, which also keeps text[i + 1] below within the
        // string.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') FailType(context, field, expected, *token);
        glm::vec4 color(1.0f);
        // i moves over digit pairs while c moves over channels. "#FF8000" gives 255/255 = 1,
        // 128/255 = about 0.502 and 0/255 = 0, and alpha keeps its initial 1.
        for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
            const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) {
                context.Fail("field '" + std::string(field) + "' has the bad colour \"" + text + "\"");
            }
            color[static_cast<glm::length_t>(c)] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return color;
    }
    FailType(context, field, expected, *token);
}

glm::vec2 ReadVec2(const json& data, std::string_view field, const glm::vec2& fallback,
                   const AssetLoadContext& context) {
    const json* token = Find(data, field);
    if (token == nullptr) return fallback;
    // Left uninitialised because ReadComponents either fills every element or throws.
    float values[2];
    ReadComponents(*token, field, values, 2, context);
    return {values[0], values[1]};
}

glm::vec3 ReadVec3(const json& data, std::string_view field, const glm::vec3& fallback,
                   const AssetLoadContext& context) {
    const json* token = Find(data, field);
    if (token == nullptr) return fallback;
    float values[3];
    ReadComponents(*token, field, values, 3, context);
    return {values[0], values[1], values[2]};
}

const json* ReadArray(const json& data, std::string_view field, const AssetLoadContext& context) {
    const json* token = Find(data, field);
    // A missing field passes through as nullptr, so callers must test the result before iterating.
    // An empty array gives a valid pointer instead.
    if (token != nullptr && !token->is_array()) FailType(context, field, "an array", *token);
    return token;
}

const json* ReadObject(const json& data, std::string_view field, const AssetLoadContext& context) {
    const json* token = Find(data, field);
    if (token != nullptr && !token->is_object()) FailType(context, field, "an object", *token);
    return token;
}

std::string ReadReferenceName(const json& data, std::string_view field, const AssetLoadContext& context) {
    const json* token = Find(data, field);
    // There is no fallback parameter, so leaving a reference field out clears it just as null
    // does: the empty name makes the context's lookups return nullptr.
    if (token == nullptr || token->is_null()) return {};
    if (!token->is_string()) FailType(context, field, "a name (string) or null", *token);
    return token->get<std::string>();
}

} // namespace Engine
