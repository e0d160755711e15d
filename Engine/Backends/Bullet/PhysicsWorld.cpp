#include "Engine/Backends/Bullet/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "Engine/Backends/Bullet/BulletMath.h"
#include "Engine/Backends/Bullet/CharacterMotion.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PrimitiveQueries.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/SafeCall.h"

namespace Engine::Bullet {

namespace {

constexpr float FixedTimeStep = 1.0f / 60.0f;
constexpr int MaxSubSteps = 20;
constexpr float PlaceholderRadius = 0.05f;

enum TriggerKind { Enter = 0, Stay = 1, Exit = 2 };

void SetOwner(btCollisionObject& object, OwnerKind kind, void* owner) {
    object.setUserIndex(static_cast<int>(kind));
    object.setUserPointer(owner);
}

OwnerKind KindOf(const btCollisionObject* object) { return static_cast<OwnerKind>(object->getUserIndex()); }

btTransform PoseOf(const ColliderPose& pose, const btVector3& offset) {
    btTransform t = ToBt(pose.Position, pose.Rotation);
    t.setOrigin(t.getOrigin() + t.getBasis() * offset);
    return t;
}

std::pair<std::uint64_t, std::uint64_t> PairKeyOf(const Collider& a, const Collider& b) {
    const auto x = a.InstanceId(), y = b.InstanceId();
    return x < y ? std::pair{x, y} : std::pair{y, x};
}

template <class T, class Same>
int FindEntry(QueryResults<T>& results, Same same) {
    for (int i = 0; i < results.Count(); ++i) {
        if (same(results.At(i))) return i;
    }
    return -1;
}

// Keeps one hit per collider, the nearest.
bool AddHit(QueryResults<RaycastHit>& results, const RaycastHit& hit) {
    const int existing = FindEntry(results, [&](const RaycastHit& h) { return h.Collider == hit.Collider; });
    if (existing >= 0) {
        if (hit.Distance < results.At(existing).Distance) results.At(existing) = hit;
        return true;
    }
    return results.Add(hit);
}

void AddCollider(QueryResults<Collider*>& results, Collider* collider) {
    if (FindEntry(results, [&](Collider* c) { return c == collider; }) >= 0) return;
    results.Add(collider);
}

// The dispatcher asks again every step, so layer changes and ignored pairs apply at once.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* configuration, const PhysicsWorld& world)
        : btCollisionDispatcher(configuration), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    const PhysicsWorld& world_;
};

// Only pairs with a dynamic body need contacts; trigger contacts have their own pass.
class DynamicPairFilter final : public btOverlapFilterCallback {
public:
    explicit DynamicPairFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const PhysicsWorld& world_;
};

// Representative collider of a Bullet object for contact rules.
const Collider* RuleColliderOf(const btCollisionObject* object) {
    switch (KindOf(object)) {
    case OwnerKind::Collider: return static_cast<const ColliderRecord*>(object->getUserPointer())->Owner;
    case OwnerKind::Body: {
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        return body->Members.empty() ? nullptr : body->Members.front()->Owner;
    }
    default: return nullptr;
    }
}

bool ObjectsCollide(const PhysicsWorld& world, const btCollisionObject* a, const btCollisionObject* b) {
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    const Collider* ca = RuleColliderOf(a);
    const Collider* cb = RuleColliderOf(b);
    if (!ca || !cb) return false;
    return world.ShouldCollide(*ca, *cb);
}

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsCollision(a, b) && ObjectsCollide(world_, a, b);
}

bool DynamicPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (KindOf(a) != OwnerKind::Body && KindOf(b) != OwnerKind::Body) return false;
    return ObjectsCollide(world_, a, b);
}

// --- query callbacks ---

struct RayCollector final : btCollisionWorld::RayResultCallback {
    RayCollector(const PhysicsWorld& world, const Ray& ray, float length, std::uint32_t mask, bool triggers)
        : World(world), From(ray.Origin), Direction(ray.Direction), Length(length), Mask(mask), Triggers(triggers) {
        // The default ray test against round shapes is a few millimetres off.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!World.PassesQuery(object, Mask, Triggers)) return false;
        if (KindOf(object) != OwnerKind::Collider) return true;
        // Boxes, spheres and capsules are tested here, exactly; Bullet does the rest.
        const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
        float distance = 0.0f;
        glm::vec3 normal{0.0f};
        if (!RayPrimitive(*record, distance, normal)) return true;
        if (distance >= 0.0f) const_cast<RayCollector*>(this)->Report(object, record->Owner, distance, normal);
        return false;
    }

