#pragma once
#include <stdexcept>
#include <string>

namespace Engine {

// The error kinds the game raises, named as the game's rules name them.
struct InvalidOperationError : std::logic_error { using std::logic_error::logic_error; };
struct ArgumentError : std::invalid_argument { using std::invalid_argument::invalid_argument; };
struct ArgumentNullError : ArgumentError {
    explicit ArgumentNullError(const std::string& parameter)
        : ArgumentError(parameter + " must not be null."), Parameter(parameter) {}
    std::string Parameter;
};
struct ArgumentOutOfRangeError : std::out_of_range { using std::out_of_range::out_of_range; };
struct InvalidDataError : std::runtime_error { using std::runtime_error::runtime_error; };
struct NullReferenceError : std::logic_error { using std::logic_error::logic_error; };
struct OperationCanceledError : std::runtime_error {
    OperationCanceledError() : std::runtime_error("The operation was canceled.") {}
};
struct IoError : std::runtime_error { using std::runtime_error::runtime_error; };

// Throws ArgumentNullError naming the parameter when the pointer is null; returns the pointee.
template <class T>
T& RequireNotNull(T* value, const char* parameter) {
    if (value == nullptr) throw ArgumentNullError(parameter);
    return *value;
}

} // namespace Engine
