/*
 * Fires peas at whatever HasTarget finds in front of the muzzle. Update scans for a target at
 * intervals, starts an attack cycle on a hit and then hands each frame to StepCycle, which
 * releases one pea and later closes the cycle. Release looks for the target again before Shoot
 * takes a pea from the pool or the factory and launches it. Construct must supply at least one of
 * those two, or no pea appears.
 */
#include "Runtime/Plants/Power/PeaShootPower.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <typeinfo>

#include "Engine/DI/Container.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Enemy/Core/IPlantTarget.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/Plants/Animation/PeaShooterAttackAnimator.h"
#include "Runtime/Plants/Attack/FrostPeaProjectile.h"
#include "Runtime/Plants/Attack/IPeaProjectilePool.h"
#include "Runtime/Plants/Attack/PeaProjectile.h"

namespace Runtime::Plants::Power {
namespace {

using Enemy::Core::IDamageable;

// NaN ends up as the minimum, so a bad number in the setup cannot spread into damage, timing or
// range.
float AtLeast(float value, float minimum) { return std::isnan(value) ? minimum : std::max(minimum, value); }

} // namespace

PeaShootPower::PeaShootPower() = default;
PeaShootPower::~PeaShootPower() = default;

void PeaShootPower::Construct(Factory::ISceneObjectFactory* factory, Attack::IPeaProjectilePool* projectilePool) {
    factory_ = factory;
    projectilePool_ = projectilePool;
}

void PeaShootPower::SetAttackInterval(float value) { attackInterval_ = AtLeast(value, MinimumAttackInterval); }
void PeaShootPower::SetDamage(float value) { damage_ = AtLeast(value, MinimumDamage); }
void PeaShootPower::SetRange(float value) { range_ = AtLeast(value, MinimumRange); }
void PeaShootPower::SetTargetScanInterval(float value) {
    targetScanInterval_ = AtLeast(value, MinimumTargetScanInterval);
}
void PeaShootPower::SetProjectileSpeed(float value) { projectileSpeed_ = AtLeast(value, MinimumProjectileSpeed); }
void PeaShootPower::SetAttackAnimator(Animation::PeaShooterAttackAnimator* animator) { attackAnimator_ = animator; }

Animation::PeaShooterAttackAnimator* PeaShootPower::AttackAnimator() const { return attackAnimator_.Get(); }

// Works on the current values, so at an interval of 1.5 s a speed of 2 gives 0.75 s and a second
// such call 0.375 s. The floors keep the interval above zero and the range long enough for a ray.
void PeaShootPower::ApplyStatMultipliers(float damageMultiplier, float attackSpeedMultiplier, float rangeMultiplier) {
    damage_ = std::max(0.0f, damage_ * AtLeast(damageMultiplier, 0.01f));
    attackInterval_ = std::max(0.01f, attackInterval_ / AtLeast(attackSpeedMultiplier, 0.01f));
    range_ = std::max(0.1f, range_ * AtLeast(rangeMultiplier, 0.01f));
}

void PeaShootPower::Awake() {
    // The template builder may leave the animator for the power to find beside it.
    if (!attackAnimator_) attackAnimator_ = GetComponent<Animation::PeaShooterAttackAnimator>();
}

// Falls back to this component's own transform, so position and aim exist even without a shoot
// point.
Engine::Transform& PeaShootPower::ShootTransform() const {
    Engine::Transform* shoot = ShootPoint.Get();
    return shoot ? *shoot : GetTransform();
}

// The plant's target transform stands for the whole plant: HasTarget uses it as the stem, and
// Shoot passes it to the pea as its owner. The component's own transform serves when no parent
// provides one, so the result is never null.
Engine::Transform* PeaShootPower::GetOwnerTransform() const {
    if (auto* plant = GetComponentInParent<Enemy::Core::IPlantTarget>(true)) {
        if (Engine::Transform* target = plant->TargetTransform()) return target;
    }
    return &GetTransform();
}

bool PeaShootPower::IsValidDamageTarget(const IDamageable* damageable) {
    if (damageable == nullptr || !damageable->IsAlive()) return false;
    // Plants are damageable too and may fall within the mask; this keeps a pea shooter from firing
    // at its neighbours.
    if (dynamic_cast<const Enemy::Core::IPlantTarget*>(damageable) != nullptr) return false;
    // Peas pass through a zombie only lobbed shells can hit.
    const auto* zombie = dynamic_cast<const Enemy::Simple::SimpleEnemy*>(damageable);
    // A damageable that is not a zombie is a valid target; the lobbed-only rule applies to zombies
    // alone.
    return zombie == nullptr || !zombie->RequiresLobbedProjectiles;
}

bool PeaShootPower::HasTarget() {
    const Engine::Transform& shoot = ShootTransform();
    const Engine::Transform* owner = GetOwnerTransform();
    const glm::vec3 muzzle = shoot.Position();
    // A zombie hugging the stem stands where the ray starts past it.
    const glm::vec3 stem{owner->Position().x, muzzle.y, owner->Position().z};
    // Checks the gap between stem and muzzle at muzzle height. With the plant at (0, 0, 0) and the
    // muzzle at (0.5, 1, 0), the capsule runs from (0, 1, 0) to (0.5, 1, 0).
    const int close = Engine::Physics::OverlapCapsuleNonAlloc(stem, muzzle, CloseCheckRadius, std::span(overlaps_),
                                                              EnemyMask, Engine::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < close; ++i) {
        Engine::Collider* collider = overlaps_[static_cast<std::size_t>(i)];
        if (IsValidDamageTarget(collider->GetComponentInParent<IDamageable>(true))) return true;
    }
    const Engine::Ray ray{muzzle, shoot.Forward()};
    const int count = Engine::Physics::RaycastNonAlloc(ray, std::span(hits_), range_, EnemyMask,
                                                       Engine::QueryTriggerInteraction::Ignore);
    // Any valid hit is enough, so the order of the hits does not matter, and an invalid one in
    // front does not hide a zombie behind it.
    for (int i = 0; i < count; ++i) {
        Engine::Collider* collider = hits_[static_cast<std::size_t>(i)].Collider;
        if (collider && IsValidDamageTarget(collider->GetComponentInParent<IDamageable>(true))) return true;
    }
    return false;
}

void PeaShootPower::Update() {
    // The negated comparison also stops the power when the time scale is NaN.
    if (!(Engine::Time::TimeScale() > 0.0f)) return;
    const double now = Engine::Time::TimeSinceStartup();
    if (attackCycleActive_) {
        StepCycle(now);
        return;
    }
    // Only a miss delays the next scan: with an interval of 0.2 s, a miss at 10.0 is followed by a
    // scan at 10.2. This spares the physics queries while the lane is empty.
    if (now < nextTargetScanTime_) return;
    if (HasTarget()) {
        BeginAttackCycle(now);
    } else {
        nextTargetScanTime_ = now + targetScanInterval_;
    }
}

void PeaShootPower::BeginAttackCycle(double now) {
    const float interval = std::max(0.01f, attackInterval_);
    Animation::PeaShooterAttackAnimator* animator = attackAnimator_.Get();
    const float release = animator ? animator->ProjectileReleaseNormalizedTime() : 0.0f;
    attackCycleActive_ = true;
    // Must be cleared before the immediate Release below, which sets it again; cleared afterwards,
    // StepCycle would release a second time in the same cycle.
    projectileReleased_ = false;
    // End and release are stored as absolute moments, so StepCycle only compares them with the
    // clock. A cycle begun at 10.0 with an interval of 1.5 s ends at 11.5, even if the interval
    // changes meanwhile.
    attackCycleEndTime_ = now + interval;
    projectileReleaseTime_ = now + Animation::PeaShooterAttackAnimator::CalculateReleaseDelay(interval, release);
    if (animator) animator->PlayAttack(interval);
    // With no animator, or a release point at the very start, there is no wind-up and the pea
    // leaves in this frame.
    if (release <= 0.0f) Release();
}

void PeaShootPower::StepCycle(double now) {
    // Comes before the end check, so a frame that jumps past both moments still releases before
    // the cycle closes.
    if (!projectileReleased_ && now >= projectileReleaseTime_) Release();
    if (now >= attackCycleEndTime_) {
        attackCycleActive_ = false;
        projectileReleased_ = false;
        // The next frame scans again at once.
        nextTargetScanTime_ = now;
        if (auto* animator = attackAnimator_.Get()) animator->PlayIdle();
    }
}

void PeaShootPower::Release() {
    // Set even when no pea follows, so each cycle gets one attempt and then runs to its normal
    // end.
    projectileReleased_ = true;
    // A target that left the line during the wind-up gets no pea.
    if (HasTarget()) Shoot();
}

void PeaShootPower::Shoot() {
    if (ProjectileTemplate == nullptr) return;
    const Engine::Transform& shoot = ShootTransform();
    const glm::vec3 position = shoot.Position();
    const glm::vec3 forward = shoot.Forward();
    const glm::quat rotation = Engine::Math::LookRotation(forward, {0.0f, 1.0f, 0.0f});
    Attack::PeaProjectile* pea = nullptr;
    // The pool is preferred; the factory is asked only when there is no pool, not when the pool
    // returns null.
    if (projectilePool_) {
        pea = projectilePool_->Spawn(ProjectileTemplate, position, rotation);
    } else if (factory_) {
        // Without a pool the pea is destroyed after use.
        pea = factory_->Spawn<Attack::PeaProjectile>(ProjectileTemplate, position, rotation, nullptr);
    }
    // Returning here keeps the sound and the shot count tied to a pea that really exists.
    if (pea == nullptr) return;
    // The template's kind is looked up only when the template changes, not at every shot.
    if (soundTemplate_ != ProjectileTemplate) {
        const Attack::PeaProjectile* prototype = ProjectileTemplate->PrototypeComponent<Attack::PeaProjectile>();
        // typeid matches the exact class, so a type derived from FrostPeaProjectile would get the
        // ordinary pea sound.
        frostTemplate_ = prototype != nullptr && typeid(*prototype) == typeid(Attack::FrostPeaProjectile);
        soundTemplate_ = ProjectileTemplate;
    }
    Audio::GameAudio::Play(frostTemplate_ ? "frost_shoot" : "pea_shoot", position, 1.0f);
    ++shotsFired_;
    // The stats are passed at each launch, so changed damage, speed or range applies from the next
    // pea on.
    pea->Init(forward, projectileSpeed_, damage_, range_, EnemyMask, GetOwnerTransform());
}

// Drops a pea still waiting for its release. The scan time goes back to 0, so the power looks for
// a target in its first running frame after being enabled again.
void PeaShootPower::OnDisable() {
    attackCycleActive_ = false;
    projectileReleased_ = false;
    nextTargetScanTime_ = 0.0;
    if (auto* animator = attackAnimator_.Get()) animator->PlayIdle();
}

} // namespace Runtime::Plants::Power
