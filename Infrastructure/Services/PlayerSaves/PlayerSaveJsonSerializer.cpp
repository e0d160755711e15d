/*
 * Turns player save records into indented JSON text and reads them back from text or from a parsed
 * tree. In both directions Fields::Visit walks a record and calls the Writer or the Reader with a
 * member name and its value. The overloads of Value then choose the JSON form by C++ type, and
 * nested records lead back through Object. Both classes keep a SavePath that grows and shrinks
 * with the nesting, so that an error can name the member it arose in. Writing appends straight to
 * a string, while reading first lets nlohmann::json build the tree.
 */
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveFields.h"
#include "Infrastructure/Services/PlayerSaves/SavePath.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"

namespace Infrastructure::Services::PlayerSaves {
namespace {

using nlohmann::json;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    std::size_t length;
    std::uint32_t min;
    std::uint32_t code;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2, min = 0x80, code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        // min is the smallest code point that needs this length. E0 80 80 decodes to 0, which is
        // below 0x800, so the last check refuses it as overlong.
        length = 3, min = 0x800, code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4, min = 0x10000, code = c & 0x07;
    } else {
        return 0;
    }
    // The text may end in the middle of a sequence. This test must come before the loop, which
    // reads up to length - 1 bytes past i.
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: for C3 A9 the code starts as 0x03 and becomes
        // (0x03 << 6) | 0x29 = 0xE9.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms, values past the end of Unicode (F4 90 80 80 gives 0x110000) and
    // UTF-16 surrogates, which UTF-8 may not encode.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Writing has to start with Object, because Separate looks at the innermost entry of open_ and
// there is none before a bracket is opened.
class Writer {
public:
    Writer() { out_.reserve(16 * 1024); }

    // Moves the buffer out, so it is to be called once, after the outermost Object has returned.
    std::string Take() { return std::move(out_); }

    // A record member: its key, then its value.
    template <class T>
    void operator()(const char* name, const T& value, Fields::Presence) {
        (*this)(name, value);
    }
    // The name goes out unescaped, so field names must not contain quotes, backslashes or control
    // characters.
    template <class T>
    void operator()(const char* name, const T& value) {
        Separate();
        out_ += '"';
        out_ += name;
        out_ += "\": ";
        // Has to stay alive while Value runs, so that an error thrown deeper down carries this
        // name in its path.
        SavePathScope scope(path_, name);
        Value(value);
    }

    template <class R>
    void Object(const R& record) {
        out_ += '{';
        open_.push_back(false);
        Fields::Visit(record, *this);
        Close('}');
    }

    void Value(int value) {
        // The longest 32-bit value, -2147483648, takes 11 characters. to_chars adds no terminator,
        // so the returned end pointer sets the length.
        char buffer[16];
        out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    }
    void Value(bool value) { out_ += value ? "true" : "false"; }
    void Value(float value) { Number(value); }
    void Value(double value) { Number(value); }
    void Value(const std::string& value) { String(value); }

    template <class T>
    void Value(const std::optional<T>& value) {
        if (!value) {
            out_ += "null";
            return;
        }
        Value(*value);
    }

    template <class T>
    void Value(const std::vector<T>& list) {
        out_ += '[';
        open_.push_back(false);
        for (std::size_t i = 0; i < list.size(); ++i) {
            Separate();
            SavePathScope scope(path_, i);
            Value(list[i]);
        }
        Close(']');
    }

    template <class R>
        requires Fields::Record<R>
    void Value(const R& record) {
        Object(record);
    }

private:
    // Puts a comma before every item but the first of its container, then starts the item's line.
    // In the root object open_ has one entry, so members are indented by two spaces.
    void Separate() {
        if (open_.back()) out_ += ',';
        open_.back() = true;
        NewLine(open_.size());
    }