    // False when the shape is not a primitive; a negative distance means a miss.
    bool RayPrimitive(const ColliderRecord& record, float& distance, glm::vec3& normal) const {
        const ColliderShape& shape = record.Shape;
        const ColliderPose& pose = record.Pose;
        const float limit = m_closestHitFraction * Length;
        bool hit = false;
        switch (shape.Kind) {
        case ColliderShapeKind::Box:
            hit = PrimitiveQueries::RayBox(From, Direction, limit, pose.Position, pose.Rotation, shape.HalfExtents,
                                           distance, normal);
            break;
        case ColliderShapeKind::Sphere:
            hit = PrimitiveQueries::RaySphere(From, Direction, limit, pose.Position, shape.Radius, distance, normal);
            break;
        case ColliderShapeKind::Capsule: {
            const glm::vec3 axis = pose.Rotation * glm::vec3(0, shape.HalfHeight, 0);
            hit = PrimitiveQueries::RayCapsule(From, Direction, limit, pose.Position - axis, pose.Position + axis,
                                               shape.Radius, distance, normal);
            break;
        }
        default: return false;
        }
        if (!hit) distance = -1.0f;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        const int child = (KindOf(object) == OwnerKind::Body && result.m_localShapeInfo)
                              ? result.m_localShapeInfo->m_triangleIndex
                              : -1;
        Collider* collider = World.ColliderOf(object, child);
        if (!collider) return m_closestHitFraction;
        const btVector3 n =
            normalInWorldSpace ? result.m_hitNormalLocal : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        Report(object, collider, static_cast<float>(result.m_hitFraction) * Length, glm::normalize(ToGlm(n)));
        return m_closestHitFraction;
    }

    void Report(const btCollisionObject* object, Collider* collider, float distance, const glm::vec3& normal) {
        RaycastHit hit;
        hit.Collider = collider;
        hit.Distance = distance;
        hit.Point = From + Direction * distance;
        hit.Normal = normal;
        m_collisionObject = object;
        if (!Results) {
            // Nearest only: later objects must beat this one.
            m_closestHitFraction = Length > 0.0f ? distance / Length : 0.0f;
            Nearest = hit;
            return;
        }
        AddHit(*Results, hit);
    }

    const PhysicsWorld& World;
    glm::vec3 From;
    glm::vec3 Direction;
    float Length;
    std::uint32_t Mask;
    bool Triggers;
    QueryResults<RaycastHit>* Results = nullptr;
    RaycastHit Nearest;
};

struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const PhysicsWorld& world, const glm::vec3& direction, float length, std::uint32_t mask,
                   bool triggers)
        : World(world), Direction(direction), Length(length), Mask(mask), Triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return World.PassesQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), Mask, Triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_hitCollisionObject;
        const int child = (KindOf(object) == OwnerKind::Body && result.m_localShapeInfo)
                              ? result.m_localShapeInfo->m_triangleIndex
                              : -1;
        Collider* collider = World.ColliderOf(object, child);
        if (!collider) return m_closestHitFraction;
        if (std::find(Skip.begin(), Skip.end(), collider) != Skip.end()) return m_closestHitFraction;
        RaycastHit hit;
        hit.Collider = collider;
        hit.Distance = static_cast<float>(result.m_hitFraction) * Length;
        hit.Point = ToGlm(result.m_hitPointLocal);
        btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                         : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        glm::vec3 normal = ToGlm(n);
        if (glm::dot(normal, normal) > 1e-12f) normal = glm::normalize(normal);
        // Face the sweep, whichever way the backend reports it.
        if (glm::dot(normal, Direction) > 0.0f) normal = -normal;
        hit.Normal = normal;
        if (!Results) {
            m_closestHitFraction = result.m_hitFraction;
            Nearest = hit;
            HasNearest = true;
            return result.m_hitFraction;
        }
        AddHit(*Results, hit);
        return m_closestHitFraction;
    }

    const PhysicsWorld& World;
    glm::vec3 Direction;
    float Length;
    std::uint32_t Mask;
    bool Triggers;
    QueryResults<RaycastHit>* Results = nullptr;
    std::vector<Collider*> Skip;
    RaycastHit Nearest;
    bool HasNearest = false;
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const PhysicsWorld& world, const btCollisionObject& query, std::uint32_t mask, bool triggers)
        : World(world), Query(query), Mask(mask), Triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &Query || !World.PassesQuery(object, Mask, Triggers)) return false;
        if (KindOf(object) != OwnerKind::Collider) return true;
        const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
        const int exact = Overlaps(*record);
        if (exact < 0) return true;
        if (exact > 0) const_cast<OverlapCollector*>(this)->Add(record->Owner);
        return false;
    }

    // 1 overlap, 0 apart, -1 no exact test for this pair (Bullet decides).
    int Overlaps(const ColliderRecord& record) const {
        if (QueryKind == ColliderShapeKind::Box) return -1;
        const ColliderShape& shape = record.Shape;
        const ColliderPose& pose = record.Pose;
        const float r = QueryRadius;
        const bool sphereQuery = QueryKind == ColliderShapeKind::Sphere;
        switch (shape.Kind) {
        case ColliderShapeKind::Sphere: {
            const float reach = r + shape.Radius;
            const glm::vec3 d = sphereQuery ? QueryA - pose.Position
                                            : PhysicsMath::ClosestOnSegment(QueryA, QueryB, pose.Position) - pose.Position;
            return glm::dot(d, d) <= reach * reach ? 1 : 0;
        }
        case ColliderShapeKind::Capsule: {
            const glm::vec3 axis = pose.Rotation * glm::vec3(0, shape.HalfHeight, 0);
            const float reach = r + shape.Radius;
            const float d2 = PrimitiveQueries::SegmentSegmentDistance2(QueryA, sphereQuery ? QueryA : QueryB,
                                                                      pose.Position - axis, pose.Position + axis);
            return d2 <= reach * reach ? 1 : 0;
        }
        case ColliderShapeKind::Box: {
            if (!sphereQuery) return -1;
            const glm::vec3 d =
                PrimitiveQueries::ClosestPointOnBox(QueryA, pose.Position, pose.Rotation, shape.HalfExtents) - QueryA;
            return glm::dot(d, d) <= r * r ? 1 : 0;
        }
        default: return -1;
        }
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool firstIsQuery = w0->getCollisionObject() == &Query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = firstIsQuery ? index1 : index0;
        Collider* collider = World.ColliderOf(other, KindOf(other) == OwnerKind::Body ? index : -1);
        if (collider) Add(collider);
        return 0;
    }

    void Add(Collider* collider) {
        if (Results) {
            AddCollider(*Results, collider);
        } else if (std::find(Found.begin(), Found.end(), collider) == Found.end()) {
            Found.push_back(collider);
        }
    }

    // The query shape, for the exact tests: a sphere at QueryA, or a capsule QueryA-QueryB.
    ColliderShapeKind QueryKind = ColliderShapeKind::Box;
    glm::vec3 QueryA{0.0f};
    glm::vec3 QueryB{0.0f};
    float QueryRadius = 0.0f;

    const PhysicsWorld& World;
    const btCollisionObject& Query;
    std::uint32_t Mask;
    bool Triggers;
    QueryResults<Collider*>* Results = nullptr;
    std::vector<Collider*> Found;
};

