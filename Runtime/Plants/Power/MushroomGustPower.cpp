/*
 * Runs the mushroom's gust as a timed cycle: find a zombie that can be pushed, wind up, push, then
 * wait out the rest of the interval. Update feeds the frame time to Advance, which drives the
 * cycle and calls ReleaseGust when the wind-up is over. Each check goes through CollectTargets,
 * which refills the shared targets_ list from the enemies registry or, without one, from a physics
 * box. The list holds raw pointers, so it is meant to be used right after it is collected.
 */
#include "Runtime/Plants/Power/MushroomGustPower.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include <glm/geometric.hpp>

#include "Engine/DI/Container.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Runtime/Plants/Animation/PeaShooterAttackAnimator.h"
#include "Runtime/Plants/Attack/WindPulseVfx.h"
#include "Runtime/Plants/Core/BasePlant.h"

namespace Runtime::Plants::Power {
namespace {

using Enemy::Simple::SimpleEnemy;

// NaN counts as the minimum, spelled out so that the result does not hang on the argument order of
// std::max.
float AtLeast(float value, float minimum) { return std::isnan(value) ? minimum : std::max(minimum, value); }

// Gives the horizontal unit direction: (3, 5, 4) has a flat length of 5 and becomes (0.6, 0, 0.8).
// A vector that points almost straight up or down gives zero instead of a division by nearly
// nothing.
glm::vec3 Flat(const glm::vec3& v) {
    const glm::vec3 flat{v.x, 0.0f, v.z};
    const float length = glm::length(flat);
    return length > 0.00001f ? flat / length : glm::vec3(0.0f);
}

} // namespace

MushroomGustPower::MushroomGustPower() {
    // Resized, not reserved, because the physics query writes into existing elements through a
    // span; targets_ is filled with push_back and needs only capacity.
    candidates_.resize(InitialCapacity);
    targets_.reserve(InitialCapacity);
}
MushroomGustPower::~MushroomGustPower() = default;

void MushroomGustPower::Construct(Enemy::Spawning::EnemiesService* enemiesService) { enemies_ = enemiesService; }

void MushroomGustPower::SetAttackAnimator(Animation::PeaShooterAttackAnimator* animator) {
    attackAnimator_ = animator;
}

Animation::PeaShooterAttackAnimator* MushroomGustPower::AttackAnimator() const { return attackAnimator_.Get(); }

void MushroomGustPower::ApplyStatMultipliers(float, float attackSpeedMultiplier, float rangeMultiplier) {
    // Dividing makes a faster attack a shorter interval: 3 s at 1.5 becomes 2 s, and 3 s at 100
    // would be 0.03 s and stops at 0.05. A running cycle keeps the duration it started with. The
    // damage multiplier is ignored, since the gust does none.
    attackInterval_ = std::max(MinimumAttackInterval, attackInterval_ / AtLeast(attackSpeedMultiplier, 0.01f));
    range_ = std::max(MinimumRange, range_ * AtLeast(rangeMultiplier, 0.01f));
}

void MushroomGustPower::EnsurePlant() {
    // A found plant is reused; while none is found, or after it was destroyed, each call searches
    // the parents again.
    if (plantLooked_ && plant_) return;
    plant_ = GetComponentInParent<Core::BasePlant>(true);
    plantLooked_ = true;
}

// The gust is measured from the plant's transform, not this component's, so an offset child object
// does not shift the lane.
Engine::Transform& MushroomGustPower::Owner() const {
    Core::BasePlant* plant = plant_.Get();
    return plant ? plant->GetTransform() : GetTransform();
}

void MushroomGustPower::Consider(SimpleEnemy* enemy, const glm::vec3& origin, const glm::vec3& dir) {
    if (enemy == nullptr || enemy->IsDestroyed() || !enemy->IsAlive() || !enemy->GetGameObject().ActiveInHierarchy()) {
        return;
    }
    const Core::BasePlant* plant = plant_.Get();
    // A plant without a lane, index below 0, takes zombies of any lane and relies on the geometry
    // below alone.
    if (plant != nullptr && plant->LaneIndex() >= 0) {
        // A plant on a lane pushes its own lane only; lane -1 zombies are skipped.
        if (enemy->LaneIndex != plant->LaneIndex() || enemy->LaneIndex < 0) return;
    }
    glm::vec3 d = enemy->GetTransform().Position() - origin;
    d.y = 0.0f;
    // Splits the flat offset into a part along the lane and a part across it. Facing (0, 0, 1)
    // with range 12 and half width 1.5, a zombie at (1, 0, 5) is 5 ahead and 1 aside and is taken;
    // one at (2, 0, 5) is too far aside.
    const float ahead = glm::dot(d, dir);
    if (ahead < 0.0f || ahead > range_) return;
    if (glm::length(d - dir * ahead) > LaneHalfWidth) return;
    // The physics search can reach one zombie through several colliders; without this check it
    // would be pushed once for each.
    if (std::find(targets_.begin(), targets_.end(), enemy) != targets_.end()) return;
    targets_.push_back(enemy);
}

void MushroomGustPower::CollectTargets() {
    targets_.clear();
    EnsurePlant();
    const Engine::Transform& owner = Owner();
    const glm::vec3 origin = owner.Position();
    const glm::vec3 dir = Flat(owner.Forward());
    // Flat returns either a unit vector or zero, so 0.5 cleanly tells the two apart. Without a
    // direction there is no lane and the list stays empty.
    if (glm::dot(dir, dir) < 0.5f) return;
    // With a registry the physics search is never used, even when no enemy is alive.
    if (enemies_ != nullptr) {
        for (const auto& enemy : enemies_->AliveEnemies()) Consider(enemy.GetLive(), origin, dir);
        return;
    }
    const glm::quat turn = Engine::Math::LookRotation(dir, {0.0f, 1.0f, 0.0f});
    // The box is centred half the range ahead, so at range 12 it spans 0 to 12 m along the lane.
    // It only gathers candidates: a collider may reach into it while its zombie stands outside, so
    // Consider checks the position again.
    const glm::vec3 center = origin + dir * (range_ / 2.0f) + glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 halfExtents{LaneHalfWidth, 3.0f, range_ / 2.0f};
    int count = 0;
    for (;;) {
        count = Engine::Physics::OverlapBoxNonAlloc(center, halfExtents, std::span(candidates_), turn, EnemyMask,
                                                    Engine::QueryTriggerInteraction::Ignore);
        // A completely full buffer may have left hits out, so it is doubled and the query
        // repeated: 32 hits in 32 slots lead to a second try with 64. The larger buffer is kept
        // for later searches.
        if (count < static_cast<int>(candidates_.size())) break;
        candidates_.resize(candidates_.size() * 2);
    }
    for (int i = 0; i < count; ++i) {
        Engine::Collider* collider = candidates_[static_cast<std::size_t>(i)];
        if (collider != nullptr) Consider(collider->GetComponentInParent<SimpleEnemy>(true), origin, dir);
    }
}

bool MushroomGustPower::CanPushAnyTarget() {
    CollectTargets();
    return std::any_of(targets_.begin(), targets_.end(),
                       [this](const SimpleEnemy* enemy) { return enemy->CanApplyWindPush(PushDistance); });
}

SimpleEnemy* MushroomGustPower::FindFirstTarget() {
    CollectTargets();
    const Engine::Transform& owner = Owner();
    const glm::vec3 dir = Flat(owner.Forward());
    SimpleEnemy* best = nullptr;
    float bestAhead = std::numeric_limits<float>::infinity();
    for (SimpleEnemy* enemy : targets_) {
        const float ahead = glm::dot(enemy->GetTransform().Position() - owner.Position(), dir);
        // The strict comparison keeps the first of two equally near zombies; an empty list gives
        // null.
        if (ahead < bestAhead) {
            best = enemy;
            bestAhead = ahead;
        }
    }
    return best;
}

void MushroomGustPower::CancelCycle() {
    cycling_ = false;
    released_ = false;
    cycleElapsed_ = 0.0f;
    if (auto* animator = attackAnimator_.Get()) animator->PlayIdle();
}

// Leaves released_ and cycleElapsed_ as they are, because Advance resets both when it starts the
// next cycle.
void MushroomGustPower::EndCycle() {
    cycling_ = false;
    if (auto* animator = attackAnimator_.Get()) animator->PlayIdle();
}

void MushroomGustPower::ReleaseGust() {
    released_ = true;
    // Collected anew, because zombies may have moved, died or arrived during the wind-up.
    CollectTargets();
    lastPushedCount_ = 0;
    for (SimpleEnemy* enemy : targets_) {
        if (enemy->TryApplyWindPush(PushDistance, PushDuration)) ++lastPushedCount_;
    }
    lastPushSucceeded_ = lastPushedCount_ > 0;
    // The cancel resets the cycle at once, so a failed gust costs no waiting time, and neither the
    // effect nor the event below happens.
    if (!lastPushSucceeded_) {
        CancelCycle();
        return;
    }
    const Engine::Transform& owner = Owner();
    const Engine::Transform* shootPoint = ShootPoint.Get();
    const glm::vec3 origin = shootPoint ? shootPoint->Position() : owner.Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    if (Attack::WindPulseVfx* vfx = PulseVfx.Get()) vfx->Play(origin, Flat(owner.Forward()), range_);
    ++releasedCount_;
    GustReleased.Raise();
}

void MushroomGustPower::Update() { Advance(Engine::Time::DeltaTime()); }

void MushroomGustPower::Advance(float dt) {
    // Written as a negated comparison so that a NaN time scale also stops the cycle.
    if (!(Engine::Time::TimeScale() > 0.0f) || !IsActiveAndEnabled()) return;
    EnsurePlant();
    const Core::BasePlant* plant = plant_.Get();
    if (plant != nullptr && !plant->IsAlive()) {
        CancelCycle();
        return;
    }
    const float step = std::isnan(dt) ? 0.0f : std::max(0.0f, dt);
    if (!cycling_) {
        if (!CanPushAnyTarget()) return;
        cycling_ = true;
        released_ = false;
        cycleElapsed_ = 0.0f;
        // The duration is fixed here for the whole cycle, so stat changes halfway through cannot
        // put the animation and the timing out of step.
        cycleDuration_ = std::max(MinimumAttackInterval, attackInterval_);
        Animation::PeaShooterAttackAnimator* animator = attackAnimator_.Get();
        releaseDelay_ = animator ? Animation::PeaShooterAttackAnimator::CalculateReleaseDelay(
                                       cycleDuration_, animator->ProjectileReleaseNormalizedTime())
                                 : 0.0f;
        if (animator) animator->PlayAttack(cycleDuration_);
        // Without an animator the delay is 0 and the gust leaves in the starting frame. This
        // frame's step is not counted; the cycle's time begins with the next one.
        if (releaseDelay_ <= 0.0f) ReleaseGust();
        return;
    }
    // After the gust only the clock matters. With a duration of 3 s and a release at 1 s, the
    // remaining 2 s pass whether or not zombies are left.
    if (released_) {
        cycleElapsed_ += step;
        if (cycleElapsed_ >= cycleDuration_) EndCycle();
        return;
    }
    // During the wind-up the cycle is dropped as soon as no zombie can be pushed any more.
    if (!CanPushAnyTarget()) {
        CancelCycle();
        return;
    }
    cycleElapsed_ += step;
    if (cycleElapsed_ >= releaseDelay_) ReleaseGust();
    // A long frame can pass both the release and the end, so both are checked. cycling_ is tested
    // again because ReleaseGust may just have cancelled the cycle.
    if (cycling_ && cycleElapsed_ >= cycleDuration_) EndCycle();
}

void MushroomGustPower::OnDisable() { CancelCycle(); }

} // namespace Runtime::Plants::Power
