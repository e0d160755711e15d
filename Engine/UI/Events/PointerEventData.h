#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/Events/RaycastResult.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class EventSystem;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

// One pointer as the event system tracks it between frames: a finger (ids 0 and up) or
// a mouse button (-1 left, -2 right, -3 middle). Handlers receive it with every event.
class PointerEventData {
public:
    static constexpr int MouseLeftId = -1;
    static constexpr int MouseRightId = -2;
    static constexpr int MouseMiddleId = -3;

    explicit PointerEventData(EventSystem* system = nullptr) : eventSystem_(system) {}

    EventSystem* GetEventSystem() const { return eventSystem_; }

    int PointerId = MouseLeftId;
    InputButton Button = InputButton::Left;
    glm::vec2 Position{0.0f};
    glm::vec2 Delta{0.0f};
    glm::vec2 PressPosition{0.0f};
    glm::vec2 ScrollDelta{0.0f};
    float ClickTime = 0.0f;
    int ClickCount = 0;
    bool EligibleForClick = false;
    // Whether a drag must first move past the event system's threshold; a handler of
    // initialise-potential-drag may switch it off.
    bool UseDragThreshold = true;
    bool Dragging = false;
    const Camera* EnterEventCamera = nullptr;
    const Camera* PressEventCamera = nullptr;

    RaycastResult PointerCurrentRaycast;
    RaycastResult PointerPressRaycast;

    GameObject* PointerEnter() const { return pointerEnter_.GetLive(); }
    GameObject* PointerPress() const { return pointerPress_.GetLive(); }
    GameObject* LastPress() const { return lastPress_.GetLive(); }
    GameObject* RawPointerPress() const { return rawPointerPress_.GetLive(); }
    GameObject* PointerDrag() const { return pointerDrag_.GetLive(); }
    GameObject* PointerClick() const { return pointerClick_.GetLive(); }
    std::vector<GameObject*> Hovered() const;

    void SetPointerEnter(GameObject* go) { pointerEnter_ = go; }
    void SetPointerPress(GameObject* go);
    void SetRawPointerPress(GameObject* go) { rawPointerPress_ = go; }
    void SetPointerDrag(GameObject* go) { pointerDrag_ = go; }
    void SetPointerClick(GameObject* go) { pointerClick_ = go; }
    std::vector<WeakRef<GameObject>>& MutableHovered() { return hovered_; }

    bool IsPointerMoving() const { return Delta.x != 0.0f || Delta.y != 0.0f; }
    bool IsScrolling() const { return ScrollDelta.x != 0.0f || ScrollDelta.y != 0.0f; }
    bool IsTouch() const { return PointerId >= 0; }

    // A handler marks the event used so later handlers can tell.
    void Use() { used_ = true; }
    bool Used() const { return used_; }
    void Reset() { used_ = false; }

private:
    EventSystem* eventSystem_;
    bool used_ = false;
    WeakRef<GameObject> pointerEnter_;
    WeakRef<GameObject> pointerPress_;
    WeakRef<GameObject> lastPress_;
    WeakRef<GameObject> rawPointerPress_;
    WeakRef<GameObject> pointerDrag_;
    WeakRef<GameObject> pointerClick_;
    std::vector<WeakRef<GameObject>> hovered_;
};

} // namespace Engine::UI
