#pragma once
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/UI/Guidance/TutorialGuidanceTarget.h"

namespace Engine { class Transform; }

namespace Runtime::UI::Guidance {

// One place a step's marker shows: on its target, or on itself without one.
class GuidancePoint : public Engine::Behaviour {
public:
    static constexpr float MinimumWorldSize = 0.05f;

    // Set by the scene builder.
    Engine::WeakRef<Engine::Transform> Target;
    glm::vec3 Offset{0.0f};
    float WorldSize = 0.9f;
    // Set by the guidance controller from the step's visibility rule.
    bool IsVisible = true;

    Engine::Transform& ResolvedTarget() const;
    void SetVisible(bool visible) { IsVisible = visible; }
    TutorialGuidanceTarget CreateTarget() const;
    // Raises WorldSize to at least the minimum, as the scene builder's check does.
    void OnValidate();
};

} // namespace Runtime::UI::Guidance