    void Close(char bracket) {
        // Read before the pop, which discards it. A container with items gets its bracket on a new
        // line at the parent's depth, while an empty one stays on one line as {} or [].
        const bool hadItems = open_.back();
        open_.pop_back();
        if (hadItems) NewLine(open_.size());
        out_ += bracket;
    }

    void NewLine(std::size_t depth) {
        out_ += '\n';
        out_.append(depth * 2, ' ');
    }

    template <class T>
    void Number(T value) {
        // JSON has no NaN or infinity; writing one would make the file unreadable.
        if (!std::isfinite(value)) {
            throw Engine::InvalidDataError("Player save field '" + path_.ToString() +
                                           "' cannot be written: it must be finite.");
        }
        std::string text = ShortestNumberText(value);
        if constexpr (std::is_same_v<T, float>) {
            // Files are read through double. For a few floats (7.038531e-26 is one) the shortest
            // text lands on a float rounding tie once read as a double; the double's text is exact.
            double read = 0;
            std::from_chars(text.data(), text.data() + text.size(), read);
            if (static_cast<float>(read) != value) text = ShortestNumberText(static_cast<double>(value));
        }
        // Keep floats recognisable as floats in the file: 5 becomes 5.0.
        if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
        out_ += text;
    }

    void String(const std::string& value) {
        out_ += '"';
        // The step is left to the body, since a multi-byte character moves i by its whole length
        // and an ASCII one by 1.
        for (std::size_t i = 0; i < value.size();) {
            const unsigned char c = static_cast<unsigned char>(value[i]);
            if (c >= 0x80) {
                const std::size_t length = Utf8SequenceLength(value, i);
                if (length == 0) {
                    throw Engine::InvalidDataError("Player save field '" + path_.ToString() +
                                                   "' cannot be written: its text is not valid UTF-8.");
                }
                out_.append(value, i, length);
                i += length;
                continue;
            }
            switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                if (c < 0x20) {
                    static constexpr char hex[] = "0123456789abcdef";
                    out_ += "\\u00";
                    out_ += hex[c >> 4];
                    out_ += hex[c & 0x0F];
                } else {
                    out_ += static_cast<char>(c);
                }
            }
            ++i;
        }
        out_ += '"';
    }

    std::string out_;
    // One entry per open object or array: whether it has items yet.
    std::vector<bool> open_;
    // Member names and list indices leading to the value being written; used for error messages.
    SavePath path_;
};

// Mirrors the Writer on a parsed tree: it asks the current object for each field by name, so the
// order of members in the text does not matter.
class Reader {
public:
    // A record member: read it when the object has it, else keep the default.
    template <class T>
    void operator()(const char* name, T& field, Fields::Presence) {
        (*this)(name, field);
    }
    template <class T>
    void operator()(const char* name, T& field) {
        const auto it = object_->find(name);
        // A missing member is no error, but a null one is found and passed on, and among the Value
        // overloads only the one for optionals accepts null.
        if (it == object_->end()) return;
        SavePathScope scope(path_, name);
        Value(*it, field);
    }

    template <class R>
    void Object(const json& value, R& record) {
        if (!value.is_object()) Fail(value, "an object");
        // Nested records come back through here while the outer record is still being visited.
        // Without restoring the pointer, the outer record's remaining fields would be looked up in
        // the inner object.
        const json* outer = object_;
        object_ = &value;
        Fields::Visit(record, *this);
        object_ = outer;
    }

