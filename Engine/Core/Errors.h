#pragma once
#include <stdexcept>
#include <string>

// How faults travel.
// - Throws: a service whose contract is broken (a null or out-of-range argument, a call in
//   the wrong state, data that fails its checks, a file that cannot be read or written)
//   throws one of the typed errors below, and its caller decides. The container throws too
//   when a binding cannot be resolved, naming the chain that asked for it.
// - Logs and returns: engine setters and queries fed bad values from outside (non-finite
//   positions, negative radii, unknown names) log an error and keep their old state or
//   find nothing. Stored settings that cannot be read log it and fall back to defaults;
//   a content asset that fails its checks throws at load, its name first.
// - Caught: every call the frame makes into game code is guarded and logged with what it
//   was calling, so one fault never stops the frame: behaviour hooks, trigger callbacks
//   and UI event handlers (SafeCall), routines and signal handlers catch everything; container
//   Initialize/Tick/LateTick/Dispose, frame hooks, load hooks and event handlers catch
//   standard exceptions; a scene whose builder or installer throws is logged and still
//   activated with what was made.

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
