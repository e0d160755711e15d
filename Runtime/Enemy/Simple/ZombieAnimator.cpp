/*
 * Turns the zombie's state into animator parameters: LateUpdate compares the position with the
 * previous frame's, asks SimpleEnemy whether it is eating, and writes two flags and two playback
 * speeds. SetUp finds the components and records the starting speed, bite interval and controller;
 * Awake, ResetForSpawn and SetDoorShieldState go through it first. A controller swap carries the
 * parameters across, so the shield can break in mid-walk or mid-bite.
 */
#include "Runtime/Enemy/Simple/ZombieAnimator.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/Animator.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Runtime/Enemy/Simple/EnemyDoorShield.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"

namespace Runtime::Enemy::Simple {
namespace {

const int EatingHash = Engine::Animator::StringToHash("Eating");
const int MovingHash = Engine::Animator::StringToHash("Moving");
const int WalkSpeedHash = Engine::Animator::StringToHash("WalkSpeed");
const int EatSpeedHash = Engine::Animator::StringToHash("EatSpeed");

float Finite(float value) { return EnemyDoorShield::FiniteNonNegative(value); }

} // namespace

void ZombieAnimator::SetUp() {
    // Looks the components up again when either reference is gone; a later run keeps the starting
    // values already recorded.
    if (initialized_ && enemy_ && animator_) return;
    SimpleEnemy* enemy = GetComponent<SimpleEnemy>();
    enemy_ = Engine::WeakRef<SimpleEnemy>(enemy);
    if (!initialized_ && enemy) {
        initialMoveSpeed_ = enemy->MoveSpeed;
        initialAttackInterval_ = enemy->PlantAttackInterval;
    }
    Engine::Animator* animator = GetComponentInChildren<Engine::Animator>(true);
    animator_ = Engine::WeakRef<Engine::Animator>(animator);
    // The animator's own set, kept before any swap; the unshielded field is read at each swap,
    // as a template sets it after the component woke.
    if (!ownControllerTaken_ && animator) {
        ownController_ = animator->Controller();
        ownControllerTaken_ = true;
    }
    previousPosition_ = GetTransform().Position();
    initialized_ = true;
}

bool ZombieAnimator::ShieldIntact() const {
    auto* shield = GetComponent<EnemyDoorShield>();
    return shield != nullptr && shield->IsIntact();
}

float ZombieAnimator::WalkPlaybackSpeed() const {
    const SimpleEnemy* enemy = enemy_.Get();
    if (!enemy) return 0.0f;
    const float reference = referenceMoveSpeed > 0.0f ? referenceMoveSpeed : initialMoveSpeed_;
    // With no reference set, a zombie that started at speed 1.5 and is slowed to 0.5 plays at 1.5
    // * 0.5 / 1.5 = 0.5, the other factors being 1.
    return Finite(walkAnimationSpeed) * Finite(enemy->MoveSpeed) * enemy->MovementSpeedMultiplier() *
           Finite(enemy->MovementTempo) / std::max(0.01f, reference);
}

float ZombieAnimator::EatPlaybackSpeed() const {
    const SimpleEnemy* enemy = enemy_.Get();
    if (!enemy) return 0.0f;
    const float reference = referenceAttackInterval > 0.0f ? referenceAttackInterval : initialAttackInterval_;
    // The interval divides, so faster bites play faster: reference 1.5 over interval 0.75 gives 2
    // at factors of 1. The floor of 0.01 covers an interval of zero.
    return Finite(reference) * Finite(eatAnimationSpeed) * enemy->EffectiveAttackTempo() /
           std::max(0.01f, Finite(enemy->PlantAttackInterval));
}

void ZombieAnimator::Awake() {
    SetUp();
    SetDoorShieldState(ShieldIntact());
}

void ZombieAnimator::LateUpdate() {
    Engine::Animator* animator = animator_.Get();
    const SimpleEnemy* enemy = enemy_.Get();
    const glm::vec3 position = GetTransform().Position();
    // While paused or dead the parameters keep their last values, but the position below is still
    // recorded, so no old movement counts on resuming.
    if (animator && enemy && enemy->CurrentHealth() > 0.0f && Engine::Time::TimeScale() > 0.0f) {
        const float dt = Engine::Time::DeltaTime();
        const float dx = position.x - previousPosition_.x;
        const float dz = position.z - previousPosition_.z;
        // Height is left out, so a change of elevation alone is not walking; testing dt first
        // avoids dividing by zero.
        const bool moving = dt > 0.0f && std::sqrt(dx * dx + dz * dz) / dt > 0.001f;
        animator->SetBool(MovingHash, moving);
        animator->SetBool(EatingHash, enemy->IsPlantTargetInEatDistance() || enemy->IsAttackingDoor());
        animator->SetFloat(WalkSpeedHash, WalkPlaybackSpeed());
        animator->SetFloat(EatSpeedHash, EatPlaybackSpeed());
    }
    previousPosition_ = position;
}

void ZombieAnimator::SetDoorShieldState(bool intact) {
    SetUp();
    Engine::Animator* animator = animator_.Get();
    if (!animator) return;
    const auto& original = unshieldedController ? unshieldedController : ownController_;
    // An intact shield without a shielded set falls back to the unshielded one, or to the
    // animator's own.
    const auto wanted = intact && shieldedController ? shieldedController : original;
    if (!wanted || animator->Controller() == wanted) return;
    // Must be read before the swap, so that the new controller continues the same walk or bite.
    const bool moving = animator->HasController() && animator->GetBool(MovingHash);
    const bool eating = animator->HasController() && animator->GetBool(EatingHash);
    animator->SetController(wanted);
    animator->SetBool(EatingHash, eating);
    animator->SetBool(MovingHash, moving);
    animator->SetFloat(WalkSpeedHash, WalkPlaybackSpeed());
    animator->SetFloat(EatSpeedHash, EatPlaybackSpeed());
    if (animator->IsActiveAndEnabled()) animator->Update(0.0f);
}

void ZombieAnimator::ResetForSpawn() {
    SetUp();
    // Call this once the zombie stands at its spawn point; otherwise the jump there would count as
    // movement in the next LateUpdate.
    previousPosition_ = GetTransform().Position();
    SetDoorShieldState(ShieldIntact());
    Engine::Animator* animator = animator_.Get();
    if (animator && animator->HasController()) {
        // Cleared after the shield state is set, because a swap there copies the previous life's
        // flags over.
        animator->SetBool(EatingHash, false);
        animator->SetBool(MovingHash, false);
        animator->SetFloat(WalkSpeedHash, WalkPlaybackSpeed());
        animator->SetFloat(EatSpeedHash, EatPlaybackSpeed());
    }
}

} // namespace Runtime::Enemy::Simple
