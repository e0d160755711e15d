/*
 * Runs a lobbing attack in two halves that share the cycle state. Update follows the current
 * target's velocity and, while idle, scans the lane and starts a cycle when something is found;
 * LateUpdate then steps that cycle, grows the loaded melon, launches one shell at the release
 * point and closes the cycle. The target is searched again at release, so the shell goes to
 * whoever is nearest then, not to whoever started the cycle. Awake has to run first, because it
 * captures the plant and the authored melon scale that the later steps use.
 */
#include "Runtime/Plants/Power/WatermelonLobPower.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include <glm/geometric.hpp>

#include "Engine/DI/Container.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Runtime/Enemy/Core/IDamageable.h"
#include "Runtime/Enemy/Simple/EnemyHeadTarget.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/Plants/Animation/PeaShooterAttackAnimator.h"
#include "Runtime/Plants/Attack/WatermelonProjectile.h"
#include "Runtime/Plants/Attack/WatermelonProjectilePool.h"
#include "Runtime/Plants/Core/BasePlant.h"

namespace Runtime::Plants::Power {
namespace {

using Enemy::Simple::SimpleEnemy;

// A NaN becomes the minimum, so one bad multiplier cannot spread through the stats.
float AtLeast(float value, float minimum) { return std::isnan(value) ? minimum : std::max(minimum, value); }

// Drops the height and normalizes. A vector that points almost straight up or down has no usable
// heading and gives zero, which FindTarget takes as no direction.
glm::vec3 Flat(const glm::vec3& v) {
    const glm::vec3 flat{v.x, 0.0f, v.z};
    const float length = glm::length(flat);
    return length > 0.00001f ? flat / length : glm::vec3(0.0f);
}

} // namespace

WatermelonLobPower::WatermelonLobPower() { candidates_.resize(InitialCandidateCapacity); }
WatermelonLobPower::~WatermelonLobPower() = default;

void WatermelonLobPower::Construct(Factory::ISceneObjectFactory* factory,
                                   Attack::WatermelonProjectilePool* projectilePool) {
    factory_ = factory;
    projectilePool_ = projectilePool;
}

void WatermelonLobPower::SetAttackAnimator(Animation::PeaShooterAttackAnimator* animator) {
    attackAnimator_ = animator;
}

Animation::PeaShooterAttackAnimator* WatermelonLobPower::AttackAnimator() const { return attackAnimator_.Get(); }

// Multiplies the current values in place, so repeated calls compound. Each factor is at least
// 0.01, which also keeps the division below away from zero: an interval of 2.67 with speed factor
// 2 becomes 1.335, and with factor 0 it becomes 267.
void WatermelonLobPower::ApplyStatMultipliers(float damageMultiplier, float attackSpeedMultiplier,
                                              float rangeMultiplier) {
    damage_ *= AtLeast(damageMultiplier, 0.01f);
    attackInterval_ = std::max(MinimumAttackInterval, attackInterval_ / AtLeast(attackSpeedMultiplier, 0.01f));
    range_ *= AtLeast(rangeMultiplier, 0.01f);
}

void WatermelonLobPower::Awake() {
    plant_ = GetComponentInParent<Core::BasePlant>(true);
    // The authored scale has to be read before the first cycle, since LateUpdate overwrites the
    // live scale while the melon grows.
    if (Engine::Transform* loaded = LoadedWatermelon.Get()) loadedScale_ = loaded->LocalScale();
}

Engine::Transform& WatermelonLobPower::Owner() const {
    Core::BasePlant* plant = plant_.Get();
    return plant ? plant->GetTransform() : GetTransform();
}

SimpleEnemy* WatermelonLobPower::Target() const { return target_.GetLive(); }

// Accepts null and answers false for it, so callers can pass a lookup result unchecked.
bool WatermelonLobPower::IsValidTarget(const SimpleEnemy* enemy) const {
    if (enemy == nullptr || enemy->IsDestroyed() || !enemy->IsAlive() || !enemy->GetGameObject().ActiveInHierarchy()) {
        return false;
    }
    const Core::BasePlant* plant = plant_.Get();
    // Off the field (plant or zombie), every lane counts.
    if (plant == nullptr || plant->LaneIndex() < 0 || enemy->LaneIndex < 0) return true;
    return plant->LaneIndex() == enemy->LaneIndex;
}

void WatermelonLobPower::SetTarget(SimpleEnemy* next) {
    // Choosing the same live target again keeps its velocity estimate and observation time. A null
    // request goes on unless the reference already tests empty, so a leftover reference and its
    // velocity are cleared.
    if (next == target_.GetLive() && (next != nullptr || !target_)) return;
    target_ = next;
    targetVelocity_ = glm::vec3(0.0f);
    if (next != nullptr) {
        // Position and time form the baseline for the next velocity sample and must be set
        // together.
        lastTargetPosition_ = next->GetTransform().Position();
        observedAt_ = Engine::Time::TimeSinceStartup();
    }
}

// Collects colliders in a box over the lane, then measures each zombie by its own transform and
// returns the nearest one ahead. The current target is left alone; callers pass the result to
// SetTarget.
SimpleEnemy* WatermelonLobPower::FindTarget() {
    const glm::vec3 dir = Flat(GetTransform().Forward());
    // Flat gives either a unit vector or zero, so 0.5 separates the two cleanly.
    if (glm::dot(dir, dir) < 0.5f) return nullptr;
    const glm::vec3 origin = GetTransform().Position();
    const glm::quat turn = Engine::Math::LookRotation(dir, {0.0f, 1.0f, 0.0f});
    // The box starts at the power and ends at the range. With range 28 its centre is 14 ahead, and
    // with the 2 unit lift and half height 4 it spans from 2 below the origin to 6 above.
    const glm::vec3 center = origin + dir * (range_ / 2.0f) + glm::vec3(0.0f, 2.0f, 0.0f);
    const glm::vec3 halfExtents{LaneHalfWidth, 4.0f, range_ / 2.0f};
    int count = 0;
    for (;;) {
        count = Engine::Physics::OverlapBoxNonAlloc(center, halfExtents, std::span(candidates_), turn, EnemyMask,
                                                    Engine::QueryTriggerInteraction::Ignore);
        // A completely full buffer may have cut off hits, so it doubles and asks again, up to 1024
        // entries. The larger size is kept for later scans.
        if (count < static_cast<int>(candidates_.size()) || candidates_.size() >= MaximumCandidateCapacity) break;
        candidates_.resize(candidates_.size() * 2);
    }
    const glm::vec3 right = turn * glm::vec3(1.0f, 0.0f, 0.0f);
    SimpleEnemy* best = nullptr;
    float bestAhead = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        Engine::Collider* collider = candidates_[static_cast<std::size_t>(i)];
        if (collider == nullptr) continue;
        SimpleEnemy* enemy = collider->GetComponentInParent<SimpleEnemy>(true);
        if (!IsValidTarget(enemy)) continue;
        const glm::vec3 d = enemy->GetTransform().Position() - origin;
        const float ahead = glm::dot(d, dir);
        // A collider can reach into the box while its zombie stands outside the lane, hence the
        // second test on the transform. The small negative limit on the distance ahead still
        // admits a zombie level with the power.
        const float side = std::fabs(glm::dot(d, right));
        // Strictly smaller: on a tie the first collider wins.
        if (ahead >= -0.05f && ahead <= range_ && side <= LaneHalfWidth && ahead < bestAhead) {
            best = enemy;
            bestAhead = ahead;
        }
    }
    return best;
}

