#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class Camera;
class CharacterController;
class Transform;
} // namespace Engine
namespace Infrastructure::Services::Inputs {
class ICursorLockService;
class IInput;
class IPlayerControlLockService;
} // namespace Infrastructure::Services::Inputs
namespace Infrastructure::Services::Settings { class IGameSettingsService; }

namespace Runtime::Player {

// The first-person body: walks, runs and jumps under gravity, turns with the look,
// pitches its camera and plays steps, jumps and landings by the surface underfoot.
class PlayerMove final : public Engine::Behaviour {
public:
    static constexpr float StepSoundDistance = 1.65f;
    // Farther than this in one frame is a teleport or a restore: no sound.
    static constexpr float TeleportDistance = 3.0f;

    // Set by the scene builder.
    Engine::Transform* CameraRoot = nullptr;
    float WalkSpeed = 4.0f;
    float RunSpeed = 7.0f;
    float Acceleration = 14.0f;
    float AirAcceleration = 4.0f;
    float JumpHeight = 1.4f;
    float Gravity = -25.0f;
    float GroundedVelocity = -2.0f;
    float MouseSensitivity = 2.0f;
    float MinPitch = -80.0f;
    float MaxPitch = 80.0f;
    bool footstepSoundsEnabled = false;

    void OnInject(Engine::DI::Container& container) override;
    // The settings may be absent (look sensitivity 1).
    void Construct(Infrastructure::Services::Inputs::IInput* input,
                   Infrastructure::Services::Inputs::ICursorLockService* cursorLock,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks,
                   Engine::Camera* playerCamera, Infrastructure::Services::Settings::IGameSettingsService* gameSettings);
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    const glm::vec3& HorizontalVelocity() const { return horizontalVelocity_; }
    float VerticalVelocity() const { return verticalVelocity_; }
    float Pitch() const { return pitch_; }
    bool IsJumpRequested() const { return jumpRequested_; }
    // The step sound for a position: "player_step_wood", "_soil" or "_grass".
    static const char* SurfaceStepSound(const glm::vec3& position);
    // The surface word rule on a hit object's name and material.
    static const char* StepSoundForName(const std::string& objectAndMaterialName);

private:
    void Turn();
    void Move(float deltaTime);
    void UpdateMovementSounds();
    void ResetMotion();

    Infrastructure::Services::Inputs::IInput* input_ = nullptr;
    Infrastructure::Services::Inputs::ICursorLockService* cursorLock_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks_ = nullptr;
    Engine::WeakRef<Engine::Camera> playerCamera_;
    Infrastructure::Services::Settings::IGameSettingsService* gameSettings_ = nullptr;

    Engine::CharacterController* controller_ = nullptr;
    glm::vec3 horizontalVelocity_{0.0f};
    float verticalVelocity_ = 0.0f;
    float pitch_ = 0.0f;
    bool jumpRequested_ = false;
    glm::vec3 audioPreviousPosition_{0.0f};
    float audioStepDistance_ = 0.0f;
    bool audioGrounded_ = false;
    bool audioInitialized_ = false;
};

} // namespace Runtime::Player
