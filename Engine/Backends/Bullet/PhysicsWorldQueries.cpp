/*
 * Answers ray, sphere-sweep and overlap queries against the Bullet world and turns raw results
 * into colliders and hits. A public query syncs transforms, then hands a stack-built collector to
 * rayTest, convexSweepTest or contactTest. Bullet asks needsCollision about each broadphase
 * candidate; for rays and for sphere or capsule overlaps, that call may already settle a
 * standalone collider and return false, so Bullet skips it. Colliders inside a body's compound,
 * and sweep hits, arrive through addSingleResult instead. Sphere casts share sphereOverlaps_ as
 * scratch storage, so two casts on one world must not run at the same time.
 */
#include "Engine/Backends/Bullet/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "Engine/Backends/Bullet/BulletMath.h"
#include "Engine/Backends/Bullet/WorldObjects.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PrimitiveQueries.h"
#include "Engine/Scene/GameObject.h"

// Rays, sweeps and overlaps. Boxes, spheres and capsules are tested exactly here; Bullet
// answers for the other shapes.
namespace Engine::Bullet {

namespace {

// Linear search that returns the index of the first match, or -1. The add helpers below use it to
// keep one entry per collider.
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
    // Replacing in place takes no new slot, so a nearer hit gets in even when the results are
    // full. With 5.0 stored, a hit at 3.0 replaces it and one at 7.0 is dropped; both return true
    // because the collider is already listed.
    if (existing >= 0) {
        if (hit.Distance < results.At(existing).Distance) results.At(existing) = hit;
        return true;
    }
    return results.Add(hit);
}

// Bullet can report several contact points for one collider, so repeats are dropped here.
void AddCollider(QueryResults<Collider*>& results, Collider* collider) {
    if (FindEntry(results, [&](Collider* c) { return c == collider; }) >= 0) return;
    results.Add(collider);
}

// --- query callbacks ---

struct RayCollector final : btCollisionWorld::RayResultCallback {
    RayCollector(const PhysicsWorld& world, const Ray& ray, float length, std::uint32_t mask, bool triggers)
        : World(world), From(ray.Origin), Direction(ray.Direction), Length(length), Mask(mask), Triggers(triggers) {
        // The default ray test against round shapes is a few millimetres off.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Does more than filter: a primitive is tested on the spot and its hit reported from here.
    // Returning false afterwards, on a hit or a miss, keeps Bullet from testing the same object
    // again with its own ray test. The const_cast is needed because Bullet declares this callback
    // const.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!World.PassesQuery(object, Mask, Triggers)) return false;
        // A body's user pointer is not a ColliderRecord, so this check must come before the cast
        // below. Bodies go on to Bullet, which walks the children of the compound.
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
        // Starts at the full Length, since Bullet initialises the fraction to 1. In nearest mode
        // Report lowers it: with Length 100 and a hit at 25, later primitives are tested up to 25.
        // When collecting hits it stays at the full length.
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
            // The capsule runs along its local Y axis, and HalfHeight reaches from the centre to a
            // cap centre, without the radius. An unrotated capsule at the origin with HalfHeight
            // 0.5 gives the segment (0, -0.5, 0) to (0, 0.5, 0).
            const glm::vec3 axis = pose.Rotation * glm::vec3(0, shape.HalfHeight, 0);
            hit = PrimitiveQueries::RayCapsule(From, Direction, limit, pose.Position - axis, pose.Position + axis,
                                               shape.Radius, distance, normal);
            break;
        }
        default: return false;
        }
        // The return value says whether the shape was handled here, so a miss has to be told
        // through the distance. Zero still counts as a hit for the caller.
        if (!hit) distance = -1.0f;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        // For a compound, Bullet puts the child index in m_triangleIndex. For a standalone mesh
        // the same field is a real triangle number, which must not be taken for a child, hence -1.
        const int child = (KindOf(object) == OwnerKind::Body && result.m_localShapeInfo)
                              ? result.m_localShapeInfo->m_triangleIndex
                              : -1;
        Collider* collider = World.ColliderOf(object, child);
        // A hit with no collider behind it is ignored; handing back the unchanged fraction lets
        // the search go on as if it had not happened.
        if (!collider) return m_closestHitFraction;
        const btVector3 n =
            normalInWorldSpace ? result.m_hitNormalLocal : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        Report(object, collider, static_cast<float>(result.m_hitFraction) * Length, glm::normalize(ToGlm(n)));
        return m_closestHitFraction;
    }

    // Both paths end here: exact hits from needsCollision and Bullet's hits from addSingleResult.
    // Setting m_collisionObject matters because Bullet's hasHit(), which RaycastNearest relies on,
    // tests that pointer. Nearest mode stores the hit without comparing distances, so it depends
    // on the tests being cut off at m_closestHitFraction.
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
    // Null selects nearest-only mode, where the hit goes to Nearest. Otherwise hits are gathered
    // here; the caller owns the list.
    QueryResults<RaycastHit>* Results = nullptr;
    RaycastHit Nearest;
};

