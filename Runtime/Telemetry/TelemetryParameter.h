#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace Runtime::Telemetry {

// One named event parameter: text, a 64-bit integer or a double.
struct TelemetryParameter {
    using ValueType = std::variant<std::string, std::int64_t, double>;

    std::string Name;
    ValueType Value;

    TelemetryParameter(std::string name, std::string text);
    // Missing text (null) becomes the empty string.
    TelemetryParameter(std::string name, const char* text);
    TelemetryParameter(std::string name, int value);
    TelemetryParameter(std::string name, long value);
    TelemetryParameter(std::string name, long long value);
    TelemetryParameter(std::string name, double value);

    // The value as text: integers plainly, doubles in their shortest exact form.
    std::string ValueText() const;

    bool operator==(const TelemetryParameter&) const = default;
};

} // namespace Runtime::Telemetry
