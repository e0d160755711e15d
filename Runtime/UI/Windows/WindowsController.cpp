/*
 * Switches between the scene's windows: opening one first closes the other listed ones, then
 * records it as current and raises the change event. Windows are held weakly, so destroyed ones
 * are skipped.
 */
#include "Runtime/UI/Windows/WindowsController.h"

#include <typeindex>

#include "Runtime/UI/Windows/WindowBase.h"

namespace Runtime::UI::Windows {

void WindowsController::Awake() {
    for (const auto& window : Windows) {
        if (WindowBase* live = window.GetLive()) live->Close();
    }
    if (WindowBase* initial = InitialWindow.GetLive()) Open(initial);
}

void WindowsController::Open(IWindow* window) {
    auto* target = dynamic_cast<WindowBase*>(window);
    if (!target) return;
    for (const auto& held : Windows) {
        WindowBase* live = held.GetLive();
        if (live && live != target) live->Close();
    }
    target->Open();
    // Set before the event is raised, so a listener that asks for CurrentWindow already gets the
    // new one.
    current_ = target;
    currentWindowChanged_.Raise(static_cast<IWindow*>(target));
}

void WindowsController::Open(const std::type_info& windowType) {
    for (const auto& held : Windows) {
        WindowBase* live = held.GetLive();
        // Compares the exact type: a subclass does not match its base, and without a match nothing
        // changes.
        if (live && std::type_index(typeid(*live)) == std::type_index(windowType)) {
            Open(static_cast<IWindow*>(live));
            return;
        }
    }
}

IWindow* WindowsController::CurrentWindow() const { return current_.GetLive(); }

} // namespace Runtime::UI::Windows