// Collects sphere sweep hits. Unlike the ray collector it has no exact tests, so needsCollision is
// a pure filter and Bullet finds the hits for primitives too.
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
        // Checked per collider rather than per object in needsCollision, because a body can hold
        // several: one child may be skipped while its siblings can still be hit.
        if (Skip && std::find(Skip->begin(), Skip->end(), collider) != Skip->end()) return m_closestHitFraction;
        RaycastHit hit;
        hit.Collider = collider;
        hit.Distance = static_cast<float>(result.m_hitFraction) * Length;
        // Used without a transform: despite the field's name, Bullet gives the sweep's hit point
        // in world space.
        hit.Point = ToGlm(result.m_hitPointLocal);
        btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                         : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        glm::vec3 normal = ToGlm(n);
        // Normalizing a zero-length normal would divide by zero and spread NaN into the hit, so a
        // near-zero one is left as it is.
        if (glm::dot(normal, normal) > 1e-12f) normal = glm::normalize(normal);
        // Face the sweep, whichever way the backend reports it.
        if (glm::dot(normal, Direction) > 0.0f) normal = -normal;
        hit.Normal = normal;
        if (!Results) {
            // Lowering the fraction makes Bullet drop anything farther, so the last hit stored is
            // the nearest. The collecting branch below returns the fraction unchanged, which keeps
            // farther colliders coming.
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
    // Colliders the sweep already started in; not owned.
    const std::vector<Collider*>* Skip = nullptr;
    RaycastHit Nearest;
    bool HasNearest = false;
};

