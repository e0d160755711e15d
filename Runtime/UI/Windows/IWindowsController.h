#pragma once
#include <typeindex>
#include <typeinfo>

#include "Engine/Core/Event.h"

namespace Runtime::UI::Windows {

class IWindow;

// Shows one window at a time.
class IWindowsController {
public:
    virtual ~IWindowsController() = default;
    // Closes every other held window, opens this one, makes it current and raises
    // CurrentWindowChanged; nothing for none.
    virtual void Open(IWindow* window) = 0;
    // The same for the first held window of that type.
    virtual void Open(const std::type_info& windowType) = 0;
    template <class TWindow> void Open() { Open(typeid(TWindow)); }
    virtual IWindow* CurrentWindow() const = 0;
    virtual Engine::Event<IWindow*>& CurrentWindowChanged() = 0;
};

} // namespace Runtime::UI::Windows
