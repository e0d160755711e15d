/*
 * Shows and hides a window's root panel and calls the subclass hooks once per change; isOpen_
 * tells a real change from a repeated call.
 */
#include "Runtime/UI/Windows/WindowBase.h"

#include "Engine/Scene/GameObject.h"

namespace Runtime::UI::Windows {

Engine::GameObject* WindowBase::RootObject() const { return Root ? Root : &GetGameObject(); }

void WindowBase::Open() {
    if (isOpen_) return;
    isOpen_ = true;
    RootObject()->SetActive(true);
    OnOpened();
}

void WindowBase::Close() {
    // A panel left active in the scene is hidden here without OnClosed, as the window was not
    // open.
    if (!isOpen_) {
        RootObject()->SetActive(false);
        return;
    }
    isOpen_ = false;
    OnClosed();
    RootObject()->SetActive(false);
}

void WindowBase::OnDestroy() {
    if (!isOpen_) return;
    isOpen_ = false;
    OnClosed();
}

} // namespace Runtime::UI::Windows
