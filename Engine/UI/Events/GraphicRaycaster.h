#pragma once
#include "Engine/UI/Events/BaseRaycaster.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class Canvas;

// Hits the graphics of the canvas on its object that are ray-cast targets, drawn, under
// the point, and not refused by canvas groups, clipping or their own filters; front to
// back. Graphics facing away from the camera are skipped unless told otherwise.
class GraphicRaycaster final : public BaseRaycaster {
public:
    bool IgnoreReversedGraphics() const { return ignoreReversedGraphics_; }
    void SetIgnoreReversedGraphics(bool value) { ignoreReversedGraphics_ = value; }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const override;
    const Camera* EventCamera() const override;
    int SortOrderPriority() const override;
    int RenderOrderPriority() const override;

    Canvas* GetCanvas() const;

private:
    bool ignoreReversedGraphics_ = true;
};

} // namespace Engine::UI
