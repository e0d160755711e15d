#pragma once
#include <cstdint>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class GameObject;
class Template;
class Transform;
} // namespace Engine

namespace Runtime::Enemy::Simple {

class SimpleEnemy;

// A hat or bucket that falls off once the zombie's own health (beyond any shield) drops
// to remainingHealthFraction of it. It never falls while a door shield is intact.
class BreakableEnemyAccessory : public Engine::Behaviour {
public:
    Engine::GameObject* attachedVisual = nullptr;
    const Engine::Template* brokenTemplate = nullptr;
    Engine::Transform* attachmentPoint = nullptr;
    float remainingHealthFraction = 0.5f;
    float backwardSpeed = 0.7f;
    float debrisLifetime = 12.0f;

    bool IsDetached() const { return detached_; }
    void ResetForSpawn();
    void RefreshFromHealth(bool restoring);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Subscribe();
    void Unsubscribe();

    Engine::WeakRef<SimpleEnemy> enemy_;
    bool detached_ = false;
    Engine::Subscription healthSubscription_;
};

} // namespace Runtime::Enemy::Simple
