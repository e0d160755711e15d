#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class Animator;
class AnimatorController;
} // namespace Engine

namespace Runtime::Enemy::Simple {

class SimpleEnemy;

// Feeds the zombie's animator with "Moving", "Eating", "WalkSpeed" and "EatSpeed", late in
// every frame, and swaps to the unshielded set when the door shield breaks.
class ZombieAnimator : public Engine::Behaviour {
public:
    float walkAnimationSpeed = 1.0f;
    float eatAnimationSpeed = 1.0f;
    float referenceMoveSpeed = 0.0f;
    float referenceAttackInterval = 0.0f;
    std::shared_ptr<const Engine::AnimatorController> shieldedController;
    std::shared_ptr<const Engine::AnimatorController> unshieldedController;

    float WalkPlaybackSpeed() const;
    float EatPlaybackSpeed() const;
    void ResetForSpawn();
    void SetDoorShieldState(bool intact);
    Engine::Animator* Animator() const { return animator_.Get(); }

    void Awake() override;
    void LateUpdate() override;

private:
    void SetUp();
    bool ShieldIntact() const;

    Engine::WeakRef<SimpleEnemy> enemy_;
    Engine::WeakRef<Engine::Animator> animator_;
    float initialMoveSpeed_ = 0.0f;
    float initialAttackInterval_ = 0.0f;
    glm::vec3 previousPosition_{0.0f};
    std::shared_ptr<const Engine::AnimatorController> ownController_;
    bool ownControllerTaken_ = false;
    bool initialized_ = false;
};

} // namespace Runtime::Enemy::Simple
