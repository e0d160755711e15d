#pragma once
#include <exception>
#include <string>
#include <utility>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Component.h"

namespace Engine {

// Runs a hook of a component; an exception is logged as "<hook> of '<object>' (<Type>)"
// and swallowed, so one faulty behaviour never stops the frame.
template <class F>
bool SafeCall(const Component& component, const char* hook, F&& call) {
    try {
        std::forward<F>(call)();
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error, std::string(hook) + " of " + component.Describe());
    } catch (...) {
        Log::ExceptionMessage("unknown exception", std::string(hook) + " of " + component.Describe());
    }
    return false;
}

} // namespace Engine
