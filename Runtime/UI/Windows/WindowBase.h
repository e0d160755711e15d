#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/UI/Windows/IWindow.h"

namespace Engine { class GameObject; }

namespace Runtime::UI::Windows {

// A window shown by activating its root panel; the component itself stays active.
class WindowBase : public Engine::Behaviour, public IWindow {
public:
    // Set by the scene builder: the panel shown while open (its own object when unset).
    Engine::GameObject* Root = nullptr;

    void Open() override;
    void Close() override;
    bool IsOpen() const override { return isOpen_; }
    void OnDestroy() override;

protected:
    virtual void OnOpened() {}
    virtual void OnClosed() {}

private:
    Engine::GameObject* RootObject() const;

    bool isOpen_ = false;
};

} // namespace Runtime::UI::Windows
