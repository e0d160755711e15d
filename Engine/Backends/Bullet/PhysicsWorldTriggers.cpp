/*
 * Finds the collider pairs that touch with at least one trigger and reports how that set changed
 * since the previous call. UpdateTriggers runs Bullet contact tests, whose callback filters the
 * hits and appends pairs, repeats included, to a scratch list. Sorting and removing repeats makes
 * that list searchable against the one kept from the previous call, which yields Enter, Stay and
 * Exit. The lists then swap, so this call's pairs become the next call's past.
 */
#include "Engine/Backends/Bullet/PhysicsWorld.h"

#include <algorithm>

#include "Engine/Backends/Bullet/WorldObjects.h"
#include "Engine/Physics/Collider.h"

// The trigger pass: which pairs touch after a step, compared with the step before.
namespace Engine::Bullet {

namespace {

// The smaller id goes first, so (7, 3) and (3, 7) both give {3, 7} and a pair has one key
// whichever side found it.
std::pair<std::uint64_t, std::uint64_t> PairKeyOf(const Collider& a, const Collider& b) {
    const auto x = a.InstanceId(), y = b.InstanceId();
    return x < y ? std::pair{x, y} : std::pair{y, x};
}

} // namespace

struct TriggerContactCallback final : btCollisionWorld::ContactResultCallback {
    TriggerContactCallback(PhysicsWorld& world, btCollisionObject& self, ColliderRecord* selfRecord,
                           BodyRecord* selfBody, PhysicsWorld::PairMap& pairs)
        : World(world), Self(self), SelfRecord(selfRecord), SelfBody(selfBody), Pairs(pairs) {}

    // This replaces Bullet's own group and mask test; the layer rule is applied later, through
    // ShouldCollide. A body under test has no SelfRecord, so it skips other bodies and meets only
    // colliders that are triggers.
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

    // Bullet calls this per contact point, with the two objects in either order, so one pair can
    // be appended many times. UpdateTriggers removes the repeats.
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool firstIsSelf = w0->getCollisionObject() == &Self;
        const btCollisionObject* other = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
        const int selfIndex = firstIsSelf ? index0 : index1;
        const int otherIndex = firstIsSelf ? index1 : index0;
        Collider* a = SelfRecord ? SelfRecord->Owner : World.ColliderOf(&Self, selfIndex);
        // The index tells apart the colliders of one body; an object that is not a body gets -1
        // instead.
        Collider* b = World.ColliderOf(other, KindOf(other) == OwnerKind::Body ? otherIndex : -1);
        if (!a || !b || a == b) return 0;
        if (!a->IsTrigger() && !b->IsTrigger()) return 0;
        const Rigidbody* ra = World.AttachedOf(*a);
        // Colliders on the same rigidbody do not trigger each other. The null check matters: two
        // colliders without a rigidbody would otherwise compare equal and be dropped.
        if (ra && ra == World.AttachedOf(*b)) return 0;
        if (!World.ShouldCollide(*a, *b)) return 0;
        // The list's size before the push serves as the pair's order of discovery, which later
        // breaks ties in the sort.
        Pairs.push_back(
            {PairKeyOf(*a, *b), PhysicsWorld::TriggerPair{WeakRef<Collider>(a), WeakRef<Collider>(b)}, Pairs.size()});
        return 0;
    }

    PhysicsWorld& World;
    btCollisionObject& Self;
    ColliderRecord* SelfRecord;
    BodyRecord* SelfBody;
    PhysicsWorld::PairMap& Pairs;
};

void PhysicsWorld::CollectTriggerPairs(btCollisionObject& object, ColliderRecord* self, BodyRecord* selfBody,
                                       PairMap& pairs) {
    TriggerContactCallback callback(*this, object, self, selfBody, pairs);
    world_->contactTest(&object, callback);
}

// Appends to contacts without clearing it. With P and Q touching before and Q and R now, it adds
// Enter R, Stay Q, Exit P.
void PhysicsWorld::UpdateTriggers(std::vector<TriggerContact>& contacts) {
    SyncTransforms();
    scratchPairs_.clear();
    for (ColliderRecord* record : order_) {
        if (record->Object && record->Mover) CollectTriggerPairs(*record->Object, record, nullptr, scratchPairs_);
    }
    for (auto& [key, body] : bodies_) {
        if (body->Body && !body->Members.empty()) CollectTriggerPairs(*body->Body, nullptr, body.get(), scratchPairs_);
    }
    // A pair found from both sides (or through several shapes) counts once, as first found.
    // std::sort, not stable_sort: that one takes a heap buffer every step.
    std::sort(scratchPairs_.begin(), scratchPairs_.end(), [](const KeyedPair& x, const KeyedPair& y) {
        // Entries of one key found as 5 and 2 sort to 2, 5, and unique then keeps 2.
        return x.Key != y.Key ? x.Key < y.Key : x.Found < y.Found;
    });
    const auto byKey = [](const KeyedPair& x, const KeyedPair& y) { return x.Key < y.Key; };
    scratchPairs_.erase(std::unique(scratchPairs_.begin(), scratchPairs_.end(),
                                    [](const KeyedPair& x, const KeyedPair& y) { return x.Key == y.Key; }),
                        scratchPairs_.end());
    // Binary search needs both lists sorted by key. triggerPairs_ is, because it was the sorted
    // scratch list of the call before.
    const auto touches = [&](const PairMap& pairs, const PairKey& key) {
        return std::binary_search(pairs.begin(), pairs.end(), KeyedPair{key, {}}, byKey);
    };
    // Every contact that began, then every one that went on, then every one that ended.
    for (const KeyedPair& entry : scratchPairs_) {
        if (!touches(triggerPairs_, entry.Key)) contacts.push_back({TriggerPhase::Enter, entry.Pair.A, entry.Pair.B});
    }
    for (const KeyedPair& entry : scratchPairs_) {
        if (touches(triggerPairs_, entry.Key)) contacts.push_back({TriggerPhase::Stay, entry.Pair.A, entry.Pair.B});
    }
    for (const KeyedPair& entry : triggerPairs_) {
        if (!touches(scratchPairs_, entry.Key)) contacts.push_back({TriggerPhase::Exit, entry.Pair.A, entry.Pair.B});
    }
    // Swapping rather than copying also keeps both buffers' capacity for later steps.
    triggerPairs_.swap(scratchPairs_);
}

} // namespace Engine::Bullet