    void Value(const json& value, int& field) {
        std::int64_t number;
        // is_number_integer is also true for unsigned values, so these are sorted out first and
        // compared as unsigned. 3000000000 fails there, while -3000000000 passes this branch and
        // is stopped by the range check below. 5.0 counts as a float and is refused.
        if (value.is_number_integer() && !value.is_number_unsigned()) {
            number = value.get<std::int64_t>();
        } else if (value.is_number_unsigned() &&
                   value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            number = static_cast<std::int64_t>(value.get<std::uint64_t>());
        } else {
            Fail(value, "a 32-bit integer");
        }
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Fail(value, "a 32-bit integer");
        }
        field = static_cast<int>(number);
    }

    void Value(const json& value, bool& field) {
        if (!value.is_boolean()) Fail(value, "true or false");
        field = value.get<bool>();
    }

    void Value(const json& value, float& field) {
        const double number = Number(value);
        // A finite double can still be too large for a float: 1e39 becomes infinity here and is
        // refused before the field is touched.
        const float narrowed = static_cast<float>(number);
        if (!std::isfinite(narrowed)) Fail(value, "a number within the range of a 32-bit float");
        field = narrowed;
    }

    void Value(const json& value, double& field) { field = Number(value); }

    void Value(const json& value, std::string& field) {
        if (!value.is_string()) Fail(value, "a string");
        field = value.get_ref<const std::string&>();
    }

    template <class T>
    void Value(const json& value, std::optional<T>& field) {
        if (value.is_null()) {
            // An explicit null empties the field even when its default holds a value, unlike a
            // missing member, which keeps that default.
            field.reset();
            return;
        }
        // Read into a fresh value: nested records and lists replace the defaults, never merge.
        T fresh{};
        Value(value, fresh);
        field = std::move(fresh);
    }

    template <class T>
    void Value(const json& value, std::vector<T>& list) {
        if (!value.is_array()) Fail(value, "an array");
        list.clear();
        list.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            SavePathScope scope(path_, i);
            list.emplace_back();
            Value(value[i], list.back());
        }
    }

    template <class R>
        requires Fields::Record<R>
    void Value(const json& value, R& record) {
        // Members missing from a nested object get the defaults of R itself, not values the
        // enclosing record had set up for this field.
        record = R{};
        Object(value, record);
    }

private:
    double Number(const json& value) {
        // Integers pass as well, so 5 is accepted for a floating-point field.
        if (!value.is_number()) Fail(value, "a number");
        const double number = value.get<double>();
        // The parser turns numbers too large for a double into infinity.
        if (!std::isfinite(number)) Fail(value, "a finite number");
        return number;
    }

    [[noreturn]] void Fail(const json& value, const char* expected) {
        throw Engine::InvalidDataError("Player save JSON member '" + path_.ToString() + "' must be " + expected +
                                       ", but was " + std::string(value.type_name()) + ".");
    }

    // Borrowed from the tree being read, which must outlive the reading; null until Object is
    // entered.
    const json* object_ = nullptr;
    SavePath path_;
};

} // namespace

nlohmann::json ParsePlayerSaveJson(const std::string& json) {
    try {
        // The parameter hides the alias json, hence the full name. The exception base class below
        // covers syntax errors as well as numbers the parser refuses.
        return nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& error) {
        throw Engine::InvalidDataError(error.what());
    }
}

std::string PlayerSaveJsonSerializer::Serialize(const PlayerSaveData& data) const {
    Writer writer;
    // The root enters through Object, which opens the first container that the members need.
    writer.Object(data);
    return writer.Take();
}

std::optional<PlayerSaveData> PlayerSaveJsonSerializer::Deserialize(const std::string& json) const {
    return DeserializeTree(ParsePlayerSaveJson(json));
}

std::optional<PlayerSaveData> PlayerSaveJsonSerializer::DeserializeTree(const nlohmann::json& tree) const {
    // The JSON text null is a valid document without a save, so it gives an empty result instead
    // of an error.
    if (tree.is_null()) return std::nullopt;
    if (!tree.is_object()) {
        throw Engine::InvalidDataError("Player save JSON must be an object, but was " +
                                       std::string(tree.type_name()) + ".");
    }
    // Starts from the record's defaults, which stay in place wherever the tree has no such member.
    PlayerSaveData data;
    Reader reader;
    reader.Object(tree, data);
    return data;
}

} // namespace Infrastructure::Services::PlayerSaves
