#pragma once
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace Runtime::UI::Windows {

class WindowBase;

// Holds the scene's windows and shows one at a time.
class WindowsController final : public Engine::Behaviour, public IWindowsController {
public:
    // Set by the scene builder.
    std::vector<Engine::WeakRef<WindowBase>> Windows;
    // Opened when the scene wakes, after every window was closed; none leaves all closed.
    Engine::WeakRef<WindowBase> InitialWindow;

    void Awake() override;

    using IWindowsController::Open;
    void Open(IWindow* window) override;
    void Open(const std::type_info& windowType) override;
    IWindow* CurrentWindow() const override;
    Engine::Event<IWindow*>& CurrentWindowChanged() override { return currentWindowChanged_; }

private:
    Engine::Event<IWindow*> currentWindowChanged_;
    Engine::WeakRef<WindowBase> current_;
};

} // namespace Runtime::UI::Windows
