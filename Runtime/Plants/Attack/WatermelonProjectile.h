#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Plants/Attack/MortarTrajectory.h"

namespace Engine {
class Collider;
class Template;
class Transform;
} // namespace Engine
namespace Runtime::Enemy::Core { class IDamageable; }
namespace Runtime::Enemy::Simple { class EnemyHeadTarget; }

namespace Runtime::Plants::Attack {

class WatermelonProjectilePool;

// A watermelon shell: flies its mortar arc (stepped at 60 steps a second at least), hits
// a zombie's head on the way down or the ground, splashes its damage once onto every
// live target within its radius that is no plant, plays its burst and goes back to its
// pool (or is destroyed).
class WatermelonProjectile : public Engine::Behaviour {
public:
    static constexpr int InitialOverlapCapacity = 32;
    static constexpr int MaximumOverlapCapacity = 1024;
    static constexpr float MaximumStep = 1.0f / 60.0f;
    static constexpr float SpinDegreesPerSecond = 210.0f;
    static constexpr float OneOffEffectSeconds = 1.5f;

    // Set by the template builder.
    Engine::WeakRef<Engine::Transform> visual;
    const Engine::Template* impactEffect = nullptr;
    float modelRadius = 0.135f;

    // The impact point.
    Engine::Event<const glm::vec3&> Impacted;

    WatermelonProjectile();
    ~WatermelonProjectile() override;

    const MortarTrajectory& Trajectory() const { return trajectory_; }
    bool IsFlying() const { return launched_; }
    float ModelRadius() const { return modelRadius; }

    void Launch(const MortarTrajectory& arc, float amount, float impactRadius, std::uint32_t mask,
                Engine::Transform* ownerRoot, Enemy::Simple::EnemyHeadTarget* head, float groundY);
    void PrepareForSpawn(WatermelonProjectilePool* ownerPool, const Engine::Template* shotTemplate);
    bool TryReturnToPool(const WatermelonProjectilePool* ownerPool, const Engine::Template*& shotTemplate);
    // Ends the flight with the splash; directHit (may be null) takes its damage first.
    void Impact(const glm::vec3& point, Enemy::Core::IDamageable* directHit);

    static bool SegmentHitsSphere(const glm::vec3& a, const glm::vec3& b, const glm::vec3& center,
                                  float sphereRadius, glm::vec3& contact);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void ResetFlight();
    void Step(float step);
    Enemy::Simple::EnemyHeadTarget* LiveHead() const;
    void Damage(Enemy::Core::IDamageable& target);
    void PlayEffect(const glm::vec3& point);
    void ReleaseOrDestroy();

    std::vector<Enemy::Core::IDamageable*> damaged_;
    std::vector<Engine::Collider*> overlaps_;
    MortarTrajectory trajectory_;
    float elapsed_ = 0.0f;
    float damage_ = 0.0f;
    float radius_ = 0.0f;
    std::uint32_t enemyMask_ = 0;
    Engine::WeakRef<Engine::Transform> owner_;
    bool launched_ = false;
    Enemy::Simple::EnemyHeadTarget* headTarget_ = nullptr;
    std::weak_ptr<void> headAlive_;
    bool aimAtHead_ = false;
    float groundHeight_ = 0.0f;
    float hitRadius_ = 0.0f;
    WatermelonProjectilePool* pool_ = nullptr;
    const Engine::Template* poolTemplate_ = nullptr;
    bool rented_ = false;
    glm::quat visualRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool visualPoseCached_ = false;
};

} // namespace Runtime::Plants::Attack