btQuaternion RotationFromYTo(const glm::vec3& direction) {
    const glm::vec3 up(0, 1, 0);
    const float d = glm::dot(up, direction);
    if (d > 0.99999f) return btQuaternion::getIdentity();
    if (d < -0.99999f) return btQuaternion(btVector3(1, 0, 0), SIMD_PI);
    const glm::vec3 axis = glm::normalize(glm::cross(up, direction));
    return btQuaternion(ToBt(axis), std::acos(std::clamp(d, -1.0f, 1.0f)));
}

void FixBoxMargin(btBoxShape& box, const glm::vec3& half) {
    const float smallest = std::min(half.x, std::min(half.y, half.z));
    box.setMargin(std::min(0.04f, std::max(smallest, 1e-4f) * 0.5f));
}

} // namespace

// --- trigger pass ---

struct TriggerContactCallback final : btCollisionWorld::ContactResultCallback {
    TriggerContactCallback(PhysicsWorld& world, btCollisionObject& self, ColliderRecord* selfRecord,
                           BodyRecord* selfBody, PhysicsWorld::PairMap& pairs)
        : World(world), Self(self), SelfRecord(selfRecord), SelfBody(selfBody), Pairs(pairs) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &Self) return false;
        switch (KindOf(object)) {
        case OwnerKind::Body: return SelfRecord && SelfRecord->Trigger;
        case OwnerKind::Collider: {
            const auto* other = static_cast<const ColliderRecord*>(object->getUserPointer());
            return (SelfRecord && SelfRecord->Trigger) || other->Trigger;
        }
        default: return false;
        }
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool firstIsSelf = w0->getCollisionObject() == &Self;
        const btCollisionObject* other = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
        const int selfIndex = firstIsSelf ? index0 : index1;
        const int otherIndex = firstIsSelf ? index1 : index0;
        Collider* a = SelfRecord ? SelfRecord->Owner : World.ColliderOf(&Self, selfIndex);
        Collider* b = World.ColliderOf(other, KindOf(other) == OwnerKind::Body ? otherIndex : -1);
        if (!a || !b || a == b) return 0;
        if (!a->IsTrigger() && !b->IsTrigger()) return 0;
        const Rigidbody* ra = World.AttachedOf(*a);
        if (ra && ra == World.AttachedOf(*b)) return 0;
        if (!World.ShouldCollide(*a, *b)) return 0;
        Pairs.try_emplace(PairKeyOf(*a, *b), PhysicsWorld::TriggerPair{WeakRef<Collider>(a), WeakRef<Collider>(b)});
        return 0;
    }

    PhysicsWorld& World;
    btCollisionObject& Self;
    ColliderRecord* SelfRecord;
    BodyRecord* SelfBody;
    PhysicsWorld::PairMap& Pairs;
};

// --- world ---

