#pragma once
#include <climits>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/UI/Events/RaycastResult.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class PointerEventData;

// A source of UI hits for the event system (one per canvas).
class BaseRaycaster : public Component {
public:
    ~BaseRaycaster() override;

    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const = 0;
    virtual const Camera* EventCamera() const = 0;
    // Hits of raycasters with higher priorities come first. Screen overlays use their
    // canvas's sorting order; everything else sorts below them.
    virtual int SortOrderPriority() const { return INT_MIN; }
    virtual int RenderOrderPriority() const { return INT_MIN; }

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine::UI
