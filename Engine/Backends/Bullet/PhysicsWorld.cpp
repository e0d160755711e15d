/*
 * Keeps a Bullet dynamics world in line with the engine's colliders and rigidbodies. A collider's
 * record becomes either a collision object of its own or a child of its rigidbody's compound
 * shape, and Place makes that choice. Most changes just set dirty flags; SyncTransforms applies
 * them, along with moved transforms, before a step or a character move. Step then feeds in
 * velocities, impulses and forces, advances Bullet in substeps, writes poses back to the
 * transforms and updates the triggers. Bullet holds raw pointers to these objects and shapes, so
 * they must leave its world before they are freed.
 */
#include "Engine/Backends/Bullet/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "Engine/Backends/Bullet/BulletMath.h"
#include "Engine/Backends/Bullet/CharacterMotion.h"
#include "Engine/Backends/Bullet/WorldObjects.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Transform.h"

// The world's records and their Bullet objects, and the step. Queries and the trigger
// pass have their own files.
namespace Engine::Bullet {

namespace {

// The longest substep wanted. Step goes past it only when MaxSubSteps would be exceeded.
constexpr float FixedTimeStep = 1.0f / 60.0f;
constexpr int MaxSubSteps = 20;
constexpr float PlaceholderRadius = 0.05f;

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
        // The first member speaks for the whole body. A body without members has no rules to ask
        // about, and ObjectsCollide then answers no.
        return body->Members.empty() ? nullptr : body->Members.front()->Owner;
    }
    default: return nullptr;
    }
}

bool ObjectsCollide(const PhysicsWorld& world, const btCollisionObject* a, const btCollisionObject* b) {
    // Triggers and bodies on the placeholder sphere carry the no-response flag, so they drop out
    // here before any collider is looked up.
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    const Collider* ca = RuleColliderOf(a);
    const Collider* cb = RuleColliderOf(b);
    if (!ca || !cb) return false;
    return world.ShouldCollide(*ca, *cb);
}

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet's own test goes first, and the engine's rules can only narrow its answer.
    return btCollisionDispatcher::needsCollision(a, b) && ObjectsCollide(world_, a, b);
}

// Once installed, this takes the place of Bullet's group and mask test. Static and kinematic
// objects are both OwnerKind::Collider, so pairs among them are never stored.
bool DynamicPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (KindOf(a) != OwnerKind::Body && KindOf(b) != OwnerKind::Body) return false;
    return ObjectsCollide(world_, a, b);
}

} // namespace

// --- world ---