PhysicsWorld::PhysicsWorld() {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<FilteringDispatcher>(configuration_.get(), *this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    overlapFilter_ = std::make_unique<DynamicPairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(overlapFilter_.get());
    world_->setGravity(ToBt(gravity_));
    // Static colliders moved by code get their boxes refreshed by the sync instead.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& [collider, record] : records_) {
        record->Owner->DetachFromServer();
        if (record->Object) world_->removeCollisionObject(record->Object.get());
    }
    for (auto& [key, body] : bodies_) {
        if (body->Body) world_->removeRigidBody(body->Body.get());
    }
    records_.clear();
    bodies_.clear();
}

void PhysicsWorld::Register(Collider& collider) {
    if (records_.count(&collider)) return;
    auto record = std::make_unique<ColliderRecord>();
    record->Owner = &collider;
    record->OwnerTransform = &collider.GetTransform();
    order_.push_back(record.get());
    records_.emplace(&collider, std::move(record));
    structureDirty_ = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    const auto it = records_.find(&collider);
    if (it == records_.end()) return;
    ColliderRecord& record = *it->second;
    RemoveObject(record);
    DetachFromBody(record);
    order_.erase(std::remove(order_.begin(), order_.end(), &record), order_.end());
    records_.erase(it);
}

void PhysicsWorld::Refresh(Collider& collider) {
    if (ColliderRecord* record = RecordOf(collider)) {
        record->Dirty = true;
        structureDirty_ = true;
    }
}

void PhysicsWorld::RigidbodyChanged(Rigidbody& rigidbody) {
    if (!rigidbody.IsSimulated()) RemoveBody(&rigidbody);
    for (ColliderRecord* record : order_) {
        if (record->Attached == &rigidbody) {
            record->Attached = nullptr;
            record->Dirty = true;
        }
    }
    changedBodies_.emplace_back(&rigidbody);
    structureDirty_ = true;
}

ColliderRecord* PhysicsWorld::RecordOf(const Collider& collider) const {
    const auto it = records_.find(&collider);
    return it == records_.end() ? nullptr : it->second.get();
}

Rigidbody* PhysicsWorld::AttachedOf(const Collider& collider) const {
    const ColliderRecord* record = RecordOf(collider);
    return record ? record->Attached : nullptr;
}

bool PhysicsWorld::ShouldCollide(const Collider& a, const Collider& b) const {
    const Rigidbody* ra = AttachedOf(a);
    if (ra && ra == AttachedOf(b)) return false;
    return filter_.ShouldCollide(a, b);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    switch (KindOf(object)) {
    case OwnerKind::Collider: return static_cast<const ColliderRecord*>(object->getUserPointer())->Owner;
    case OwnerKind::Body: {
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        for (const ColliderRecord* member : body->Members) {
            if (member->ChildIndex == childIndex) return member->Owner;
        }
        for (const ColliderRecord* member : body->Members) {
            if (member->ChildIndex >= 0) return member->Owner;
        }
        return nullptr;
    }
    default: return nullptr;
    }
}

bool PhysicsWorld::PassesQuery(const btCollisionObject* object, std::uint32_t layerMask, bool hitTriggers) const {
    switch (KindOf(object)) {
    case OwnerKind::Collider: {
        const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
        if (record->Trigger && !hitTriggers) return false;
        return LayerMask::Contains(layerMask, record->Owner->GetGameObject().Layer());
    }
    case OwnerKind::Body: {
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        if (body->Members.empty()) return false;
        return LayerMask::Contains(layerMask, body->Owner->GetGameObject().Layer());
    }
    default: return false;
    }
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    for (auto& [key, body] : bodies_) {
        Rigidbody* rigidbody = body->Owner;
        if (body->Body && rigidbody->UseGravity()) {
            body->Body->setGravity(ToBt(gravity));
            body->Body->activate(true);
        }
    }
}

// --- structure ---

void PhysicsWorld::ApplyStructureChanges() {
    if (!structureDirty_) return;
    structureDirty_ = false;
    auto changed = std::move(changedBodies_);
    changedBodies_.clear();
    for (const auto& ref : changed) {
        Rigidbody* rigidbody = ref.GetLive();
        if (!rigidbody) continue;
        if (rigidbody->IsSimulated() && !rigidbody->IsKinematic()) {
            EnsureBody(*rigidbody)->Dirty = true;
        } else {
            RemoveBody(rigidbody);
        }
        const Transform& root = rigidbody->GetTransform();
        for (ColliderRecord* record : order_) {
            if (record->OwnerTransform->IsChildOf(root)) record->Dirty = true;
        }
    }
    for (ColliderRecord* record : order_) {
        if (record->Dirty) Place(*record);
    }
    for (auto& [key, body] : bodies_) {
        if (body->Dirty || !body->Body) RebuildBody(*body);
    }
}