// Casts from 5 above the point to 5 below it and returns the height of the closest surface, or the
// fallback when nothing suitable is hit.
float WatermelonLobPower::GroundHeight(const glm::vec3& point, float fallback) {
    const Engine::Ray ray{point + glm::vec3(0.0f, 5.0f, 0.0f), {0.0f, -1.0f, 0.0f}};
    const int count = Engine::Physics::RaycastNonAlloc(ray, std::span(groundHits_), 10.0f, GroundMask,
                                                       Engine::QueryTriggerInteraction::Ignore);
    const Engine::RaycastHit* nearest = nullptr;
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = groundHits_[static_cast<std::size_t>(i)];
        // Damageable bodies are not ground; without this a zombie at the landing point would raise
        // the measured height.
        if (hit.Collider == nullptr || hit.Collider->GetComponentInParent<Enemy::Core::IDamageable>(true) != nullptr) {
            continue;
        }
        if (nearest == nullptr || hit.Distance < nearest->Distance) nearest = &hit;
    }
    return nearest ? nearest->Point.y : fallback;
}

// Runs in every active Update, also in mid cycle, so the velocity is recent when the shell is
// released. A target that died or changed lane is dropped here.
void WatermelonLobPower::ObserveTarget(double now) {
    SimpleEnemy* target = target_.GetLive();
    if (!IsValidTarget(target)) {
        SetTarget(nullptr);
        return;
    }
    const double dt = now - observedAt_;
    // Too little time has passed to divide by; the previous estimate and baseline stay.
    if (dt <= 0.00001) return;
    const glm::vec3 position = target->GetTransform().Position();
    glm::vec3 velocity = (position - lastTargetPosition_) / static_cast<float>(dt);
    velocity.y = 0.0f;
    // Faster than it can walk (pushed back by a gust): aim where the head is.
    if (glm::length(velocity) > target->EffectiveMoveSpeed() * 1.5f + 0.1f) velocity = glm::vec3(0.0f);
    targetVelocity_ = velocity;
    lastTargetPosition_ = position;
    observedAt_ = now;
}