PhysicsWorld::PhysicsWorld() {
    // Contacts and collision algorithms come from pools that are filled in (every page
    // touched) when made: Bullet's 4096 of each hold 4 MB. Past a pool's end Bullet takes
    // from the heap, so one that runs out costs an allocation, not a contact.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    // The world is still being built here. The dispatcher and the overlap filter just keep the
    // reference and use it when Bullet first asks about a pair.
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

// Takes the collision objects and rigid bodies out of Bullet's world before the records that own
// them are cleared, as the world would otherwise keep pointers to freed memory.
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

// Makes just the record; the Bullet object or body membership comes when a later structure pass
// places it. Registering the same collider twice changes nothing.
void PhysicsWorld::Register(Collider& collider) {
    if (records_.count(&collider)) return;
    ColliderRecord* record = nullptr;
    if (!spareRecords_.empty()) {
        // A record and map entry left by a collider switched off: pooled shots switching
        // on and off allocate nothing.
        auto node = std::move(spareRecords_.back());
        spareRecords_.pop_back();
        // The key of a map entry can be changed while the entry is outside the map, so the old
        // entry serves the new collider.
        node.key() = &collider;
        record = node.mapped().get();
        records_.insert(std::move(node));
    } else {
        auto made = std::make_unique<ColliderRecord>();
        record = made.get();
        records_.emplace(&collider, std::move(made));
    }
    record->Owner = &collider;
    record->OwnerTransform = &collider.GetTransform();
    // The record sits behind a unique_ptr, so this raw pointer stays good while map entries move.
    // The list also gives the passes a fixed order, that of registration.
    order_.push_back(record);
    structureDirty_ = true;
}

// The steps run from the outside in: out of Bullet's world, out of the rigidbody's members, out of
// order_, and then the record is wiped. Wiping it sooner would lose the pointers that the first
// steps need.
void PhysicsWorld::Unregister(Collider& collider) {
    const auto it = records_.find(&collider);
    if (it == records_.end()) return;
    ColliderRecord& record = *it->second;
    RemoveObject(record);
    DetachFromBody(record);
    order_.erase(std::remove(order_.begin(), order_.end(), &record), order_.end());
    auto node = records_.extract(it);
    *node.mapped() = ColliderRecord{};
    // With the spare list full, the entry and its record are freed at the end of this scope.
    if (spareRecords_.size() < MaximumSpareRecords) spareRecords_.push_back(std::move(node));
}

// Marks the record for placing at the next sync, so several changes to one collider in between
// cost one rebuild.
void PhysicsWorld::Refresh(Collider& collider) {
    if (ColliderRecord* record = RecordOf(collider)) {
        record->Dirty = true;
        structureDirty_ = true;
    }
}

// A rigidbody that is no longer simulated loses its Bullet body at once; the rest waits for the
// next structure pass. Attached is cleared now so that ShouldCollide does not go on comparing a
// link that may be out of date. Place looks it up again.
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

// Colliders attached to the same rigidbody do not collide with each other, even when they are
// separate Bullet objects. The null check matters: two unattached colliders both give null and
// would otherwise count as one body.
bool PhysicsWorld::ShouldCollide(const Collider& a, const Collider& b) const {
    const Rigidbody* ra = AttachedOf(a);
    if (ra && ra == AttachedOf(b)) return false;
    return filter_.ShouldCollide(a, b);
}

// Finds the engine collider behind a Bullet hit. For a compound, childIndex picks the member.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    switch (KindOf(object)) {
    case OwnerKind::Collider: return static_cast<const ColliderRecord*>(object->getUserPointer())->Owner;
    case OwnerKind::Body: {
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        for (const ColliderRecord* member : body->Members) {
            if (member->ChildIndex == childIndex) return member->Owner;
        }
        // An index that matches no member falls back to the first one with a shape. A body resting
        // on its placeholder has none and gives null.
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
        // The rigidbody's layer holds for its members too, since Place takes in only colliders on
        // the same game object.
        return LayerMask::Contains(layerMask, body->Owner->GetGameObject().Layer());
    }
    default: return false;
    }
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // Bullet's world call passes over sleeping bodies and those that opt out of world gravity.
    // This loop reaches the sleepers as well and wakes them, so a body at rest reacts to the new
    // direction.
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
    // Cleared before the work because RemoveBody and DetachFromBody set it again; the next sync
    // then makes another pass.
    structureDirty_ = false;
    // Swapped, not moved out: both lists keep their storage from step to step.
    applyingBodies_.clear();
    applyingBodies_.swap(changedBodies_);
    for (const auto& ref : applyingBodies_) {
        // The rigidbody may have gone since it was queued.
        Rigidbody* rigidbody = ref.GetLive();
        if (!rigidbody) continue;
        // A kinematic rigidbody gets no Bullet body. Its colliders become kinematic collision
        // objects that follow their transforms.
        if (rigidbody->IsSimulated() && !rigidbody->IsKinematic()) {
            EnsureBody(*rigidbody)->Dirty = true;
        } else {
            RemoveBody(rigidbody);
        }
        const Transform& root = rigidbody->GetTransform();
        for (ColliderRecord* record : order_) {
            // Colliders further down the hierarchy may now belong to a different rigidbody, so
            // they are placed anew as well.
            if (record->OwnerTransform->IsChildOf(root)) record->Dirty = true;
        }
    }
    applyingBodies_.clear();
    for (ColliderRecord* record : order_) {
        if (record->Dirty) Place(*record);
    }
    for (auto& [key, body] : bodies_) {
        if (body->Dirty || !body->Body) RebuildBody(*body);
    }
}

// Decides where a collider lives in Bullet. It joins the compound of a dynamic rigidbody on the
// same game object unless it is a trigger, a controller or terrain; otherwise it gets an object of
// its own. A collider on a child object therefore follows as a separate kinematic object, with
// Attached set so that it does not hit its own body.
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

    // The object points at the shape in Built, so it has to go before Built is replaced.
    RemoveObject(record);
    if (record.Body && record.Body != body) DetachFromBody(record);
    if (body) {
        if (record.Body != body) {
            body->Members.push_back(&record);
            record.Body = body;
        }
        // The shape is built later, in RebuildBody, together with those of the other members.
        body->Dirty = true;
        return;
    }
    record.Built = shapes_.Build(record.Shape, false, collider.Name());
    // A collider that yields no shape keeps its record but is absent from the Bullet world.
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
        // A Bullet object starts out flagged static, so that bit is dropped before the kinematic
        // one is set.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    if (record.Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Keeps Bullet from putting an object to sleep that code may move at any time.
    if (record.Mover) object->setActivationState(DISABLE_DEACTIVATION);
    // The owner must be set before the object is added: adding it can make Bullet ask the overlap
    // filter about new pairs, and the filter reads the owner.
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
    // Automatic box updates are off for objects at rest, so without this queries would go on
    // finding the collider at its old place.
    world_->updateSingleAabb(record.Object.get());
}