void PhysicsWorld::Place(ColliderRecord& record) {
    record.Dirty = false;
    Collider& collider = *record.Owner;
    record.Trigger = collider.IsTrigger();
    record.Controller = dynamic_cast<CharacterController*>(&collider) != nullptr;
    Rigidbody* rigidbody = collider.AttachedRigidbody();
    if (rigidbody && !rigidbody->IsSimulated()) rigidbody = nullptr;
    record.Attached = rigidbody;
    record.Mover = record.Controller || rigidbody != nullptr;
    record.Shape = collider.WorldShape();
    record.Version = record.OwnerTransform->WorldVersion();

    BodyRecord* body = nullptr;
    if (rigidbody && !rigidbody->IsKinematic() && !record.Trigger && !record.Controller &&
        &rigidbody->GetGameObject() == &collider.GetGameObject() && record.Shape.Kind != ColliderShapeKind::Terrain) {
        body = EnsureBody(*rigidbody);
    }

    RemoveObject(record);
    if (record.Body && record.Body != body) DetachFromBody(record);
    if (body) {
        if (record.Body != body) {
            body->Members.push_back(&record);
            record.Body = body;
        }
        body->Dirty = true;
        return;
    }
    record.Built = shapes_.Build(record.Shape, false, collider.Name());
    if (record.Built.Shape) AddObject(record);
}

void PhysicsWorld::RemoveObject(ColliderRecord& record) {
    if (!record.Object) return;
    world_->removeCollisionObject(record.Object.get());
    record.Object.reset();
}

