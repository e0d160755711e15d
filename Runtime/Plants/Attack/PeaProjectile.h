#pragma once
#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

#include "Engine/Physics/RaycastHit.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class Collider;
class Template;
class Transform;
} // namespace Engine
namespace Runtime::Enemy::Core { class IDamageable; }

namespace Runtime::Plants::Attack {

class IPeaProjectilePool;

// A pea: flies straight at constant speed, sweeps a small sphere ahead of itself every
// frame, damages the first thing it may damage and goes (back to its pool, or destroyed).
// Plants and zombies only lobbed shells can hit are passed through.
class PeaProjectile : public Engine::Behaviour {
public:
    static constexpr float HitRadius = 0.15f;
    static constexpr int BufferSize = 32;
    // A direction this short cannot be normalised; it means the pea's own forward.
    static constexpr float MinimumDirectionLength = 0.00001f;

    PeaProjectile();
    ~PeaProjectile() override;

    void AssignPool(IPeaProjectilePool* value, const Engine::Template* shotTemplate);
    // Launches the pea from where it stands; a zombie already between the plant and the
    // muzzle is hit at once, inside this call.
    void Init(const glm::vec3& direction, float speed, float damage, float maxDistance, std::uint32_t enemyMask,
              Engine::Transform* ownerRoot);

    bool IsLaunched() const { return launched_; }
    const glm::vec3& Direction() const { return direction_; }
    float Speed() const { return speed_; }
    float Damage() const { return damage_; }
    float MaxDistance() const { return maxDistance_; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    // After a hit's damage; the frost pea slows the zombie.
    virtual void OnDamageTargetHit(Enemy::Core::IDamageable& damageable);

private:
    bool CanHit(Engine::Collider* collider) const;
    Enemy::Core::IDamageable* HitTarget(Engine::Collider* collider) const;
    bool HitOverlappingTarget(bool atMuzzle);
    void Hit(Engine::Collider& collider);
    void Despawn();

    glm::vec3 direction_{0.0f, 0.0f, 1.0f};
    float speed_ = 0.0f;
    float damage_ = 0.0f;
    float maxDistance_ = 0.0f;
    std::uint32_t enemyMask_ = 0;
    glm::vec3 startPosition_{0.0f};
    Engine::WeakRef<Engine::Transform> ownerRoot_;
    bool launched_ = false;
    IPeaProjectilePool* pool_ = nullptr;
    const Engine::Template* poolTemplate_ = nullptr;
    std::array<Engine::Collider*, BufferSize> overlaps_{};
    std::array<Engine::RaycastHit, BufferSize> sweepHits_{};
};

} // namespace Runtime::Plants::Attack
