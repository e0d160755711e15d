#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class GameObject;
class Template;
class Transform;
} // namespace Engine

namespace Runtime::Enemy::Simple {

// A door carried as a shield. It does not lessen damage: its durability is the first part
// of the zombie's health, and it breaks (debris, unshielded animations) once the zombie has
// lost MaxDurability health or takes a lethal hit.
class EnemyDoorShield : public Engine::Behaviour {
public:
    float maxDurability = 5.0f;
    Engine::GameObject* attachedVisual = nullptr;
    const Engine::Template* brokenTemplate = nullptr;
    Engine::Transform* attachmentPoint = nullptr;
    float debrisLifetime = 12.0f;
    float backwardSpeed = 0.7f;
    float initialTipDegrees = 12.0f;
    float fallingAngularSpeed = 3.0f;

    static float FiniteNonNegative(float value);

    float MaxDurability() const { return FiniteNonNegative(maxDurability); }
    float CurrentDurability();
    bool IsIntact() { return CurrentDurability() > 0.0f; }
    bool IsInitialized() const { return initialized_; }

    void ApplyHealthDamage(float damage, bool lethal);
    void RestoreDurability(float durability);
    void ResetForSpawn();
    void SynchronizePresentation();

    void Awake() override;

private:
    void EnsureInitialized();
    void Break();

    float currentDurability_ = 0.0f;
    bool initialized_ = false;
};

} // namespace Runtime::Enemy::Simple