void PhysicsWorld::AddObject(ColliderRecord& record) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(record.Built.Shape.get());
    int flags = object->getCollisionFlags();
    if (record.Mover) {
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    if (record.Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    if (record.Mover) object->setActivationState(DISABLE_DEACTIVATION);
    SetOwner(*object, OwnerKind::Collider, &record);
    record.Pose = record.Owner->WorldPose();
    object->setWorldTransform(PoseOf(record.Pose, record.Built.Offset));
    world_->addCollisionObject(object.get());
    record.Object = std::move(object);
}

void PhysicsWorld::UpdatePose(ColliderRecord& record) {
    if (!record.Object) return;
    record.Pose = record.Owner->WorldPose();
    record.Object->setWorldTransform(PoseOf(record.Pose, record.Built.Offset));
    world_->updateSingleAabb(record.Object.get());
}

void PhysicsWorld::DetachFromBody(ColliderRecord& record) {
    BodyRecord* body = record.Body;
    if (!body) return;
    // The compound points at this collider's shape: take the body out until it is rebuilt.
    if (body->Body) world_->removeRigidBody(body->Body.get());
    body->Body.reset();
    body->Compound.reset();
    body->Members.erase(std::remove(body->Members.begin(), body->Members.end(), &record), body->Members.end());
    body->Dirty = true;
    structureDirty_ = true;
    record.Body = nullptr;
    record.ChildIndex = -1;
}

BodyRecord* PhysicsWorld::EnsureBody(Rigidbody& rigidbody) {
    auto& slot = bodies_[&rigidbody];
    if (!slot) {
        slot = std::make_unique<BodyRecord>();
        slot->Owner = &rigidbody;
        slot->OwnerTransform = &rigidbody.GetTransform();
    }
    return slot.get();
}

void PhysicsWorld::RemoveBody(Rigidbody* rigidbody) {
    const auto it = bodies_.find(rigidbody);
    if (it == bodies_.end()) return;
    BodyRecord& body = *it->second;
    if (body.Body) world_->removeRigidBody(body.Body.get());
    for (ColliderRecord* member : body.Members) {
        member->Body = nullptr;
        member->ChildIndex = -1;
        member->Dirty = true;
    }
    structureDirty_ = true;
    bodies_.erase(it);
}

void PhysicsWorld::RebuildBody(BodyRecord& body) {
    body.Dirty = false;
    if (body.Body) world_->removeRigidBody(body.Body.get());
    body.Body.reset();
    body.Compound.reset();

    Rigidbody& rigidbody = *body.Owner;
    const Transform& t = *body.OwnerTransform;
    const btTransform bodyPose = ToBt(t.Position(), t.Rotation());
    const btTransform toLocal = bodyPose.inverse();
    body.Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.Members.size()));
    for (ColliderRecord* member : body.Members) {
        member->Shape = member->Owner->WorldShape();
        member->Version = member->OwnerTransform->WorldVersion();
        member->Built = shapes_.Build(member->Shape, true, member->Owner->Name());
        member->ChildIndex = -1;
        if (!member->Built.Shape) continue;
        body.Compound->addChildShape(toLocal * PoseOf(member->Owner->WorldPose(), member->Built.Offset),
                                     member->Built.Shape.get());
        member->ChildIndex = body.Compound->getNumChildShapes() - 1;
    }
    btCollisionShape* shape = body.Compound.get();
    const bool empty = body.Compound->getNumChildShapes() == 0;
    if (empty) {
        if (!body.Placeholder) body.Placeholder = std::make_unique<btSphereShape>(PlaceholderRadius);
        shape = body.Placeholder.get();
    }
    const btScalar mass = rigidbody.Mass();
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bodyPose;
    info.m_linearDamping = std::clamp(1.0f - std::exp(-rigidbody.LinearDamping()), 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(1.0f - std::exp(-rigidbody.AngularDamping()), 0.0f, 1.0f);
    info.m_linearSleepingThreshold = 0.05f;
    info.m_angularSleepingThreshold = 0.05f;
    body.Body = std::make_unique<btRigidBody>(info);
    SetOwner(*body.Body, OwnerKind::Body, &body);
    if (empty) body.Body->setCollisionFlags(body.Body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!rigidbody.UseGravity()) body.Body->setFlags(body.Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world_->addRigidBody(body.Body.get());
    body.Body->setGravity(rigidbody.UseGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
    RigidbodyState& state = rigidbody.BackendState();
    body.Body->setLinearVelocity(ToBt(state.LinearVelocity));
    body.Body->setAngularVelocity(ToBt(state.AngularVelocity));
    state.VelocityDirty = false;
    state.Sleeping = false;
    body.Version = t.WorldVersion();
}

// --- sync and step ---

void PhysicsWorld::SyncTransforms() {
    // Nothing moved and nothing changed since the last sync: every pose is current.
    if (!structureDirty_ && Transform::LatestWorldVersion() == syncedVersion_) return;
    ApplyStructureChanges();
    for (ColliderRecord* record : order_) {
        if (!record->Object) continue;
        const std::uint64_t version = record->OwnerTransform->WorldVersion();
        if (version == record->Version) continue;
        record->Version = version;
        if (!(record->Owner->WorldShape() == record->Shape)) {
            Place(*record);
            continue;
        }
        UpdatePose(*record);
    }
    for (auto& [key, body] : bodies_) {
        if (!body->Body) continue;
        const std::uint64_t version = body->OwnerTransform->WorldVersion();
        if (version == body->Version) continue;
        body->Version = version;
        bool reshaped = false;
        for (ColliderRecord* member : body->Members) {
            if (!(member->Owner->WorldShape() == member->Shape)) reshaped = true;
        }
        if (reshaped) {
            RebuildBody(*body);
            continue;
        }
        const btTransform pose = ToBt(body->OwnerTransform->Position(), body->OwnerTransform->Rotation());
        body->Body->setWorldTransform(pose);
        body->Body->setInterpolationWorldTransform(pose);
        body->Body->activate(true);
        world_->updateSingleAabb(body->Body.get());
    }
    syncedVersion_ = Transform::LatestWorldVersion();
}

void PhysicsWorld::ApplyBodyInputs(float deltaSeconds) {
    for (auto& [key, body] : bodies_) {
        Rigidbody* rigidbody = body->Owner;
        if (!body->Body) continue;
        RigidbodyState& state = rigidbody->BackendState();
        btRigidBody& b = *body->Body;
        if (state.VelocityDirty) {
            b.setLinearVelocity(ToBt(state.LinearVelocity));
            b.setAngularVelocity(ToBt(state.AngularVelocity));
            state.VelocityDirty = false;
        }
        if (state.SleepRequested) {
            state.SleepRequested = false;
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.setActivationState(ISLAND_SLEEPING);
            state.Sleeping = true;
        }
        if (state.WakeRequested) {
            state.WakeRequested = false;
            b.activate(true);
            state.Sleeping = false;
        }
        if (deltaSeconds <= 0.0f) continue;
        if (state.Impulse != glm::vec3(0.0f)) b.applyCentralImpulse(ToBt(state.Impulse));
        if (state.AngularImpulse != glm::vec3(0.0f)) b.applyTorqueImpulse(ToBt(state.AngularImpulse));
        state.Impulse = glm::vec3(0.0f);
        state.AngularImpulse = glm::vec3(0.0f);
    }
}

void PhysicsWorld::Step(float deltaSeconds) {
    SyncTransforms();
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0.0f) deltaSeconds = 0.0f;
    ApplyBodyInputs(deltaSeconds);
    if (deltaSeconds <= 0.0f) return;
    const int steps = std::clamp(static_cast<int>(std::ceil(deltaSeconds / FixedTimeStep - 1e-4f)), 1, MaxSubSteps);
    const float step = deltaSeconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        for (auto& [key, body] : bodies_) {
        Rigidbody* rigidbody = body->Owner;
            if (!body->Body) continue;
            const RigidbodyState& state = rigidbody->BackendState();
            if (state.Force != glm::vec3(0.0f)) body->Body->applyCentralForce(ToBt(state.Force));
            if (state.Torque != glm::vec3(0.0f)) body->Body->applyTorque(ToBt(state.Torque));
        }
        world_->stepSimulation(step, 0);
    }
    for (auto& [key, body] : bodies_) {
        Rigidbody* rigidbody = body->Owner;
        rigidbody->BackendState().Force = glm::vec3(0.0f);
        rigidbody->BackendState().Torque = glm::vec3(0.0f);
    }
    WriteBackBodies();
    UpdateTriggers();
}

