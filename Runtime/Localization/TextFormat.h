#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace Runtime::Localization {

enum class Rounding { AwayFromZero, HalfToEven };

// One value of a composite format: a whole number, a real number or a text.
using FormatArg = std::variant<std::int64_t, double, std::string>;

// Culture-invariant composite formatting of UI texts: "{n}" inserts argument n, "{n:00}"
// pads a whole number with zeros to the digits given, "{n:0.#}" and "{n:0.##}" print a
// number with at most that many decimals ("." always; the catalogue turns separators per
// language). "{{" and "}}" are literal braces. A marker naming a missing argument, or a
// malformed marker, throws std::invalid_argument.
class TextFormat {
public:
    static std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args,
                              Rounding rounding = Rounding::AwayFromZero);
    // A number in a custom pattern: "0", "00", "0.#", "0.##", "0.0", "0.00".
    static std::string Number(double value, std::string_view pattern, Rounding rounding = Rounding::AwayFromZero);
    static std::string Number(std::int64_t value, std::string_view pattern);

    template <class... Args>
    static std::string Of(std::string_view pattern, Args&&... args) {
        return Format(pattern, {ToArg(std::forward<Args>(args))...});
    }

private:
    template <class T>
    static FormatArg ToArg(T&& value) {
        using V = std::decay_t<T>;
        if constexpr (std::is_integral_v<V>) return static_cast<std::int64_t>(value);
        else if constexpr (std::is_floating_point_v<V>) return static_cast<double>(value);
        else return std::string(value);
    }
};

} // namespace Runtime::Localization
