#pragma once
#include <glm/vec3.hpp>

namespace Engine { class CharacterController; }

namespace Runtime::Player {

// Moves a capsule in short sub-steps, so a fast frame never tunnels through a thin wall.
class CharacterControllerMotion {
public:
    CharacterControllerMotion() = delete;
    static constexpr int MaxSteps = 16;
    static constexpr float MinStepLength = 0.05f;

    // How many collision moves a displacement takes with this capsule.
    static int StepCount(const Engine::CharacterController& controller, const glm::vec3& displacement);
    static void Move(Engine::CharacterController& controller, const glm::vec3& displacement);
};

} // namespace Runtime::Player
