/*
 * Flies a pea along a straight line until it hits something or runs out of range. Init launches it
 * and checks the stretch between owner and muzzle, Update sweeps ahead before each move, and
 * OnTriggerEnter reports contacts. All three routes meet in Hit, which filters, damages and ends
 * in Despawn. launched_ gates them: Init sets it and Despawn clears it. AssignPool must precede
 * Init, which may already end the flight, and is needed again for each flight because Despawn
 * forgets the pool.
 */
#include "Runtime/Plants/Attack/PeaProjectile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <typeinfo>

#include <glm/geometric.hpp>

#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Enemy/Core/IPlantTarget.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Plants/Attack/FrostPeaProjectile.h"
#include "Runtime/Plants/Attack/IPeaProjectilePool.h"

namespace Runtime::Plants::Attack {

using Enemy::Core::IDamageable;

PeaProjectile::PeaProjectile() = default;
PeaProjectile::~PeaProjectile() = default;

// Both pointers are borrowed, so the pool must outlive the flight.
void PeaProjectile::AssignPool(IPeaProjectilePool* value, const Engine::Template* shotTemplate) {
    pool_ = value;
    poolTemplate_ = shotTemplate;
}

void PeaProjectile::Awake() {
    // Peas touch through trigger contacts only, moved by their transform.
    for (Engine::Collider* collider : GetComponentsInChildren<Engine::Collider>(false)) {
        if (collider->Enabled()) collider->SetIsTrigger(true);
    }
    Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>();
    if (body == nullptr) body = &GetGameObject().AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
}

void PeaProjectile::Init(const glm::vec3& direction, float speed, float damage, float maxDistance,
                         std::uint32_t enemyMask, Engine::Transform* ownerRoot) {
    // Too short to normalise (zero included) means the pea's own forward: a zero
    // direction would leave the pea hanging in the air, never back in its pool.
    const float length = glm::length(direction);
    // A NaN or infinite length takes the fallback too. A direction of (0, 0, 4) becomes (0, 0, 1),
    // so speed_ alone sets the pace.
    direction_ = std::isfinite(length) && length > MinimumDirectionLength ? direction / length
                                                                           : GetTransform().Forward();
    // Zero or negative speed becomes 0.01, so the pea still advances toward its range limit.
    speed_ = std::isnan(speed) ? 0.01f : std::max(0.01f, speed);
    damage_ = std::isnan(damage) ? 0.0f : std::max(0.0f, damage);
    maxDistance_ = std::isnan(maxDistance) ? 0.1f : std::max(0.1f, maxDistance);
    enemyMask_ = enemyMask;
    ownerRoot_ = ownerRoot;
    // Range is measured from here, so the pea must be in place before Init is called.
    startPosition_ = GetTransform().Position();
    // Set before the overlap test, because Hit ignores a pea that is not launched.
    launched_ = true;
    // After this the pea may already be back in its pool or destroyed, with launched_ false.
    HitOverlappingTarget(true);
}

// Looks up through the parents, so a collider on a limb leads to the body's damageable. Null means
// the pea passes through: no living target, a plant, or a zombie that needs lobbed shots.
IDamageable* PeaProjectile::HitTarget(Engine::Collider* collider) const {
    auto* target = collider->GetComponentInParent<IDamageable>(true);
    if (target == nullptr || !target->IsAlive()) return nullptr;
    if (dynamic_cast<const Enemy::Core::IPlantTarget*>(target) != nullptr) return nullptr;
    if (const auto* zombie = dynamic_cast<const Enemy::Simple::SimpleEnemy*>(target);
        zombie != nullptr && zombie->RequiresLobbedProjectiles) {
        return nullptr;
    }
    return target;
}

bool PeaProjectile::CanHit(Engine::Collider* collider) const {
    if (collider == nullptr || collider->IsDestroyed()) return false;
    const Engine::Transform& other = collider->GetTransform();
    // The pea's own colliders and those of its owner never count as hits.
    if (other.IsChildOf(GetTransform())) return false;
    if (const Engine::Transform* owner = ownerRoot_.Get(); owner != nullptr && other.IsChildOf(*owner)) return false;
    // The queries are masked already, but trigger contacts are not, so the layer is tested here
    // for them.
    if (!Engine::LayerMask::Contains(enemyMask_, collider->GetGameObject().Layer())) return false;
    return HitTarget(collider) != nullptr;
}

bool PeaProjectile::HitOverlappingTarget(bool atMuzzle) {
    (void)atMuzzle;
    const glm::vec3 position = GetTransform().Position();
    const Engine::Transform* owner = ownerRoot_.Get();
    // The capsule runs from the owner's x and z, at the pea's height, to the pea, covering targets
    // the forward sweep would start beyond. Without an owner both ends coincide and it is a
    // sphere.
    const glm::vec3 from = owner ? glm::vec3(owner->Position().x, position.y, owner->Position().z) : position;
    const int count = Engine::Physics::OverlapCapsuleNonAlloc(from, position, HitRadius, std::span(overlaps_),
                                                              enemyMask_, Engine::QueryTriggerInteraction::Ignore);
    Engine::Collider* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    // Only the first count entries belong to this query; the rest of the reused buffer may be left
    // from earlier ones.
    for (int i = 0; i < count; ++i) {
        Engine::Collider* candidate = overlaps_[static_cast<std::size_t>(i)];
        if (!CanHit(candidate)) continue;
        const glm::vec3 closest = candidate->ClosestPoint(position);
        const float distance = glm::length(closest - position);
        // The target nearest the pea wins, and a tie keeps the one found first: 0.4, 0.1, 0.1
        // picks the second.
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (best == nullptr) return false;
    Hit(*best);
    return true;
}

void PeaProjectile::Update() {
    if (!launched_) return;
    const float step = speed_ * Engine::Time::DeltaTime();
    // Written as a negation so that a NaN step is rejected along with zero.
    if (!(step > 0.0f)) return;
    Engine::Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    // Covers just this frame's travel: speed 8 and a 0.02 s frame sweep 0.16 units. Testing before
    // moving keeps a fast pea from jumping over a thin target.
    const int count = Engine::Physics::SphereCastNonAlloc(position, HitRadius, direction_, std::span(sweepHits_), step,
                                                          enemyMask_, Engine::QueryTriggerInteraction::Ignore);
    Engine::Collider* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = sweepHits_[static_cast<std::size_t>(i)];
        if (!CanHit(hit.Collider)) continue;
        if (hit.Distance < bestDistance) {
            best = hit.Collider;
            bestDistance = hit.Distance;
        }
    }
    if (best != nullptr) {
        Hit(*best);
        return;
    }
    transform.SetPosition(position + direction_ * step);
    // Checked after the move, so a pea can overshoot its range by up to one step.
    if (glm::length(transform.Position() - startPosition_) >= maxDistance_) Despawn();
}

void PeaProjectile::OnTriggerEnter(Engine::Collider& other) { Hit(other); }

void PeaProjectile::Hit(Engine::Collider& collider) {
    // Contacts that arrive after the pea has despawned stop here.
    if (!launched_ || !CanHit(&collider)) return;
    IDamageable* target = HitTarget(&collider);
    const bool frost = typeid(*this) == typeid(FrostPeaProjectile);
    Audio::GameAudio::Play(frost ? "frost_hit" : "pea_hit", GetTransform().Position(), 1.0f);
    // Damage comes before the hook, so the hook may receive a target that has just died.
    target->ApplyDamage(damage_);
    OnDamageTargetHit(*target);
    Despawn();
}

void PeaProjectile::OnDamageTargetHit(IDamageable&) {}

void PeaProjectile::Despawn() {
    if (!launched_) return;
    // Cleared before the release, so a nested call cannot release the pea twice.
    launched_ = false;
    if (IPeaProjectilePool* pool = pool_) {
        const Engine::Template* shotTemplate = poolTemplate_;
        // Unlinked before Release, so a waiting pea keeps no pool; Spawn links it again.
        pool_ = nullptr;
        poolTemplate_ = nullptr;
        pool->Release(shotTemplate, this);
        return;
    }
    Engine::Destroy(GetGameObject());
}

} // namespace Runtime::Plants::Attack
