#pragma once
#include <vector>

#include "Engine/Scene/Behaviour.h"
#include "Runtime/UI/Guidance/TutorialGuidanceTarget.h"

namespace Engine {
class Camera;
class Transform;
} // namespace Engine

namespace Runtime::UI::Guidance {

// Draws the current step's markers: a pulsing circle over each target in view and, for a
// target off screen or behind the camera, an arrow badge at the screen edge. Markers are
// rebuilt only by ShowWorldMarkers; each frame only moves, scales and turns them.
class TutorialGuidanceOverlay : public Engine::Behaviour {
public:
    void Construct(Engine::Camera* worldCamera);

    void ShowWorldMarkers(const std::vector<TutorialGuidanceTarget>& targets);
    // Plain transforms get the overlay's own offset and size.
    void ShowWorldMarkers(const std::vector<Engine::Transform*>& transforms);
    void HideAll();
};

} // namespace Runtime::UI::Guidance