void WatermelonLobPower::Update() {
    // Nothing advances while game time stands still.
    if (!(Engine::Time::DeltaTime() > 0.0f)) return;
    const Core::BasePlant* plant = plant_.Get();
    if (plant != nullptr && !plant->IsAlive()) return;
    const double now = Engine::Time::TimeSinceStartup();
    ObserveTarget(now);
    // The observation above still ran; only the search for a new attack waits for the cycle to end
    // and the scan interval to pass.
    if (attacking_ || now < nextScan_) return;
    nextScan_ = now + ScanInterval;
    SetTarget(FindTarget());
    if (target_.GetLive() == nullptr) return;
    attacking_ = true;
    released_ = false;
    cycleStarted_ = now;
    // The setter stores any interval, so the minimum is applied here. LateUpdate divides by this
    // duration and needs it above zero.
    cycleDuration_ = std::max(MinimumAttackInterval, attackInterval_);
    if (auto* animator = attackAnimator_.Get()) animator->PlayAttack(cycleDuration_);
}

void WatermelonLobPower::LateUpdate() {
    if (!(Engine::Time::DeltaTime() > 0.0f)) return;
    const Core::BasePlant* plant = plant_.Get();
    if (plant != nullptr && !plant->IsAlive()) {
        CancelAttack();
        return;
    }
    if (!attacking_) return;
    const double now = Engine::Time::TimeSinceStartup();
    // The clock gives the progress unless a configured animator reports its own, which keeps the
    // release in step with the visible animation.
    float progress = static_cast<float>((now - cycleStarted_) / cycleDuration_);
    Animation::PeaShooterAttackAnimator* animator = attackAnimator_.Get();
    if (animator != nullptr && animator->IsConfigured()) {
        float animated = 0.0f;
        if (animator->TryGetAttackProgress(animated)) progress = animated;
    }
    const float releaseAt = animator ? animator->ProjectileReleaseNormalizedTime() : DefaultReleaseNormalizedTime;
    if (!released_ && progress >= releaseAt) {
        // Set before the launch, and it stays set even if no shell comes out, so a cycle makes one
        // attempt at most.
        released_ = true;
        ReleaseShell();
        HideLoaded();
    } else if (!released_) {
        if (Engine::Transform* loaded = LoadedWatermelon.Get()) {
            const float s = LoadNormalizedTime;
            // The melon grows over 0.0625 of the cycle but is done by the release at the latest.
            // With start 0.109375 and release 0.4375 the end is 0.171875.
            const float e = std::min(releaseAt, s + 0.0625f);
            const float k = s == e ? 0.0f : std::clamp((progress - s) / (e - s), 0.0f, 1.0f);
            // Smoothstep easing: progress 0.140625 in that span gives k 0.5 and half size, while k
            // 0.25 gives only about 0.16.
            const float g = 3.0f * k * k - 2.0f * k * k * k;
            loaded->GetGameObject().SetActive(g > 0.0f);
            loaded->SetLocalScale(loadedScale_ * g);
        }
    }
    // Checked after the release, so a long frame that jumps from 0.3 to 1.2 still fires before the
    // cycle closes.
    if (progress >= 1.0f) {
        attacking_ = false;
        released_ = false;
        HideLoaded();
        if (animator != nullptr) animator->PlayIdle();
    }
}