// Takes a collider out of its rigidbody's compound. The remaining members have no Bullet body
// until RebuildBody runs, which the dirty flags ask for.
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

// Gives the record for a rigidbody, making it on first use. A new record has no Bullet body yet;
// RebuildBody adds that.
BodyRecord* PhysicsWorld::EnsureBody(Rigidbody& rigidbody) {
    auto& slot = bodies_[&rigidbody];
    if (!slot) {
        slot = std::make_unique<BodyRecord>();
        slot->Owner = &rigidbody;
        slot->OwnerTransform = &rigidbody.GetTransform();
    }
    return slot.get();
}

// Drops the Bullet body and leaves its members without a home, marked dirty so that the next
// structure pass places them again. The members are released before the erase, which frees the
// list they are in.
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

// Makes the Bullet body afresh from its members' current shapes, since mass, inertia and child
// positions all depend on them. The rigid body is freed before the compound it points at.
void PhysicsWorld::RebuildBody(BodyRecord& body) {
    body.Dirty = false;
    if (body.Body) world_->removeRigidBody(body.Body.get());
    body.Body.reset();
    body.Compound.reset();

    Rigidbody& rigidbody = *body.Owner;
    const Transform& t = *body.OwnerTransform;
    const btTransform bodyPose = ToBt(t.Position(), t.Rotation());
    // Child shapes are stored relative to the body: with an unrotated body at (0, 5, 0), a member
    // at (0, 6, 0) is added at (0, 1, 0).
    const btTransform toLocal = bodyPose.inverse();
    body.Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.Members.size()));
    for (ColliderRecord* member : body.Members) {
        member->Shape = member->Owner->WorldShape();
        member->Version = member->OwnerTransform->WorldVersion();
        member->Built = shapes_.Build(member->Shape, true, member->Owner->Name());
        // Members without a shape stay at -1, so the other indices match the compound's children,
        // which ColliderOf depends on.
        member->ChildIndex = -1;
        if (!member->Built.Shape) continue;
        body.Compound->addChildShape(toLocal * PoseOf(member->Owner->WorldPose(), member->Built.Offset),
                                     member->Built.Shape.get());
        member->ChildIndex = body.Compound->getNumChildShapes() - 1;
    }
    btCollisionShape* shape = body.Compound.get();
    const bool empty = body.Compound->getNumChildShapes() == 0;
    if (empty) {
        // A body without shapes still needs one to have inertia and to fall. The no-response flag
        // set below keeps this sphere from touching anything.
        if (!body.Placeholder) body.Placeholder = std::make_unique<btSphereShape>(PlaceholderRadius);
        shape = body.Placeholder.get();
    }
    const btScalar mass = rigidbody.Mass();
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bodyPose;
    // Bullet scales velocity by (1 - d) to the power of the elapsed seconds, so d = 1 - exp(-c)
    // gives a decay of exp(-c) per second. A damping of 1 becomes 0.632 and leaves about 37% of
    // the speed after a second, whatever the substep size.
    info.m_linearDamping = std::clamp(1.0f - std::exp(-rigidbody.LinearDamping()), 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(1.0f - std::exp(-rigidbody.AngularDamping()), 0.0f, 1.0f);
    info.m_linearSleepingThreshold = 0.05f;
    info.m_angularSleepingThreshold = 0.05f;
    body.Body = std::make_unique<btRigidBody>(info);
    SetOwner(*body.Body, OwnerKind::Body, &body);
    if (empty) body.Body->setCollisionFlags(body.Body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Adding a body hands it the world's gravity unless this flag is set, so the flag comes before
    // the add and the body's own gravity after it.
    if (!rigidbody.UseGravity()) body.Body->setFlags(body.Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world_->addRigidBody(body.Body.get());
    body.Body->setGravity(rigidbody.UseGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
    RigidbodyState& state = rigidbody.BackendState();
    // The velocities come from the engine's state, so a rebuild in mid-flight does not stop the
    // body.
    body.Body->setLinearVelocity(ToBt(state.LinearVelocity));
    body.Body->setAngularVelocity(ToBt(state.AngularVelocity));
    state.VelocityDirty = false;
    state.Sleeping = false;
    // Remembers the pose just used, so the next sync does not take it for a move.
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
        // A moved transform may also have been scaled, which changes the world shape. Then the
        // object is built again rather than just shifted.
        if (!(record->Owner->WorldShape() == record->Shape)) {
            Place(*record);
            continue;
        }
        UpdatePose(*record);
    }
    for (auto& [key, body] : bodies_) {
        if (!body->Body) continue;
        const std::uint64_t version = body->OwnerTransform->WorldVersion();
        // WriteBackBodies stores the version of its own writes, so a difference here means that
        // something else moved the body.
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
        // Bullet keeps a second pose for interpolation, and both must agree after a jump. The body
        // is woken because it may now hang in the air or overlap something.
        body->Body->setInterpolationWorldTransform(pose);
        body->Body->activate(true);
        world_->updateSingleAabb(body->Body.get());
    }
    syncedVersion_ = Transform::LatestWorldVersion();
}

// Passes on what game code asked of each rigidbody since the last step. A body without a Bullet
// body is skipped with its requests left in place.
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
        // Comes after the sleep request, so when both were made the body ends up awake, though
        // with its velocity zeroed.
        if (state.WakeRequested) {
            state.WakeRequested = false;
            b.activate(true);
            state.Sleeping = false;
        }
        // With no time to simulate, impulses stay in the state for the next real step, while
        // velocities and sleep changes have already been applied.
        if (deltaSeconds <= 0.0f) continue;
        if (state.Impulse != glm::vec3(0.0f)) b.applyCentralImpulse(ToBt(state.Impulse));
        if (state.AngularImpulse != glm::vec3(0.0f)) b.applyTorqueImpulse(ToBt(state.AngularImpulse));
        state.Impulse = glm::vec3(0.0f);
        state.AngularImpulse = glm::vec3(0.0f);
    }
}

