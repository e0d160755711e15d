#pragma once
#include <array>
#include <cstdint>

#include "Engine/Physics/RaycastHit.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Plants/Power/IPlantAttackPower.h"

namespace Engine {
class Collider;
class Template;
class Transform;
} // namespace Engine
namespace Runtime::Enemy::Core { class IDamageable; }
namespace Runtime::Factory { class ISceneObjectFactory; }
namespace Runtime::Plants::Attack { class IPeaProjectilePool; }

namespace Runtime::Plants::Power {

// The pea shooter's power (frost or plain by its pea template). It does not aim: while
// something it may damage stands in the line ahead of its shoot point within range, it
// runs attack cycles, each releasing one pea at a fixed moment of the cycle.
class PeaShootPower : public Engine::Behaviour, public IPlantAttackPower {
public:
    // Both scan buffers; what lies beyond is not seen.
    static constexpr int MaxHits = 8;
    static constexpr float CloseCheckRadius = 0.15f;
    static constexpr float MinimumAttackInterval = 0.01f;
    static constexpr float MinimumDamage = 0.0f;
    static constexpr float MinimumRange = 0.1f;
    static constexpr float MinimumTargetScanInterval = 0.02f;
    static constexpr float MinimumProjectileSpeed = 0.01f;

    // Set by the template builder. ShootPoint: the power's own transform when empty.
    Engine::WeakRef<Engine::Transform> ShootPoint;
    // A PeaProjectile (or FrostPeaProjectile) template; none fires nothing.
    const Engine::Template* ProjectileTemplate = nullptr;
    std::uint32_t EnemyMask = Engine::LayerMask::Everything;

    PeaShootPower();
    ~PeaShootPower() override;

    // The pool may be missing: peas then come from the factory and are destroyed after use.
    void Construct(Factory::ISceneObjectFactory* factory, Attack::IPeaProjectilePool* projectilePool);

    // Editor values, each kept at its minimum or above.
    void SetAttackInterval(float value);
    void SetDamage(float value);
    void SetRange(float value);
    void SetTargetScanInterval(float value);
    void SetProjectileSpeed(float value);
    void SetAttackAnimator(Animation::PeaShooterAttackAnimator* animator);
    float TargetScanInterval() const { return targetScanInterval_; }

    float Damage() const override { return damage_; }
    float AttackInterval() const override { return attackInterval_; }
    float Range() const override { return range_; }
    float ProjectileSpeed() const override { return projectileSpeed_; }
    Animation::PeaShooterAttackAnimator* AttackAnimator() const override;
    void ApplyStatMultipliers(float damageMultiplier, float attackSpeedMultiplier, float rangeMultiplier) override;

    // A valid target stands in the shooting line (close check, then the ray).
    bool HasTarget();
    // A live damageable that is no plant and no zombie only lobbed shells can hit.
    static bool IsValidDamageTarget(const Enemy::Core::IDamageable* damageable);
    // The plant root's target transform, else the power's own.
    Engine::Transform* GetOwnerTransform() const;

    bool IsAttacking() const { return attackCycleActive_; }
    int ShotsFired() const { return shotsFired_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Engine::Transform& ShootTransform() const;
    void BeginAttackCycle(double now);
    void StepCycle(double now);
    void Release();
    void Shoot();

    float attackInterval_ = 1.0f;
    float damage_ = 1.0f;
    float range_ = 12.0f;
    float targetScanInterval_ = 0.15f;
    float projectileSpeed_ = 8.0f;
    Engine::WeakRef<Animation::PeaShooterAttackAnimator> attackAnimator_;

    Factory::ISceneObjectFactory* factory_ = nullptr;
    Attack::IPeaProjectilePool* projectilePool_ = nullptr;
    double nextTargetScanTime_ = 0.0;
    double attackCycleEndTime_ = 0.0;
    double projectileReleaseTime_ = 0.0;
    bool attackCycleActive_ = false;
    bool projectileReleased_ = false;
    bool frostTemplate_ = false;
    const Engine::Template* soundTemplate_ = nullptr;
    int shotsFired_ = 0;
    std::array<Engine::Collider*, MaxHits> overlaps_{};
    std::array<Engine::RaycastHit, MaxHits> hits_{};
};

} // namespace Runtime::Plants::Power