void PhysicsWorld::WriteBackBodies() {
    for (auto& [key, body] : bodies_) {
        Rigidbody* rigidbody = body->Owner;
        if (!body->Body) continue;
        RigidbodyState& state = rigidbody->BackendState();
        const btRigidBody& b = *body->Body;
        state.Sleeping = !b.isActive();
        if (state.Sleeping) {
            state.LinearVelocity = glm::vec3(0.0f);
            state.AngularVelocity = glm::vec3(0.0f);
            continue;
        }
        state.LinearVelocity = ToGlm(b.getLinearVelocity());
        state.AngularVelocity = ToGlm(b.getAngularVelocity());
        const btTransform& pose = b.getWorldTransform();
        body->OwnerTransform->SetPositionAndRotation(ToGlm(pose.getOrigin()), glm::normalize(ToGlm(pose.getRotation())));
        body->Version = body->OwnerTransform->WorldVersion();
    }
}

// --- triggers ---

void PhysicsWorld::CollectTriggerPairs(btCollisionObject& object, ColliderRecord* self, BodyRecord* selfBody,
                                       PairMap& pairs) {
    TriggerContactCallback callback(*this, object, self, selfBody, pairs);
    world_->contactTest(&object, callback);
}

void PhysicsWorld::UpdateTriggers() {
    SyncTransforms();
    scratchPairs_.clear();
    for (ColliderRecord* record : order_) {
        if (record->Object && record->Mover) CollectTriggerPairs(*record->Object, record, nullptr, scratchPairs_);
    }
    for (auto& [key, body] : bodies_) {
        if (body->Body && !body->Members.empty()) CollectTriggerPairs(*body->Body, nullptr, body.get(), scratchPairs_);
    }
    std::vector<TriggerPair> entered, stayed, exited;
    for (const auto& [key, pair] : scratchPairs_) {
        (triggerPairs_.count(key) ? stayed : entered).push_back(pair);
    }
    for (const auto& [key, pair] : triggerPairs_) {
        if (!scratchPairs_.count(key)) exited.push_back(pair);
    }
    triggerPairs_.swap(scratchPairs_);

    const auto deliver = [this](int kind, const TriggerPair& pair) {
        Collider* a = pair.A.Get();
        Collider* b = pair.B.Get();
        if (!a || !b) return;
        DispatchTrigger(kind, *a, *b);
        DispatchTrigger(kind, *b, *a);
    };
    for (const auto& pair : entered) deliver(Enter, pair);
    for (const auto& pair : stayed) deliver(Stay, pair);
    for (const auto& pair : exited) deliver(Exit, pair);
}

void PhysicsWorld::DispatchTrigger(int kind, Collider& self, Collider& other) {
    if (self.IsDestroyed() || other.IsDestroyed()) return;
    GameObject& object = self.GetGameObject();
    std::vector<Behaviour*> targets = object.GetComponents<Behaviour>();
    // The body's object hears about contacts of colliders on its children too.
    if (const Rigidbody* rigidbody = self.AttachedRigidbody(); rigidbody && &rigidbody->GetGameObject() != &object) {
        for (Behaviour* b : rigidbody->GetGameObject().GetComponents<Behaviour>()) targets.push_back(b);
    }
    WeakRef<Collider> otherRef(&other);
    for (Behaviour* behaviour : targets) {
        if (!otherRef.GetLive()) return;
        if (!behaviour->IsActiveAndEnabled()) continue;
        switch (kind) {
        case Enter: SafeCall(*behaviour, "OnTriggerEnter", [&] { behaviour->OnTriggerEnter(other); }); break;
        case Stay: SafeCall(*behaviour, "OnTriggerStay", [&] { behaviour->OnTriggerStay(other); }); break;
        default: SafeCall(*behaviour, "OnTriggerExit", [&] { behaviour->OnTriggerExit(other); }); break;
        }
    }
}

// --- queries ---

bool PhysicsWorld::RaycastNearest(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                                  QueryTriggerInteraction triggers) {
    SyncTransforms();
    RayCollector collector(*this, ray, maxDistance, layerMask, ResolveTriggers(triggers));
    world_->rayTest(ToBt(ray.Origin), ToBt(ray.Origin + ray.Direction * maxDistance), collector);
    if (!collector.hasHit()) return false;
    hit = collector.Nearest;
    return true;
}

int PhysicsWorld::Raycast(const Ray& ray, float maxDistance, QueryResults<RaycastHit>& results, std::uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    SyncTransforms();
    RayCollector collector(*this, ray, maxDistance, layerMask, ResolveTriggers(triggers));
    collector.Results = &results;
    world_->rayTest(ToBt(ray.Origin), ToBt(ray.Origin + ray.Direction * maxDistance), collector);
    return results.Count();
}

