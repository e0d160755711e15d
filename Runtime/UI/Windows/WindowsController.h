#pragma once
#include <vector>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/WindowBase.h"

namespace Runtime::UI::Windows {

// The scene's window manager. Registered windows start closed; opening a window closes
// every other registered one first, in registration order.
class WindowsController final : public Engine::Behaviour, public IWindowsController {
public:
    // Set by the scene builder: the registered windows in order, and the one opened at start.
    std::vector<Engine::WeakRef<WindowBase>> windows;
    Engine::WeakRef<WindowBase> initialWindow;

    Engine::Event<IWindow*>& CurrentWindowChanged() override { return currentWindowChanged_; }
    IWindow* CurrentWindow() const override;

    using IWindowsController::Open;
    void Open(const WindowType& windowType) override;
    void Open(IWindow* window) override;
    void CloseCurrent() override;
    void CloseAll() override;

    void Register(WindowBase* window);
    WindowBase* FindWindow(const WindowType& windowType) const;

    void Awake() override;

private:
    void SetCurrent(IWindow* window);

    Engine::Event<IWindow*> currentWindowChanged_;
    // The current window as a weak reference when it is a scene window, so a destroyed one
    // reads as none.
    Engine::WeakRef<WindowBase> currentScene_;
    IWindow* currentOther_ = nullptr;
};

} // namespace Runtime::UI::Windows
