#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/Events/RaycastResult.h"
#include "Runtime/UI/Windows/IWindow.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class CanvasGroup;
class EventSystem;
class PointerEventData;
} // namespace Engine::UI

namespace Runtime::UI::Windows {

// A full-screen window: open exactly while its root object is itself active. Subclasses
// override Awake, Initialize, Open and Close and call the base version from theirs.
// Close must be harmless on a closed window: the controller closes every other window on
// each open.
class WindowBase : public Engine::Behaviour, public IWindow {
public:
    WindowBase();
    ~WindowBase() override;

    // Set by the scene builder; the window's own object when unset.
    Engine::GameObject* Root = nullptr;
    // Set by the scene builder; follows the open state when set.
    Engine::UI::CanvasGroup* CanvasGroup = nullptr;

    bool IsOpen() const final;
    void Initialize() override;
    void Open() override;
    void Close() override;
    virtual void SetOpenState(bool isOpen);

    Engine::GameObject& GetRoot() const;
    // Whether the mouse is over any UI element of the current event system.
    bool IsPointerOverAnyUi();

    void Awake() override;

private:
    void PlayCue(bool opening) const;

    std::vector<Engine::UI::RaycastResult> uiRaycastResults_;
    std::unique_ptr<Engine::UI::PointerEventData> pointerData_;
    const Engine::UI::EventSystem* pointerEventSystem_ = nullptr;
};

} // namespace Runtime::UI::Windows