// Runs one engine step in a fixed order: sync, inputs, substeps, write-back, triggers. A step of
// zero length stops after the inputs.
void PhysicsWorld::Step(float deltaSeconds, std::vector<TriggerContact>& contacts) {
    SyncTransforms();
    // NaN, infinite and negative times count as zero, since they would spoil the substep count
    // below.
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0.0f) deltaSeconds = 0.0f;
    ApplyBodyInputs(deltaSeconds);
    if (deltaSeconds <= 0.0f) return;
    // Splits the time evenly: 0.02 s is 1.2 fixed steps and becomes two of 0.01 s. The small
    // subtraction keeps a rounding error just above a whole number from adding a step. Beyond 20
    // steps they grow longer, so 1 s runs as 20 of 0.05 s.
    const int steps = std::clamp(static_cast<int>(std::ceil(deltaSeconds / FixedTimeStep - 1e-4f)), 1, MaxSubSteps);
    const float step = deltaSeconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        for (auto& [key, body] : bodies_) {
        Rigidbody* rigidbody = body->Owner;
            if (!body->Body) continue;
            const RigidbodyState& state = rigidbody->BackendState();
            // Bullet clears its forces at the end of a simulation call, so a lasting force has to
            // be given again for each substep.
            if (state.Force != glm::vec3(0.0f)) body->Body->applyCentralForce(ToBt(state.Force));
            if (state.Torque != glm::vec3(0.0f)) body->Body->applyTorque(ToBt(state.Torque));
        }
        // A limit of 0 makes Bullet advance by exactly this step, with no remainder carried over
        // to the next call.
        world_->stepSimulation(step, 0);
    }
    for (auto& [key, body] : bodies_) {
        Rigidbody* rigidbody = body->Owner;
        // A force holds for one Step call and is dropped afterwards, also on rigidbodies that have
        // no Bullet body.
        rigidbody->BackendState().Force = glm::vec3(0.0f);
        rigidbody->BackendState().Torque = glm::vec3(0.0f);
    }
    WriteBackBodies();
    UpdateTriggers(contacts);
}

// Copies the result of the simulation into the rigidbody state and the transforms. Sleeping bodies
// report zero velocity and leave their transforms untouched, so they cause no further sync work.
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
        // Without this the next sync would see the body's own motion as an outside move, push the
        // pose back into Bullet and keep waking the body.
        body->Version = body->OwnerTransform->WorldVersion();
    }
}

CharacterMoveResult PhysicsWorld::MoveCharacter(CharacterController& controller, const glm::vec3& displacement) {
    // The sweeps read Bullet's poses, so colliders moved since the last step must be brought up to
    // date first. The motion object is made anew for each call and so picks up the controller's
    // current settings.
    SyncTransforms();
    CharacterMotion motion(*this, controller);
    return motion.Move(displacement);
}

} // namespace Engine::Bullet
