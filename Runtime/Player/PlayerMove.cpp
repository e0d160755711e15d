/*
 * Moves and turns the player from input and plays the matching movement sounds. Each Update
 * settles the locks first, then turns the view, then moves the body through the character
 * controller. Horizontal velocity eases toward the wished velocity while vertical velocity is
 * integrated separately from gravity and jumps. Sounds are derived after the move from the
 * position actually reached, so blocked movement makes no footsteps.
 */
#include "Runtime/Player/PlayerMove.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/DI/Container.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/Inputs/ICursorLockService.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Infrastructure/Services/Inputs/IResettableInput.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Infrastructure/Services/SceneLoaders/GameplayBindingIds.h"
#include "Infrastructure/Services/Settings/IGameSettingsService.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Audio/Core/IndoorAudioZone.h"
#include "Runtime/Player/CharacterControllerMotion.h"

namespace Runtime::Player {

namespace Inputs = Infrastructure::Services::Inputs;

namespace {

// Lower bounds for ground acceleration under MobileInput; a larger Acceleration still wins.
constexpr float TouchGroundAcceleration = 28.0f;
constexpr float TouchStopAcceleration = 40.0f;

bool ContainsAny(const std::string& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return text.find(word) != std::string::npos; });
}

} // namespace

void PlayerMove::OnInject(Engine::DI::Container& container) {
    Construct(container.TryResolve<Inputs::IInput>(), container.TryResolve<Inputs::ICursorLockService>(),
              container.TryResolve<Inputs::IPlayerControlLockService>(),
              container.TryResolve<Engine::Camera>(Infrastructure::Services::SceneLoaders::PlayerCameraId),
              container.TryResolve<Infrastructure::Services::Settings::IGameSettingsService>());
}

// Any of these may be null: without input Update does nothing, without locks nothing is locked,
// and without settings the look factor is 1.
void PlayerMove::Construct(Inputs::IInput* input, Inputs::ICursorLockService* cursorLock,
                           Inputs::IPlayerControlLockService* controlLocks, Engine::Camera* playerCamera,
                           Infrastructure::Services::Settings::IGameSettingsService* gameSettings) {
    input_ = input;
    cursorLock_ = cursorLock;
    controlLocks_ = controlLocks;
    playerCamera_ = playerCamera;
    gameSettings_ = gameSettings;
}

