/*
 * Flies a lobbed shell along a mortar arc and turns its landing into one round of splash damage.
 * PrepareForSpawn wipes the last flight and ties the shell to a pool, Launch loads the arc and its
 * numbers, and LateUpdate advances the flight through Step until Step calls Impact. Impact deals
 * the damage, plays the burst and hands the shell back. PrepareForSpawn has to come before Launch,
 * because its reset would undo a launch already made.
 */
#include "Runtime/Plants/Attack/WatermelonProjectile.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <glm/geometric.hpp>

#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Runtime/Enemy/Core/IPlantTarget.h"
#include "Runtime/Enemy/Simple/EnemyHeadTarget.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Plants/Attack/WatermelonProjectilePool.h"

namespace Runtime::Plants::Attack {

using Enemy::Core::IDamageable;

WatermelonProjectile::WatermelonProjectile() {
    damaged_.reserve(InitialOverlapCapacity);
    overlaps_.resize(InitialOverlapCapacity);
}

WatermelonProjectile::~WatermelonProjectile() = default;

void WatermelonProjectile::Awake() {
    // The model's authored pose, put back on every rent.
    if (!visualPoseCached_) {
        if (Engine::Transform* model = visual.Get()) visualRotation_ = model->LocalRotation();
        // Set even when there is no model, so the pose is read once and a later Awake cannot take
        // a spun rotation for the authored one.
        visualPoseCached_ = true;
    }
}

// Runs on rent, on return and on disable. It leaves pool_, poolTemplate_ and rented_ alone, since
// TryReturnToPool still needs them after a disable. Listeners on Impacted are dropped too, so they
// have to subscribe again after the shell is rented.
void WatermelonProjectile::ResetFlight() {
    launched_ = false;
    trajectory_ = MortarTrajectory();
    elapsed_ = 0.0f;
    damage_ = 0.0f;
    radius_ = 0.0f;
    enemyMask_ = 0;
    owner_.Reset();
    headTarget_ = nullptr;
    headAlive_.reset();
    aimAtHead_ = false;
    groundHeight_ = 0.0f;
    hitRadius_ = 0.0f;
    damaged_.clear();
    // The buffer keeps its grown size for the next flight but holds on to no collider from this
    // one.
    std::fill(overlaps_.begin(), overlaps_.end(), nullptr);
    Impacted.Clear();
}

void WatermelonProjectile::OnDisable() { ResetFlight(); }

void WatermelonProjectile::Launch(const MortarTrajectory& arc, float amount, float impactRadius, std::uint32_t mask,
                                  Engine::Transform* ownerRoot, Enemy::Simple::EnemyHeadTarget* head, float groundY) {
    trajectory_ = arc;
    damage_ = std::isnan(amount) ? 0.0f : std::max(0.0f, amount);
    // A NaN or very small radius becomes 0.05, so the overlap query gets a sphere of some size.
    radius_ = std::isnan(impactRadius) ? 0.05f : std::max(0.05f, impactRadius);
    enemyMask_ = mask;
    owner_ = ownerRoot;
    headTarget_ = head;
    headAlive_ = head ? head->AliveToken() : std::weak_ptr<void>();
    aimAtHead_ = head != nullptr;
    groundHeight_ = groundY;
    const glm::vec3 scale = GetTransform().LossyScale();
    // The largest axis counts, so an unevenly scaled model is still covered: 0.135 at scale (1, 2,
    // 1) gives 0.27. It is measured once here, and later scaling does not change it.
    hitRadius_ = modelRadius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    elapsed_ = 0.0f;
    launched_ = true;
    GetTransform().SetPosition(arc.Start);
}

// The raw pointer may be followed only while its token lives; otherwise Step would read a head
// that has been freed.
Enemy::Simple::EnemyHeadTarget* WatermelonProjectile::LiveHead() const {
    if (headTarget_ == nullptr || headAlive_.expired()) return nullptr;
    return headTarget_;
}

void WatermelonProjectile::LateUpdate() {
    const float dt = Engine::Time::DeltaTime();
    if (!(dt > 0.0f) || !launched_) return;
    float left = dt;
    // A long frame is cut up: 0.04 s becomes two steps of 1/60 s and one of about 0.0067 s.
    // launched_ is tested again because a step can end in Impact, after which the shell may
    // already be back in its pool.
    while (left > 0.0f && launched_) {
        const float step = std::min(left, MaximumStep);
        left -= step;
        Step(step);
    }
    if (!launched_) return;
    if (Engine::Transform* model = visual.Get()) model->Rotate({SpinDegreesPerSecond * dt, 0.0f, 0.0f}, false);
}

void WatermelonProjectile::Step(float step) {
    Engine::Transform& transform = GetTransform();
    const glm::vec3 prev = transform.Position();
    elapsed_ += step;
    // Without a head the time stops at the arc's end; with one it runs on past Duration.
    const float t = aimAtHead_ ? elapsed_ : std::clamp(elapsed_, 0.0f, trajectory_.Duration);
    const glm::vec3 p = trajectory_.PositionUnclamped(t);
    transform.SetPosition(p);
    if (!aimAtHead_) {
        if (elapsed_ >= trajectory_.Duration) Impact(trajectory_.End, nullptr);
        return;
    }
    // With a start speed of 5 and a gravity of 10 this reaches 0 at 0.5 s, and from then on the
    // head can be hit.
    const float verticalSpeed = trajectory_.Velocity.y - trajectory_.Gravity * elapsed_;
    Enemy::Simple::EnemyHeadTarget* head = LiveHead();
    glm::vec3 contact;
    // Adding both radii lets the shell be tested as a point moving from prev to p, which also
    // catches a head passed within one step. The head is tested before the ground, so it wins when
    // both are reached in the same step.
    if (head != nullptr && head->IsAlive() && verticalSpeed <= 0.0f &&
        SegmentHitsSphere(prev, p, head->Center(), head->Radius() + hitRadius_, contact)) {
        transform.SetPosition(contact);
        Impact(contact, head->Enemy());
        return;
    }
    // The arc's end does not stop a head-aimed shell: it flies on until head or ground.
    if (p.y <= groundHeight_ && verticalSpeed < 0.0f) {
        // The share of the step flown before touching down: from 0.3 to -0.1 with the ground at 0
        // it is 0.75. The clamp keeps a shell that began the step below ground at prev.
        const float f = prev.y == p.y ? 0.0f : std::clamp((groundHeight_ - prev.y) / (p.y - prev.y), 0.0f, 1.0f);
        const glm::vec3 ground{prev.x + (p.x - prev.x) * f, groundHeight_, prev.z + (p.z - prev.z) * f};
        transform.SetPosition(ground);
        Impact(ground, nullptr);
    }
}

// Finds the first s in 0 to 1 where a + d * s meets the sphere; a start inside it counts as a hit
// at a. From (0, 2, 0) to the centre of a unit sphere at the origin, c = 3, dd = 4, k = -4 and
// disc = 4, so s = 0.5 and the contact is (0, 1, 0). On a miss contact is left at a.
bool WatermelonProjectile::SegmentHitsSphere(const glm::vec3& a, const glm::vec3& b, const glm::vec3& center,
                                             float sphereRadius, glm::vec3& contact) {
    contact = a;
    const glm::vec3 m = a - center;
    const float c = glm::dot(m, m) - sphereRadius * sphereRadius;
    if (c <= 0.0f) return true;
    const glm::vec3 d = b - a;
    const float dd = glm::dot(d, d);
    // A segment this short would make the division by dd below meaningless.
    if (dd < 0.0000001f) return false;
    const float k = glm::dot(d, m);
    const float disc = k * k - dd * c;
    if (disc < 0.0f) return false;
    const float s = (-k - std::sqrt(disc)) / dd;
    if (s < 0.0f || s > 1.0f) return false;
    contact = a + d * s;
    return true;
}

void WatermelonProjectile::Damage(IDamageable& target) {
    damaged_.push_back(&target);
    target.ApplyDamage(damage_);
}

void WatermelonProjectile::Impact(const glm::vec3& point, IDamageable* directHit) {
    // Cleared before any damage is dealt, so whatever the damage or the event sets off already
    // sees the shell as landed.
    launched_ = false;
    int count = 0;
    for (;;) {
        count = Engine::Physics::OverlapSphereNonAlloc(point, radius_, std::span(overlaps_), enemyMask_,
                                                       Engine::QueryTriggerInteraction::Ignore);
        // A full buffer may have cut the result short, so it doubles from 32 and the query runs
        // again. At 1024 the result is taken as it is.
        if (count < static_cast<int>(overlaps_.size()) || overlaps_.size() >= MaximumOverlapCapacity) break;
        overlaps_.resize(overlaps_.size() * 2);
    }
    damaged_.clear();
    // The direct hit passes neither the mask nor the owner test. Being listed in damaged_ keeps
    // the splash below from hitting it twice.
    if (directHit != nullptr && directHit->IsAlive()) Damage(*directHit);
    const Engine::Transform* owner = owner_.Get();
    for (int i = 0; i < count; ++i) {
        Engine::Collider* collider = overlaps_[static_cast<std::size_t>(i)];
        if (collider == nullptr || collider->IsDestroyed()) continue;
        if (owner != nullptr && collider->GetTransform().IsChildOf(*owner)) continue;
        auto* target = collider->GetComponentInParent<IDamageable>(true);
        if (target == nullptr || dynamic_cast<Enemy::Core::IPlantTarget*>(target) != nullptr) continue;
        if (!target->IsAlive()) continue;
        // A target with several colliders turns up several times but takes the damage once.
        if (std::find(damaged_.begin(), damaged_.end(), target) != damaged_.end()) continue;
        Damage(*target);
    }
    // The shell goes back even when its burst or a listener fails; the failure goes on.
    try {
        PlayEffect(point);
        Impacted.Raise(point);
    } catch (...) {
        ReleaseOrDestroy();
        throw;
    }
    ReleaseOrDestroy();
}

void WatermelonProjectile::PlayEffect(const glm::vec3& point) {
    if (impactEffect == nullptr) return;
    if (pool_ != nullptr) {
        pool_->PlayImpact(impactEffect, point);
        return;
    }
    Engine::Scene* scene = GetGameObject().GetScene();
    if (scene == nullptr) return;
    Engine::GameObject& burst =
        impactEffect->Instantiate(*scene, GetTransform().Parent(), point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* particles = burst.GetComponentInChildren<Engine::ParticleSystem>(true)) particles->Play(true);
    Engine::Destroy(burst, OneOffEffectSeconds);
}

void WatermelonProjectile::ReleaseOrDestroy() {
    if (pool_ != nullptr) {
        pool_->Release(this);
        return;
    }
    Engine::Destroy(GetGameObject());
}

void WatermelonProjectile::PrepareForSpawn(WatermelonProjectilePool* ownerPool, const Engine::Template* shotTemplate) {
    ResetFlight();
    pool_ = ownerPool;
    poolTemplate_ = shotTemplate;
    rented_ = true;
    // Restored before Launch, which derives hitRadius_ from the scale.
    if (shotTemplate != nullptr) GetTransform().SetLocalScale(shotTemplate->Prototype().GetTransform().LocalScale());
    if (visualPoseCached_) {
        if (Engine::Transform* model = visual.Get()) model->SetLocalRotation(visualRotation_);
    }
}

// Succeeds once per rent and only for the pool that rented the shell, so a shell released twice is
// not queued twice. The template is handed out even when the answer is false.
bool WatermelonProjectile::TryReturnToPool(const WatermelonProjectilePool* ownerPool, const Engine::Template*& shotTemplate) {
    shotTemplate = poolTemplate_;
    if (!rented_ || ownerPool != pool_) return false;
    rented_ = false;
    ResetFlight();
    return true;
}

} // namespace Runtime::Plants::Attack
