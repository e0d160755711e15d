/*
 * Declares a plant power that lobs shells, with its tuning values, its attack cycle and the target
 * tracking behind the aim. The public scene references and masks are filled in from outside,
 * Construct supplies the sources of shells, and Awake, Update and LateUpdate then drive
 * everything. Target, velocity and last trajectory can be read from outside, while starting,
 * releasing and cancelling a cycle stay private.
 */
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Plants/Attack/MortarTrajectory.h"
#include "Runtime/Plants/Power/IPlantAttackPower.h"

namespace Engine {
class Collider;
class Template;
class Transform;
} // namespace Engine
namespace Runtime::Enemy::Simple { class SimpleEnemy; }
namespace Runtime::Factory { class ISceneObjectFactory; }
namespace Runtime::Plants::Attack { class WatermelonProjectilePool; }
namespace Runtime::Plants::Core { class BasePlant; }

namespace Runtime::Plants::Power {

// The watermelon's power: picks the nearest live zombie ahead in its lane within range,
// follows its walking velocity, and at the release point of its attack lobs a shell on a
// mortar arc that leads the zombie's head. Zombies peas cannot hit are ordinary targets.
class WatermelonLobPower : public Engine::Behaviour, public IPlantAttackPower {
public:
    static constexpr float MinimumAttackInterval = 0.05f;
    static constexpr float ScanInterval = 0.12f;
    // Fraction of the cycle at which the shell leaves when there is no animator; in a 2.67 second
    // cycle that is about 1.17 seconds.
    static constexpr float DefaultReleaseNormalizedTime = 0.4375f;
    static constexpr int InitialCandidateCapacity = 32;
    // Five doublings from 32 reach this limit, and a scan that fills it is used as it is.
    static constexpr int MaximumCandidateCapacity = 1024;
    static constexpr int GroundHitCapacity = 16;

    // Set by the template builder.
    Engine::WeakRef<Engine::Transform> ShootPoint;
    // Optional melon model, shown only while it grows before a release. Its full world size also
    // sets the size of the launched shell.
    Engine::WeakRef<Engine::Transform> LoadedWatermelon;
    // A WatermelonProjectile template.
    const Engine::Template* ProjectileTemplate = nullptr;
    float ArcHeight = 1.2f;
    float Gravity = 15.0f;
    float SplashRadius = 1.15f;
    // Measured to each side of the forward line, so 0.65 covers a strip 1.3 wide.
    float LaneHalfWidth = 0.65f;
    std::uint32_t EnemyMask = Engine::LayerMask::Everything;
    // Bit 0 alone, so only layer 0 counts as ground unless this is changed.
    std::uint32_t GroundMask = 1u;
    // Fraction of the cycle at which the loaded melon starts to grow, about 0.29 seconds into a
    // 2.67 second cycle.
    float LoadNormalizedTime = 0.109375f;

    // After each launched shell.
    Engine::Event<> ProjectileReleased;

    WatermelonLobPower();
    ~WatermelonLobPower() override;

    // Both pointers are kept without ownership and either may be null. The pool is preferred, then
    // the factory, then direct instantiation from the template.
    void Construct(Factory::ISceneObjectFactory* factory, Attack::WatermelonProjectilePool* projectilePool);

    // These setters store the value unchecked; only the interval gets a lower limit, at the start
    // of each cycle.
    void SetAttackInterval(float value) { attackInterval_ = value; }
    void SetDamage(float value) { damage_ = value; }
    void SetRange(float value) { range_ = value; }
    void SetProjectileSpeed(float value) { projectileSpeed_ = value; }
    void SetAttackAnimator(Animation::PeaShooterAttackAnimator* animator);

    float Damage() const override { return damage_; }
    float AttackInterval() const override { return attackInterval_; }
    float Range() const override { return range_; }
    float ProjectileSpeed() const override { return projectileSpeed_; }
    Animation::PeaShooterAttackAnimator* AttackAnimator() const override;
    void ApplyStatMultipliers(float damageMultiplier, float attackSpeedMultiplier, float rangeMultiplier) override;

    Enemy::Simple::SimpleEnemy* FindTarget();
    bool IsValidTarget(const Enemy::Simple::SimpleEnemy* enemy) const;
    void SetTarget(Enemy::Simple::SimpleEnemy* next);
    float GroundHeight(const glm::vec3& point, float fallback);

    Enemy::Simple::SimpleEnemy* Target() const;
    const glm::vec3& TargetVelocity() const { return targetVelocity_; }
    const Attack::MortarTrajectory& LastTrajectory() const { return lastTrajectory_; }
    int ReleasedCount() const { return releasedCount_; }
    bool IsAttacking() const { return attacking_; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void ObserveTarget(double now);
    void CancelAttack();
    void HideLoaded();
    void ReleaseShell();
    Engine::Transform& Owner() const;

    float attackInterval_ = 2.67f;
    float damage_ = 4.0f;
    float range_ = 28.0f;
    float projectileSpeed_ = 8.0f;
    Engine::WeakRef<Animation::PeaShooterAttackAnimator> attackAnimator_;

    Attack::MortarTrajectory lastTrajectory_;
    int releasedCount_ = 0;
    // Scratch space whose entries mean something only within one FindTarget call.
    std::vector<Engine::Collider*> candidates_;
    std::array<Engine::RaycastHit, GroundHitCapacity> groundHits_{};
    Factory::ISceneObjectFactory* factory_ = nullptr;
    Attack::WatermelonProjectilePool* projectilePool_ = nullptr;
    Engine::WeakRef<Core::BasePlant> plant_;
    Engine::WeakRef<Enemy::Simple::SimpleEnemy> target_;
    // Baseline of the velocity estimate, valid together with observedAt_ and reset for each new
    // target.
    glm::vec3 lastTargetPosition_{0.0f};
    glm::vec3 targetVelocity_{0.0f};
    glm::vec3 loadedScale_{1.0f};
    double observedAt_ = 0.0;
    double nextScan_ = 0.0;
    double cycleStarted_ = 0.0;
    float cycleDuration_ = 0.0f;
    // One cycle runs while this is set; released_ marks that its single launch attempt is over.
    bool attacking_ = false;
    bool released_ = false;
};

} // namespace Runtime::Plants::Power
