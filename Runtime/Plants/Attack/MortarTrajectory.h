#pragma once
#include <glm/vec3.hpp>

namespace Runtime::Plants::Attack {

// A ballistic arc from Start to End that clears the higher end by a height, or flies
// flatter and longer when the horizontal speed asks for more time. A value, never shared.
struct MortarTrajectory {
    glm::vec3 Start{0.0f};
    glm::vec3 End{0.0f};
    glm::vec3 Velocity{0.0f};
    // At least 0.1 for a built arc.
    float Gravity = 0.0f;
    float Duration = 0.0f;

    MortarTrajectory() = default;
    MortarTrajectory(const glm::vec3& start, const glm::vec3& end, float horizontalSpeed, float clearance,
                     float gravity);

    // PositionUnclamped of the time clamped to 0..Duration.
    glm::vec3 Position(float time) const;
    glm::vec3 PositionUnclamped(float time) const;

    // An arc that meets a target moving at constant horizontal velocity: rebuilt five
    // times toward where the target will be after the current arc's duration.
    static MortarTrajectory Intercept(const glm::vec3& start, const glm::vec3& target, const glm::vec3& targetVelocity,
                                      float speed, float clearance, float gravity);
};

} // namespace Runtime::Plants::Attack
