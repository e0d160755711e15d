#pragma once
#include <functional>
#include <string>

#include "Engine/Core/TypeName.h"
#include "Runtime/UI/Windows/IWindow.h"

namespace Runtime::UI::Windows {

// A window class as a value: matches windows of that class and of its subclasses.
// A default-made type is "no type" and matches nothing.
struct WindowType {
    std::string Name;
    std::function<bool(const IWindow&)> Matches;

    bool IsNull() const { return !Matches; }

    template <class T>
    static WindowType Of() {
        return {Engine::TypeNameOf<T>(), [](const IWindow& window) { return dynamic_cast<const T*>(&window) != nullptr; }};
    }
};

} // namespace Runtime::UI::Windows
