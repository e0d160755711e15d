#include "Runtime/UI/Windows/WindowsController.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Runtime/UI/Windows/MainWindow.h"

namespace Runtime::UI::Windows {

IWindow* WindowsController::CurrentWindow() const {
    if (currentOther_) return currentOther_;
    return currentScene_.GetLive();
}

void WindowsController::SetCurrent(IWindow* window) {
    currentScene_ = nullptr;
    currentOther_ = nullptr;
    if (auto* scene = dynamic_cast<WindowBase*>(window)) currentScene_ = scene;
    else currentOther_ = window;
    currentWindowChanged_.RaiseEach([](const std::exception& error) {
        Engine::Log::Exception(error, "WindowsController.CurrentWindowChanged");
    }, window);
}

void WindowsController::Open(IWindow* window) {
    if (!window) return;
    // A copy: a window's Close may register another window.
    const auto registered = windows;
    for (const auto& entry : registered) {
        WindowBase* other = entry.GetLive();
        if (!other || static_cast<IWindow*>(other) == window) continue;
        other->Close();
    }
    window->Open();
    SetCurrent(window);
}

WindowBase* WindowsController::FindWindow(const WindowType& windowType) const {
    if (windowType.IsNull()) return nullptr;
    for (const auto& entry : windows) {
        WindowBase* window = entry.GetLive();
        if (window && windowType.Matches(*window)) return window;
    }
    return nullptr;
}

void WindowsController::Open(const WindowType& windowType) {
    if (WindowBase* window = FindWindow(windowType)) Open(static_cast<IWindow*>(window));
}

void WindowsController::CloseCurrent() {
    if (IWindow* current = CurrentWindow()) current->Close();
    SetCurrent(nullptr);
}

void WindowsController::CloseAll() {
    const auto registered = windows;
    for (const auto& entry : registered) {
        if (WindowBase* window = entry.GetLive()) window->Close();
    }
    SetCurrent(nullptr);
}

void WindowsController::Register(WindowBase* window) {
    if (!window) return;
    const bool known = std::any_of(windows.begin(), windows.end(),
                                   [window](const auto& entry) { return entry.Get() == window; });
    if (known) return;
    windows.emplace_back(window);
    window->Initialize();
}

void WindowsController::Awake() {
    windows.erase(std::remove_if(windows.begin(), windows.end(), [](const auto& entry) { return !entry.GetLive(); }),
                  windows.end());
    for (const auto& entry : windows) {
        if (WindowBase* window = entry.GetLive()) window->Initialize();
    }
    WindowBase* initial = initialWindow.GetLive();
    if (initial && typeid(*initial) == typeid(GardenMainMenu) && GardenMainMenu::ConsumeGameplayStart()) {
        Open<MainWindow>();
        return;
    }
    if (initial) {
        Open(static_cast<IWindow*>(initial));
        return;
    }
    currentScene_ = nullptr;
    currentOther_ = nullptr;
}

} // namespace Runtime::UI::Windows
