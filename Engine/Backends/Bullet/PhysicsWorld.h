#pragma once
#ifndef GARDEN_BACKEND_BULLET
#error "Engine/Backends/Bullet is for the app and the tests that link garden_backend_bullet"
#endif
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "Engine/Backends/Bullet/ShapeBuilder.h"
#include "Engine/Physics/CollisionFilter.h"
#include "Engine/Physics/IPhysicsServer.h"
#include "Engine/Scene/Object.h"

class btSphereShape;

namespace Engine {
class Host;
class Transform;
} // namespace Engine

namespace Engine::Bullet {

struct BodyRecord;

// A collider in the Bullet world: its own collision object, or a child of a dynamic body.
struct ColliderRecord {
    Collider* Owner = nullptr;
    Transform* OwnerTransform = nullptr;
    ColliderShape Shape;
    // Where the shape was last put (for the exact primitive tests).
    ColliderPose Pose;
    BuiltShape Built;
    std::unique_ptr<btCollisionObject> Object;
    BodyRecord* Body = nullptr;
    int ChildIndex = -1;
    std::uint64_t Version = 0;
    Rigidbody* Attached = nullptr;
    bool Controller = false;
    bool Trigger = false;
    // Trigger contacts are looked for from colliders that move by body or controller.
    bool Mover = false;
    bool Dirty = true;
};

// A dynamic rigid body: one Bullet body whose compound shape holds its object's colliders.
struct BodyRecord {
    Rigidbody* Owner = nullptr;
    Transform* OwnerTransform = nullptr;
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<btSphereShape> Placeholder;
    std::unique_ptr<btRigidBody> Body;
    std::vector<ColliderRecord*> Members;
    std::uint64_t Version = 0;
    bool Dirty = true;
};

// What a Bullet collision object stands for (stored in its user pointer and index).
enum class OwnerKind { Collider = 1, Body = 2, Query = 3 };

class PhysicsWorld final : public IPhysicsServer {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void Register(Collider& collider) override;
    void Unregister(Collider& collider) override;
    void Refresh(Collider& collider) override;
    void RigidbodyChanged(Rigidbody& body) override;
    CharacterMoveResult MoveCharacter(CharacterController& controller, const glm::vec3& displacement) override;

    void Step(float deltaSeconds, std::vector<TriggerContact>& contacts) override;
    void SyncTransforms() override;
    glm::vec3 Gravity() const override { return gravity_; }
    void SetGravity(const glm::vec3& gravity) override;
    bool QueriesHitTriggers() const override { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) override { queriesHitTriggers_ = hit; }
    CollisionFilter& Filter() override { return filter_; }

    bool RaycastNearest(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                        QueryTriggerInteraction triggers) override;
    int Raycast(const Ray& ray, float maxDistance, QueryResults<RaycastHit>& results, std::uint32_t layerMask,
                QueryTriggerInteraction triggers) override;
    int SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                   QueryResults<RaycastHit>& results, std::uint32_t layerMask,
                   QueryTriggerInteraction triggers) override;
    bool SphereCastNearest(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, std::uint32_t layerMask, QueryTriggerInteraction triggers) override;
    int OverlapSphere(const glm::vec3& center, float radius, QueryResults<Collider*>& results, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) override;
    int OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius, QueryResults<Collider*>& results,
                       std::uint32_t layerMask, QueryTriggerInteraction triggers) override;
    int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                   QueryResults<Collider*>& results, std::uint32_t layerMask,
                   QueryTriggerInteraction triggers) override;

    // --- used by the query and motion helpers ---
    btCollisionWorld& World() { return *world_; }
    // The collider a Bullet object (and compound child) stands for; null for none.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    ColliderRecord* RecordOf(const Collider& collider) const;
    // Whether any collider behind the object is on the mask and passes the trigger mode.
    bool PassesQuery(const btCollisionObject* object, std::uint32_t layerMask, bool hitTriggers) const;
    bool ResolveTriggers(QueryTriggerInteraction triggers) const {
        return triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers_
                                                               : triggers == QueryTriggerInteraction::Collide;
    }
    bool ShouldCollide(const Collider& a, const Collider& b) const;
    // Rigid body a collider moves with (cached), or null.
    Rigidbody* AttachedOf(const Collider& collider) const;

private:
    // Colliders a sphere at origin already overlaps, into found; sphere casts report or skip them.
    void SphereOverlapsAt(const glm::vec3& origin, float radius, btSphereShape& sphere, std::uint32_t layerMask,
                          bool hitTriggers, std::vector<Collider*>& found);
    struct TriggerPair {
        WeakRef<Collider> A;
        WeakRef<Collider> B;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct KeyedPair {
        PairKey Key;
        TriggerPair Pair;
        std::size_t Found = 0; // order of finding, so the first find of a pair is kept
    };
    // Sorted by key once collected; a vector, so a step reuses its storage instead of
    // allocating a node per touching pair.
    using PairMap = std::vector<KeyedPair>;

    void ApplyStructureChanges();
    void Place(ColliderRecord& record);
    void RemoveObject(ColliderRecord& record);
    void AddObject(ColliderRecord& record);
    void UpdatePose(ColliderRecord& record);
    void DetachFromBody(ColliderRecord& record);
    BodyRecord* EnsureBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody* rigidbody);
    void RebuildBody(BodyRecord& body);
    void ApplyBodyInputs(float deltaSeconds);
    void WriteBackBodies();
    void UpdateTriggers(std::vector<TriggerContact>& contacts);
    void CollectTriggerPairs(btCollisionObject& object, ColliderRecord* self, BodyRecord* selfBody, PairMap& pairs);

    friend struct TriggerContactCallback;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> overlapFilter_;

    ShapeBuilder shapes_;
    CollisionFilter filter_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;

    std::unordered_map<const Collider*, std::unique_ptr<ColliderRecord>> records_;
    // Entries of colliders switched off, kept for the next to switch on.
    static constexpr std::size_t MaximumSpareRecords = 256;
    std::vector<std::unordered_map<const Collider*, std::unique_ptr<ColliderRecord>>::node_type> spareRecords_;
    std::vector<ColliderRecord*> order_;
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyRecord>> bodies_;
    std::vector<WeakRef<Rigidbody>> changedBodies_;
    std::vector<WeakRef<Rigidbody>> applyingBodies_;
    bool structureDirty_ = false;
    std::uint64_t syncedVersion_ = 0;
    PairMap triggerPairs_;
    // The sphere casts' overlaps, kept between casts.
    std::vector<Collider*> sphereOverlaps_;
    PairMap scratchPairs_;
};

} // namespace Engine::Bullet
