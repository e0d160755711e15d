#pragma once
#include <glm/vec3.hpp>

namespace Engine {

// A half-line for physics queries and camera rays; queries normalise the direction themselves.
struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const glm::vec3& origin, const glm::vec3& direction) : Origin(origin), Direction(direction) {}
    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

} // namespace Engine
