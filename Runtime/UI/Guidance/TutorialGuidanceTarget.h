#pragma once
#include <glm/vec3.hpp>

namespace Engine { class Transform; }

namespace Runtime::UI::Guidance {

// What one world marker marks: a transform, the marker's offset from it and its diameter.
struct TutorialGuidanceTarget {
    TutorialGuidanceTarget() = default;
    TutorialGuidanceTarget(Engine::Transform* target, glm::vec3 offset, float worldSize)
        : Target(target), Offset(offset), WorldSize(worldSize) {}

    Engine::Transform* Target = nullptr;
    glm::vec3 Offset{0.0f};
    float WorldSize = 0.9f;
};

} // namespace Runtime::UI::Guidance