std::vector<Collider*> PhysicsWorld::SphereOverlapsAt(const glm::vec3& origin, float radius, btSphereShape& sphere,
                                                    std::uint32_t layerMask, bool hitTriggers) {
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(ToBt(origin, glm::quat(1, 0, 0, 0)));
    SetOwner(query, OwnerKind::Query, nullptr);
    OverlapCollector overlaps(*this, query, layerMask, hitTriggers);
    overlaps.QueryKind = ColliderShapeKind::Sphere;
    overlaps.QueryA = origin;
    overlaps.QueryRadius = radius;
    world_->contactTest(&query, overlaps);
    return std::move(overlaps.Found);
}

int PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                             QueryResults<RaycastHit>& results, std::uint32_t layerMask,
                             QueryTriggerInteraction triggers) {
    SyncTransforms();
    const bool hitTriggers = ResolveTriggers(triggers);
    btSphereShape sphere(std::max(radius, 1e-4f));
    const std::vector<Collider*> overlapping = SphereOverlapsAt(origin, radius, sphere, layerMask, hitTriggers);
    SweepCollector sweep(*this, direction, maxDistance, layerMask, hitTriggers);
    for (Collider* collider : overlapping) {
        RaycastHit hit;
        hit.Collider = collider;
        hit.Point = origin;
        hit.Normal = -direction;
        hit.Distance = 0.0f;
        results.Add(hit);
        sweep.Skip.push_back(collider);
    }
    if (maxDistance > 0.0f && !results.IsFull()) {
        sweep.Results = &results;
        world_->convexSweepTest(&sphere, ToBt(origin, glm::quat(1, 0, 0, 0)),
                                ToBt(origin + direction * maxDistance, glm::quat(1, 0, 0, 0)), sweep);
    }
    return results.Count();
}

bool PhysicsWorld::SphereCastNearest(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                     float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                                     QueryTriggerInteraction triggers) {
    SyncTransforms();
    if (maxDistance <= 0.0f) return false;
    const bool hitTriggers = ResolveTriggers(triggers);
    btSphereShape sphere(std::max(radius, 1e-4f));
    SweepCollector sweep(*this, direction, maxDistance, layerMask, hitTriggers);
    sweep.Skip = SphereOverlapsAt(origin, radius, sphere, layerMask, hitTriggers);
    world_->convexSweepTest(&sphere, ToBt(origin, glm::quat(1, 0, 0, 0)),
                            ToBt(origin + direction * maxDistance, glm::quat(1, 0, 0, 0)), sweep);
    if (!sweep.HasNearest) return false;
    hit = sweep.Nearest;
    return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, QueryResults<Collider*>& results,
                                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    SyncTransforms();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(ToBt(center, glm::quat(1, 0, 0, 0)));
    SetOwner(query, OwnerKind::Query, nullptr);
    OverlapCollector collector(*this, query, layerMask, ResolveTriggers(triggers));
    collector.QueryKind = ColliderShapeKind::Sphere;
    collector.QueryA = center;
    collector.QueryRadius = radius;
    collector.Results = &results;
    world_->contactTest(&query, collector);
    return results.Count();
}

int PhysicsWorld::OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                 QueryResults<Collider*>& results, std::uint32_t layerMask,
                                 QueryTriggerInteraction triggers) {
    SyncTransforms();
    const glm::vec3 axis = point1 - point0;
    const float length = glm::length(axis);
    btCapsuleShape capsule(std::max(radius, 1e-4f), length);
    btCollisionObject query;
    query.setCollisionShape(&capsule);
    const btQuaternion rotation =
        length > 1e-6f ? RotationFromYTo(axis / length) : btQuaternion::getIdentity();
    query.setWorldTransform(btTransform(rotation, ToBt((point0 + point1) * 0.5f)));
    SetOwner(query, OwnerKind::Query, nullptr);
    OverlapCollector collector(*this, query, layerMask, ResolveTriggers(triggers));
    collector.QueryKind = ColliderShapeKind::Capsule;
    collector.QueryA = point0;
    collector.QueryB = point1;
    collector.QueryRadius = radius;
    collector.Results = &results;
    world_->contactTest(&query, collector);
    return results.Count();
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                             QueryResults<Collider*>& results, std::uint32_t layerMask,
                             QueryTriggerInteraction triggers) {
    SyncTransforms();
    const glm::vec3 half = glm::max(halfExtents, glm::vec3(1e-4f));
    btBoxShape box(ToBt(half));
    FixBoxMargin(box, half);
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(ToBt(center, orientation));
    SetOwner(query, OwnerKind::Query, nullptr);
    OverlapCollector collector(*this, query, layerMask, ResolveTriggers(triggers));
    collector.Results = &results;
    world_->contactTest(&query, collector);
    return results.Count();
}

CharacterMoveResult PhysicsWorld::MoveCharacter(CharacterController& controller, const glm::vec3& displacement) {
    SyncTransforms();
    CharacterMotion motion(*this, controller);
    return motion.Move(displacement);
}

} // namespace Engine::Bullet