// Gathers the distinct colliders touching a temporary query object. The creator sets QueryKind and
// the matching points and radius to turn on the exact tests, and must set Results or Found before
// running contactTest.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const PhysicsWorld& world, const btCollisionObject& query, std::uint32_t mask, bool triggers)
        : World(world), Query(query), Mask(mask), Triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The query object stands for no collider, so it is turned away before PassesQuery looks
        // for one behind it.
        if (object == &Query || !World.PassesQuery(object, Mask, Triggers)) return false;
        if (KindOf(object) != OwnerKind::Collider) return true;
        const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
        const int exact = Overlaps(*record);
        // Three outcomes: -1 passes the object to Bullet, 1 records the collider here, and 0 drops
        // it. The last two return false, so Bullet makes no contacts for a pair already decided.
        if (exact < 0) return true;
        if (exact > 0) const_cast<OverlapCollector*>(this)->Add(record->Owner);
        return false;
    }

    // 1 overlap, 0 apart, -1 no exact test for this pair (Bullet decides).
    int Overlaps(const ColliderRecord& record) const {
        // Box is the default kind, so a collector whose kind was not set, as in OverlapBox, leaves
        // every pair to Bullet.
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
            // Comparing squares avoids a square root, and touching counts as overlap. Radii 0.5
            // and 1.0 give a reach of 1.5, so squared distances up to 2.25 overlap.
            return glm::dot(d, d) <= reach * reach ? 1 : 0;
        }
        case ColliderShapeKind::Capsule: {
            const glm::vec3 axis = pose.Rotation * glm::vec3(0, shape.HalfHeight, 0);
            const float reach = r + shape.Radius;
            // A sphere query is passed as a segment of zero length, QueryA to QueryA, because
            // QueryB is not set for spheres.
            const float d2 = PrimitiveQueries::SegmentSegmentDistance2(QueryA, sphereQuery ? QueryA : QueryB,
                                                                      pose.Position - axis, pose.Position + axis);
            return d2 <= reach * reach ? 1 : 0;
        }
        case ColliderShapeKind::Box: {
            // Capsule against box has no exact test here, so Bullet decides that pair.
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
        // The query may be on either side of the contact, so the other object and its index are
        // picked by comparing against Query. The index names a compound child just for bodies;
        // standalone colliders use -1.
        const bool firstIsQuery = w0->getCollisionObject() == &Query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = firstIsQuery ? index1 : index0;
        Collider* collider = World.ColliderOf(other, KindOf(other) == OwnerKind::Body ? index : -1);
        if (collider) Add(collider);
        return 0;
    }

    // Results wins when both targets are set. With neither set, the second branch would
    // dereference a null Found. Both branches drop repeats, which SphereCast relies on.
    void Add(Collider* collider) {
        if (Results) {
            AddCollider(*Results, collider);
        } else if (std::find(Found->begin(), Found->end(), collider) == Found->end()) {
            Found->push_back(collider);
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
    // Without Results, the colliders found go here; not owned.
    std::vector<Collider*>* Found = nullptr;
};

// Turns Bullet's Y-aligned capsule to a direction, which must have unit length. Near +Y or -Y the
// cross product almost vanishes and cannot be normalized, so those cases return no rotation or a
// half turn about X. For (1, 0, 0) the dot is 0 and the axis is (0, 0, -1), giving a quarter turn
// that carries Y onto X.
btQuaternion RotationFromYTo(const glm::vec3& direction) {
    const glm::vec3 up(0, 1, 0);
    const float d = glm::dot(up, direction);
    if (d > 0.99999f) return btQuaternion::getIdentity();
    if (d < -0.99999f) return btQuaternion(btVector3(1, 0, 0), SIMD_PI);
    const glm::vec3 axis = glm::normalize(glm::cross(up, direction));
    return btQuaternion(ToBt(axis), std::acos(std::clamp(d, -1.0f, 1.0f)));
}

// Bullet's box margin lies inside the box, so a thin box with the usual 0.04 would be left with a
// negative core. Half the smallest extent caps it: a smallest half extent of 0.01 gives 0.005,
// while 0.08 or more gives 0.04.
void FixBoxMargin(btBoxShape& box, const glm::vec3& half) {
    const float smallest = std::min(half.x, std::min(half.y, half.z));
    box.setMargin(std::min(0.04f, std::max(smallest, 1e-4f) * 0.5f));
}

} // namespace

// --- queries ---

bool PhysicsWorld::RaycastNearest(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                                  QueryTriggerInteraction triggers) {
    // Must come before the test: the exact tests read the poses kept in the collider records, not
    // the transforms themselves.
    SyncTransforms();
    RayCollector collector(*this, ray, maxDistance, layerMask, ResolveTriggers(triggers));
    world_->rayTest(ToBt(ray.Origin), ToBt(ray.Origin + ray.Direction * maxDistance), collector);
    // On a miss the caller's hit is left untouched.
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
    // The list is not cleared or sorted here, so the count covers all that it holds, and callers
    // should not expect hits in order of distance.
    return results.Count();
}

