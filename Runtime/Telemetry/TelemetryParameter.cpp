/*
 * Builds event parameters from common C++ types and turns their values into text, with integers
 * widened to one 64-bit type.
 */
#include "Runtime/Telemetry/TelemetryParameter.h"

#include <charconv>

namespace Runtime::Telemetry {

TelemetryParameter::TelemetryParameter(std::string name, std::string text)
    : Name(std::move(name)), Value(std::move(text)) {}

// Building a std::string from a null pointer is undefined behaviour, so null is replaced first.
TelemetryParameter::TelemetryParameter(std::string name, const char* text)
    : Name(std::move(name)), Value(std::string(text ? text : "")) {}

// The separate integer overloads give int, long and long long an exact match; with fewer, a call
// could be ambiguous between integer and double.
TelemetryParameter::TelemetryParameter(std::string name, int value)
    : Name(std::move(name)), Value(static_cast<std::int64_t>(value)) {}

TelemetryParameter::TelemetryParameter(std::string name, long value)
    : Name(std::move(name)), Value(static_cast<std::int64_t>(value)) {}

TelemetryParameter::TelemetryParameter(std::string name, long long value)
    : Name(std::move(name)), Value(static_cast<std::int64_t>(value)) {}

TelemetryParameter::TelemetryParameter(std::string name, double value) : Name(std::move(name)), Value(value) {}

std::string TelemetryParameter::ValueText() const {
    if (const auto* text = std::get_if<std::string>(&Value)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&Value)) return std::to_string(*integer);
    // Ample for the shortest form of a double, at most 24 characters. to_chars writes no
    // terminator, so result.ptr marks the end; 0.1 gives "0.1".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(Value));
    return std::string(buffer, result.ptr);
}

} // namespace Runtime::Telemetry
