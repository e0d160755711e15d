#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/ICanvasElement.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

// Clips the maskable graphics on its object and below to its rectangle (shrunk by the
// padding: left, bottom, right, top), for drawing and for ray casts. Nested clips
// intersect.
class RectMask2D final : public Component, public ICanvasElement, public ICanvasRaycastFilter {
public:
    glm::vec4 Padding() const { return padding_; }
    void SetPadding(const glm::vec4& padding) { padding_ = padding; }

    // The clipping rectangle in the local space of the canvas (world-to-canvas matrix).
    Rect CanvasRect(const glm::mat4& worldToCanvas) const;
    // The clipping rectangle in the mask's own local space.
    Rect LocalRect() const;

    bool IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const override;
    Kind CanvasElementKind() const override { return Kind::Mask; }

private:
    glm::vec4 padding_{0.0f};
};

} // namespace Engine::UI
