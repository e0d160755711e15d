/*
 * Splits a displacement into equal collision moves sized by the capsule.
 */
#include "Runtime/Player/CharacterControllerMotion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Physics/CharacterController.h"

namespace Runtime::Player {

int CharacterControllerMotion::StepCount(const Engine::CharacterController& controller,
                                         const glm::vec3& displacement) {
    // Radius 0.5 and step offset 0.3 give a length of 0.15, so a displacement of 0.5 takes 4
    // moves. Beyond 16 moves the steps get longer instead.
    const float stepLength =
        std::max(MinStepLength, std::min(controller.Radius() * 0.5f, controller.StepOffset() * 0.5f));
    const float steps = std::ceil(glm::length(displacement) / stepLength);
    if (!std::isfinite(steps)) return 1;
    // At least 1, so Move never divides by zero.
    return std::clamp(static_cast<int>(std::min(steps, static_cast<float>(MaxSteps))), 1, MaxSteps);
}

void CharacterControllerMotion::Move(Engine::CharacterController& controller, const glm::vec3& displacement) {
    const int steps = StepCount(controller, displacement);
    const glm::vec3 step = displacement / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) controller.Move(step);
}

} // namespace Runtime::Player