void WatermelonLobPower::CancelAttack() {
    attacking_ = false;
    released_ = false;
    HideLoaded();
}

void WatermelonLobPower::HideLoaded() {
    if (Engine::Transform* loaded = LoadedWatermelon.Get()) {
        loaded->GetGameObject().SetActive(false);
        // Undoes the partial growth, so the hidden melon keeps its authored size.
        loaded->SetLocalScale(loadedScale_);
    }
}

void WatermelonLobPower::ReleaseShell() {
    Engine::Transform* shootPoint = ShootPoint.Get();
    if (ProjectileTemplate == nullptr || shootPoint == nullptr) return;
    // The same zombie keeps its velocity estimate; a new one starts at rest.
    SetTarget(FindTarget());
    SimpleEnemy* target = target_.GetLive();
    if (target == nullptr) return;

    glm::vec3 size = ProjectileTemplate->Prototype().GetTransform().LocalScale();
    if (Engine::Transform* loaded = LoadedWatermelon.Get()) {
        const Engine::Transform* parent = loaded->Parent();
        // World size of the fully grown melon, taken from the stored scale because the live one
        // may still be growing. Without a loaded melon the template's own scale counts.
        size = loadedScale_ * (parent ? parent->LossyScale() : glm::vec3(1.0f));
    }
    Enemy::Simple::EnemyHeadTarget* head = Enemy::Simple::EnemyHeadTarget::Resolve(target);
    const glm::vec3 aim = head ? head->Center() : target->GetTransform().Position();
    lastTrajectory_ = Attack::MortarTrajectory::Intercept(shootPoint->Position(), aim, targetVelocity_,
                                                          projectileSpeed_, ArcHeight, Gravity);
    const float ground = GroundHeight(lastTrajectory_.End, target->GetTransform().Position().y);

    const glm::quat none{1.0f, 0.0f, 0.0f, 0.0f};
    Attack::WatermelonProjectile* shell = nullptr;
    // The sources are exclusive: when a pool is set but yields nothing, the factory is not tried.
    if (projectilePool_ != nullptr) {
        shell = projectilePool_->Spawn(ProjectileTemplate, shootPoint->Position(), none);
    } else if (factory_ != nullptr) {
        shell = factory_->Spawn<Attack::WatermelonProjectile>(ProjectileTemplate, shootPoint->Position(), none,
                                                              nullptr);
    } else if (Engine::Scene* scene = GetGameObject().GetScene()) {
        shell = ProjectileTemplate->Instantiate(*scene, nullptr, shootPoint->Position(), none)
                    .GetComponentInChildren<Attack::WatermelonProjectile>(true);
    }
    if (shell == nullptr) return;

    const Engine::Transform* parent = shell->GetTransform().Parent();
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    // Local scale is relative to the parent, so its scale is divided out: size 0.5 under a parent
    // of scale 2 needs 0.25.
    shell->GetTransform().SetLocalScale(size / parentScale);
    const float modelRadius = shell->ModelRadius();
    // The last argument lifts the ground height by the scaled model radius: ground 0, size 0.5 and
    // radius 1 give 0.5.
    shell->Launch(lastTrajectory_, damage_, SplashRadius, EnemyMask, &Owner(), head,
                  ground + std::fabs(size.y) * modelRadius);
    // Reached only after a launch; the early returns above neither count nor raise the event.
    ++releasedCount_;
    ProjectileReleased.Raise();
}

void WatermelonLobPower::OnDisable() {
    CancelAttack();
    SetTarget(nullptr);
    // Lets the first Update after enabling scan at once.
    nextScan_ = 0.0;
}

} // namespace Runtime::Plants::Power
