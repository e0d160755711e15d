#pragma once
#include "Engine/Core/Event.h"
#include "Runtime/UI/Windows/IWindow.h"
#include "Runtime/UI/Windows/WindowType.h"

namespace Runtime::UI::Windows {

// Keeps exactly one current window: opening one closes every other registered window.
// There is no history; "back" is an explicit open of another window.
class IWindowsController {
public:
    virtual ~IWindowsController() = default;

    // Raised with the new current window (null when none), after the windows' own Open/Close.
    virtual Engine::Event<IWindow*>& CurrentWindowChanged() = 0;
    virtual IWindow* CurrentWindow() const = 0;

    // The first registered window of the type (subclasses match); nothing when none is.
    virtual void Open(const WindowType& windowType) = 0;
    virtual void Open(IWindow* window) = 0;
    virtual void CloseCurrent() = 0;
    virtual void CloseAll() = 0;

    template <class T>
    void Open() {
        Open(WindowType::Of<T>());
    }
};

} // namespace Runtime::UI::Windows