void PlayerMove::Awake() {
    controller_ = GetComponent<Engine::CharacterController>();
    if (cursorLock_) cursorLock_->LockGameplayCursor();
    Engine::Camera* camera = playerCamera_.GetLive();
    // The camera takes over the pose of CameraRoot exactly, so pitching that root in Turn is
    // enough to tilt the view.
    if (camera && CameraRoot) {
        Engine::Transform& view = camera->GetTransform();
        view.SetParent(CameraRoot, false);
        view.SetLocalPosition(glm::vec3(0.0f));
        view.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // Makes the first sound update only record the position, as there is no earlier one to measure
    // from.
    audioInitialized_ = false;
}

void PlayerMove::Update() {
    if (!input_) return;
    const bool movementLocked = controlLocks_ && controlLocks_->IsMovementLocked();
    if (movementLocked) {
        // Dropping the velocity keeps the player from sliding on after release. The vertical
        // velocity is kept, so an interrupted fall continues at its old speed.
        horizontalVelocity_ = glm::vec3(0.0f);
        jumpRequested_ = false;
    } else if (input_->JumpPressed()) {
        jumpRequested_ = true;
    }

    if (controlLocks_ && controlLocks_->IsLookLocked()) {
        // Look gathered while locked is dropped, so the view does not snap on release.
        (void)input_->Look();
    } else {
        Turn();
    }

    // While movement is locked the body hangs where it is, gravity included.
    if (!movementLocked) Move(Engine::Time::DeltaTime());
}

// Yaw turns the whole body, which also steers movement, while pitch tilts only CameraRoot.
void PlayerMove::Turn() {
    const glm::vec2 look = input_->Look();
    const float factor = gameSettings_ ? gameSettings_->LookSensitivity() : 1.0f;
    // One non-finite value would stay in the stored pitch and rotation for good, so the whole
    // sample is skipped.
    if (!std::isfinite(look.x) || !std::isfinite(look.y) || !std::isfinite(factor)) return;
    Engine::Transform& body = GetTransform();
    const float yaw = look.x * MouseSensitivity * factor;
    body.SetLocalRotation(body.LocalRotation() * glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    // Upward look lowers the pitch: at pitch 10, a scaled input of 2 gives 8. Clamping the stored
    // value means no excess has to be undone when looking back.
    pitch_ = std::clamp(pitch_ - look.y * MouseSensitivity * factor, MinPitch, MaxPitch);
    if (CameraRoot) CameraRoot->SetLocalRotation(glm::angleAxis(glm::radians(pitch_), glm::vec3(1, 0, 0)));
}

void PlayerMove::Move(float deltaTime) {
    if (!controller_ || !controller_->IsActiveAndEnabled()) return;
    // Read before this frame's displacement, so it reflects the controller's state after the
    // previous move.
    const bool grounded = controller_->IsGrounded();
    // Stops gravity from piling up while standing. Only a downward speed is replaced, so a jump
    // that has just begun is not cancelled.
    if (grounded && verticalVelocity_ < 0.0f) verticalVelocity_ = GroundedVelocity;

    const glm::vec2 move = input_->Move();
    const Engine::Transform& body = GetTransform();
    glm::vec3 wish = body.Right() * move.x + body.Forward() * move.y;
    wish.y = 0.0f;
    if (!std::isfinite(wish.x) || !std::isfinite(wish.z)) wish = glm::vec3(0.0f);
    // Only longer vectors are shortened: a diagonal of (1, 1) drops from 1.41 to 1, while a
    // half-pushed stick keeps half speed.
    if (glm::dot(wish, wish) > 1.0f) wish = glm::normalize(wish);
    wish *= input_->IsRunning() ? RunSpeed : WalkSpeed;

    float acceleration = AirAcceleration;
    if (grounded) {
        acceleration = Acceleration;
        if (dynamic_cast<Inputs::MobileInput*>(input_)) {
            // Below 0.001 squared, a wished speed under about 0.03 counts as stopping and gets the
            // stronger braking.
            const bool stopping = glm::dot(wish, wish) < 0.001f;
            acceleration = std::max(acceleration, stopping ? TouchStopAcceleration : TouchGroundAcceleration);
        }
    }

    const float maxChange = acceleration * deltaTime;
    const glm::vec3 difference = wish - horizontalVelocity_;
    const float distance = glm::length(difference);
    // The velocity moves toward the wish by at most maxChange and lands on it when closer, so it
    // cannot overshoot. At acceleration 28 and a 0.02 second frame the step is 0.56: a gap of 3
    // shrinks to 2.44, a gap of 0.4 closes at once.
    horizontalVelocity_ = distance <= maxChange || distance <= 0.0f ? wish
                                                                    : horizontalVelocity_ + difference / distance * maxChange;

    // Launch speed that peaks at JumpHeight, from v squared = 2gh. Gravity must be negative, or
    // the root has no real value; height 1 with gravity -9.81 gives about 4.43.
    if (grounded && jumpRequested_) verticalVelocity_ = std::sqrt(JumpHeight * -2.0f * Gravity);
    // A jump pressed in the air is lost.
    jumpRequested_ = false;
    verticalVelocity_ += Gravity * deltaTime;

    const glm::vec3 displacement(horizontalVelocity_.x * deltaTime, verticalVelocity_ * deltaTime,
                                 horizontalVelocity_.z * deltaTime);
    CharacterControllerMotion::Move(*controller_, displacement);
    UpdateMovementSounds();
}

void PlayerMove::UpdateMovementSounds() {
    const glm::vec3 position = GetTransform().Position();
    const bool grounded = controller_->IsGrounded();
    const glm::vec3 previous = audioPreviousPosition_;
    // Stored before the early return below, so a teleport is measured once and the next frame
    // starts from the new place.
    audioPreviousPosition_ = position;
    const glm::vec3 moved = position - previous;

    // The first frame, suppressed audio and teleports only resynchronise the state; otherwise they
    // would set off a false landing or footstep.
    if (!audioInitialized_ || Audio::GameAudio::IsSuppressed() ||
        glm::dot(moved, moved) > TeleportDistance * TeleportDistance) {
        audioGrounded_ = grounded;
        audioInitialized_ = true;
        audioStepDistance_ = 0.0f;
        return;
    }

    if (grounded) {
        if (!audioGrounded_) Audio::GameAudio::Play("player_land", position, 1.0f);
        audioGrounded_ = true;
        // Height is left out, so stairs count by their horizontal run. The distance keeps
        // accumulating when footsteps are switched off, and any excess past the threshold is
        // discarded.
        audioStepDistance_ += std::sqrt(moved.x * moved.x + moved.z * moved.z);
        if (audioStepDistance_ >= StepSoundDistance) {
            audioStepDistance_ = 0.0f;
            if (footstepSoundsEnabled) Audio::GameAudio::Play(SurfaceStepSound(position), position, 1.0f);
        }
        return;
    }
    // Leaving the ground without upward speed, as when walking off a ledge, stays silent.
    if (audioGrounded_ && verticalVelocity_ > 0.0f) Audio::GameAudio::Play("player_jump", position, 1.0f);
    audioGrounded_ = false;
    audioStepDistance_ = 0.0f;
}

// Matches lower-cased substrings, wood words first: "Dirt Floor" sounds like wood, and a name with
// no known word like grass.
const char* PlayerMove::StepSoundForName(const std::string& objectAndMaterialName) {
    std::string name = objectAndMaterialName;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    if (ContainsAny(name, {"wood", "floor", "stair", "house"})) return "player_step_wood";
    if (ContainsAny(name, {"soil", "dirt", "cell", "plantplace"})) return "player_step_soil";
    return "player_step_grass";
}

const char* PlayerMove::SurfaceStepSound(const glm::vec3& position) {
    // An indoor zone decides before any ray is cast, whatever the ground object is called.
    if (Audio::IndoorAudioZone::ContainsAny(position + glm::vec3(0.0f, 0.15f, 0.0f))) return "player_step_wood";
    // Starting 0.2 above the position keeps the ray from beginning inside the ground; with length
    // 1 it reaches 0.8 below.
    const Engine::Ray ray(position + glm::vec3(0.0f, 0.2f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f));
    std::array<Engine::RaycastHit, 8> hits{};
    const int count = Engine::Physics::RaycastNonAlloc(ray, hits, 1.0f, ~(1u << 2),
                                                       Engine::QueryTriggerInteraction::Ignore);
    // The player's own capsule is not ground.
    const Engine::RaycastHit* nearest = nullptr;
    // The bound guards against a count larger than the buffer. The nearest hit is picked by
    // distance, so the order of results does not matter.
    for (int i = 0; i < std::min(count, static_cast<int>(hits.size())); ++i) {
        const Engine::RaycastHit& hit = hits[static_cast<std::size_t>(i)];
        if (!hit.Collider || dynamic_cast<Engine::CharacterController*>(hit.Collider)) continue;
        if (!nearest || hit.Distance < nearest->Distance) nearest = &hit;
    }
    if (!nearest) return "player_step_grass";
    const Engine::GameObject& object = nearest->Collider->GetGameObject();
    std::string name = object.Name();
    if (const auto* renderer = object.GetComponent<Engine::Renderer>()) {
        // Object and material names are matched as one text, so "Floor" with material "Soil"
        // becomes "Floor Soil" and gives wood.
        if (const auto material = renderer->SharedMaterial()) name += " " + material->Name();
    }
    return StepSoundForName(name);
}

// Vertical velocity is left alone, so a fall carries on at its old speed after a pause or focus
// loss.
void PlayerMove::ResetMotion() {
    if (auto* resettable = dynamic_cast<Inputs::IResettableInput*>(input_)) resettable->ResetInput();
    jumpRequested_ = false;
    horizontalVelocity_ = glm::vec3(0.0f);
}

void PlayerMove::OnDisable() { ResetMotion(); }

void PlayerMove::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) ResetMotion();
}

void PlayerMove::OnApplicationPause(bool paused) {
    if (paused) ResetMotion();
}

} // namespace Runtime::Player
