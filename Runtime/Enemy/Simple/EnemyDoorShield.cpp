/*
 * Keeps the shield's durability in step with the damage SimpleEnemy reports, and swaps the carried
 * door for falling debris when it runs out. Durability is set up on first use, so it can be
 * queried before Awake. Both the visual and the animator follow IsIntact, so durability must
 * change before SynchronizePresentation runs.
 */
#include "Runtime/Enemy/Simple/EnemyDoorShield.h"

#include <algorithm>
#include <cmath>

#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Runtime/Enemy/Simple/EnemyDebris.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Simple/ZombieAnimator.h"

namespace Runtime::Enemy::Simple {

// NaN, infinities and negatives become 0, which for durability means no shield at all.
float EnemyDoorShield::FiniteNonNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

void EnemyDoorShield::EnsureInitialized() {
    if (initialized_) return;
    initialized_ = true;
    currentDurability_ = MaxDurability();
}

float EnemyDoorShield::CurrentDurability() {
    EnsureInitialized();
    return currentDurability_;
}

void EnemyDoorShield::Awake() { EnsureInitialized(); }

void EnemyDoorShield::ApplyHealthDamage(float damage, bool lethal) {
    // The negated comparison also rejects NaN. A broken shield ignores further hits, so Break runs
    // once per life unless durability is restored.
    if (!(damage > 0.0f) || !IsIntact()) return;
    // From durability 5, a hit of 3 leaves 2 and a following hit of 2 breaks it. A lethal hit
    // breaks it whatever is left.
    if (lethal || damage > currentDurability_) currentDurability_ = 0.0f;
    else {
        currentDurability_ -= damage;
        if (currentDurability_ > 0.0f) return;
        currentDurability_ = 0.0f;
    }
    Break();
}

void EnemyDoorShield::Break() {
    const Engine::Transform* point = attachmentPoint       ? attachmentPoint
                                     : attachedVisual ? &attachedVisual->GetTransform()
                                                      : &GetTransform();
    const glm::vec3 position = point->Position();
    const glm::quat rotation = point->Rotation();
    const glm::vec3 scale = point->LossyScale();
    SynchronizePresentation();
    auto* enemy = GetComponent<SimpleEnemy>();
    if (brokenTemplate == nullptr || enemy == nullptr) return;
    // The pose was taken before the visual (which may be the point) was hidden.
    Engine::GameObject* copy = EnemyDebris::Spawn(*brokenTemplate, *point, *enemy, true, true);
    if (copy == nullptr) return;
    copy->GetTransform().SetPositionAndRotation(position, rotation);
    copy->GetTransform().SetLocalScale(scale);
    const Engine::Transform& self = GetTransform();
    const glm::vec3 left = -self.Right();
    const glm::vec3 backward = -self.Forward();
    if (auto* body = copy->GetComponent<Engine::Rigidbody>()) {
        // A kinematic body would ignore the velocities set below.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        const float tip = std::clamp(initialTipDegrees, 1.0f, 30.0f);
        // Multiplying on the left applies the tip about a world-space axis, on top of the door's
        // original rotation.
        copy->GetTransform().SetRotation(Engine::Math::AngleAxis(tip, left) * rotation);
        body->SetLinearVelocity(backward * backwardSpeed);
        body->SetAngularVelocity(left * std::max(0.1f, fallingAngularSpeed));
        body->WakeUp();
    }
    Engine::Destroy(*copy, std::max(1.0f, debrisLifetime));
}

void EnemyDoorShield::RestoreDurability(float durability) {
    // Marking it initialized stops a later EnsureInitialized from overwriting the restored value
    // with full durability.
    initialized_ = true;
    currentDurability_ = std::min(MaxDurability(), FiniteNonNegative(durability));
    SynchronizePresentation();
    // The accessory's threshold depends on whether the shield is intact, so it is checked again,
    // without debris.
    if (auto* enemy = GetComponent<SimpleEnemy>()) enemy->RefreshAccessoryState(true);
}

void EnemyDoorShield::ResetForSpawn() {
    initialized_ = true;
    currentDurability_ = MaxDurability();
    SynchronizePresentation();
}

void EnemyDoorShield::SynchronizePresentation() {
    const bool intact = IsIntact();
    if (attachedVisual) attachedVisual->SetActive(intact);
    if (auto* animator = GetComponent<ZombieAnimator>()) animator->SetDoorShieldState(intact);
}

} // namespace Runtime::Enemy::Simple