// Fills found with the distinct colliders touching the sphere at its start. It does not sync
// transforms, so the caller must do that first. The query object is a local that is not added to
// the world.
void PhysicsWorld::SphereOverlapsAt(const glm::vec3& origin, float radius, btSphereShape& sphere, std::uint32_t layerMask,
                                    bool hitTriggers, std::vector<Collider*>& found) {
    found.clear();
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(ToBt(origin, glm::quat(1, 0, 0, 0)));
    SetOwner(query, OwnerKind::Query, nullptr);
    OverlapCollector overlaps(*this, query, layerMask, hitTriggers);
    overlaps.QueryKind = ColliderShapeKind::Sphere;
    overlaps.QueryA = origin;
    overlaps.QueryRadius = radius;
    overlaps.Found = &found;
    world_->contactTest(&query, overlaps);
}

int PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                             QueryResults<RaycastHit>& results, std::uint32_t layerMask,
                             QueryTriggerInteraction triggers) {
    SyncTransforms();
    const bool hitTriggers = ResolveTriggers(triggers);
    // A tiny minimum keeps the Bullet shape from having zero size. The exact overlap tests still
    // get the radius as passed.
    btSphereShape sphere(std::max(radius, 1e-4f));
    SphereOverlapsAt(origin, radius, sphere, layerMask, hitTriggers, sphereOverlaps_);
    SweepCollector sweep(*this, direction, maxDistance, layerMask, hitTriggers);
    // Starting overlaps come first, at distance 0. They have no real contact point or surface
    // normal, so the origin and the reversed direction stand in. Plain Add is enough because
    // sphereOverlaps_ holds no repeats.
    for (Collider* collider : sphereOverlaps_) {
        RaycastHit hit;
        hit.Collider = collider;
        hit.Point = origin;
        hit.Normal = -direction;
        hit.Distance = 0.0f;
        results.Add(hit);
    }
    sweep.Skip = &sphereOverlaps_;
    // A zero-length cast still reports the starting overlaps, but has nothing to sweep. A full
    // list has no room for another collider, so the sweep is saved.
    if (maxDistance > 0.0f && !results.IsFull()) {
        sweep.Results = &results;
        world_->convexSweepTest(&sphere, ToBt(origin, glm::quat(1, 0, 0, 0)),
                                ToBt(origin + direction * maxDistance, glm::quat(1, 0, 0, 0)), sweep);
    }
    return results.Count();
}

// Unlike SphereCast, ignores colliders the sphere already touches at the start. Starting inside A
// with B at distance 3, this returns B at 3, while SphereCast lists A at 0 and B at 3. For the
// same reason a zero-length cast finds nothing, and hit is written just on success.
bool PhysicsWorld::SphereCastNearest(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                     float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                                     QueryTriggerInteraction triggers) {
    SyncTransforms();
    if (maxDistance <= 0.0f) return false;
    const bool hitTriggers = ResolveTriggers(triggers);
    btSphereShape sphere(std::max(radius, 1e-4f));
    SweepCollector sweep(*this, direction, maxDistance, layerMask, hitTriggers);
    SphereOverlapsAt(origin, radius, sphere, layerMask, hitTriggers, sphereOverlaps_);
    sweep.Skip = &sphereOverlaps_;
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
    // The exact tests use the radius as given, while Bullet's shape has the minimum above: for
    // radius 0, they use 0 and Bullet uses 0.0001.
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
    // Bullet's capsule height is the distance between cap centres, which is what point0 and point1
    // are. Points (0, 0, 0) and (0, 2, 0) with radius 0.5 give height 2, centre (0, 1, 0) and a
    // full extent of 3.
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
    // Flat or negative extents are raised to a small positive size so that Bullet gets a box with
    // volume. The margin is then fitted to these raised values.
    const glm::vec3 half = glm::max(halfExtents, glm::vec3(1e-4f));
    btBoxShape box(ToBt(half));
    FixBoxMargin(box, half);
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(ToBt(center, orientation));
    SetOwner(query, OwnerKind::Query, nullptr);
    OverlapCollector collector(*this, query, layerMask, ResolveTriggers(triggers));
    // QueryKind keeps its Box default, so Bullet decides all pairs here, including those against
    // spheres and capsules.
    collector.Results = &results;
    world_->contactTest(&query, collector);
    return results.Count();
}

} // namespace Engine::Bullet
