/*
 * Listens to the zombie's HealthChanged event while enabled and drops the accessory once, when
 * health reaches a threshold. SimpleEnemy also calls RefreshFromHealth directly, so one hit can
 * arrive twice; detached_ makes the second call harmless. ResetForSpawn puts the accessory back
 * for the next life.
 */
#include "Runtime/Enemy/Simple/BreakableEnemyAccessory.h"

#include <algorithm>

#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Enemy/Simple/EnemyDebris.h"
#include "Runtime/Enemy/Simple/EnemyDoorShield.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"

namespace Runtime::Enemy::Simple {

void BreakableEnemyAccessory::Awake() { enemy_ = Engine::WeakRef<SimpleEnemy>(GetComponent<SimpleEnemy>()); }

void BreakableEnemyAccessory::OnEnable() { Subscribe(); }
void BreakableEnemyAccessory::OnDisable() { Unsubscribe(); }
void BreakableEnemyAccessory::Start() { RefreshFromHealth(true); }

void BreakableEnemyAccessory::Subscribe() {
    // Dropping the old subscription first keeps one handler when both OnEnable and ResetForSpawn
    // subscribe.
    Unsubscribe();
    if (SimpleEnemy* enemy = enemy_.Get())
        healthSubscription_ = enemy->HealthChanged.Add([this](SimpleEnemy&, bool restoring) { RefreshFromHealth(restoring); });
}

void BreakableEnemyAccessory::Unsubscribe() {
    healthSubscription_.Reset();
}

void BreakableEnemyAccessory::ResetForSpawn() {
    enemy_ = Engine::WeakRef<SimpleEnemy>(GetComponent<SimpleEnemy>());
    if (IsActiveAndEnabled()) Subscribe();
    detached_ = false;
    if (attachedVisual) attachedVisual->SetActive(true);
}

void BreakableEnemyAccessory::RefreshFromHealth(bool restoring) {
    SimpleEnemy* enemy = enemy_.Get();
    if (enemy == nullptr) enemy = GetComponent<SimpleEnemy>();
    if (enemy == nullptr || detached_) return;
    float base = enemy->MaxHealth;
    if (auto* shield = enemy->GetComponent<EnemyDoorShield>()) {
        // An intact shield still stands for the first part of health, so the accessory can't fall
        // yet.
        if (shield->IsIntact()) return;
        // With MaxHealth 15, durability 5 and a fraction of 0.5, the base is 10 and the accessory
        // falls at 5 health or less.
        base = std::max(0.0f, enemy->MaxHealth - shield->MaxDurability());
    }
    if (enemy->CurrentHealth() > base * remainingHealthFraction) return;
    detached_ = true;
    if (attachedVisual == nullptr) return;
    // A restored state only hides the visual; debris belongs to a hit taken in play.
    if (!restoring && brokenTemplate != nullptr) {
        const Engine::Transform& point = attachmentPoint ? *attachmentPoint : attachedVisual->GetTransform();
        if (Engine::GameObject* copy = EnemyDebris::Spawn(*brokenTemplate, point, *enemy, false, false)) {
            if (auto* body = copy->GetComponent<Engine::Rigidbody>()) {
                body->SetLinearVelocity(-enemy->GetTransform().Forward() * backwardSpeed);
                body->SetAngularVelocity(enemy->GetTransform().Right() * 1.5f);
            }
            Engine::Destroy(*copy, debrisLifetime);
        }
    }
    attachedVisual->SetActive(false);
}

} // namespace Runtime::Enemy::Simple
