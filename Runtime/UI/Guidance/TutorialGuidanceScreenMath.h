#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Render/Rect.h"

namespace Runtime::UI::Guidance {

// Screen geometry of the guidance markers: when a target counts as in view, which way an
// off-screen target lies, and where on the padded screen edge its badge sits.
class TutorialGuidanceScreenMath {
public:
    // In front of the camera and at least padding (kept within 0..0.49) inside every
    // viewport edge.
    static bool IsVisible(const glm::vec3& viewportPosition, float padding);
    // The badge's position relative to the rectangle's centre: on the border inset by
    // edgePadding, in the direction given ((0, -1) for a direction of about zero length).
    static glm::vec2 ClampDirectionToRect(const glm::vec2& direction, const glm::vec2& rectSize, float edgePadding);
    // A badge of the given half size at position (relative to the same centre) drawn back
    // along the line to the centre until it covers none of the keep-out rectangles, so it
    // still points the same way; a rectangle over the centre itself is not escaped.
    static glm::vec2 KeepClearOf(const glm::vec2& position, const std::vector<Engine::Rect>& keepOut, float halfSize);
    // The unit screen direction toward a target: from the viewport centre when it is in
    // front of the camera, else from the point in the camera's space (x over the aspect);
    // (0, -1) when there is no direction to speak of.
    static glm::vec2 ScreenDirection(const glm::vec3& viewportPosition, const glm::vec3& cameraLocalPosition,
                                     float aspect);
};

} // namespace Runtime::UI::Guidance
