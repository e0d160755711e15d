/*
 * Moves an upright character capsule through the Bullet world by sweeps. Move pushes the capsule
 * out of overlaps, then tries up, sideways and down, and tries again without the step lift when
 * the lifted try ends badly. Sweeps, rays and overlap tests share one filter, Blocks, through the
 * three callback types. Positions in here are capsule centres; Move turns the end back into a
 * transform position and returns it, leaving the transform itself alone.
 */
#include "Engine/Backends/Bullet/CharacterMotion.h"

#include <algorithm>
#include <cmath>

#include "Engine/Backends/Bullet/BulletMath.h"
#include "Engine/Backends/Bullet/PhysicsWorld.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine::Bullet {

namespace {
constexpr int MaxSlides = 4;
constexpr int MaxDepenetration = 4;
// How far past a landing's contact point, and how far above and below it, the ground is
// felt for (a ray starting nearer a box than its margin misses it).
constexpr float EdgeProbe = 0.02f;
constexpr float EdgeDepth = 0.1f;
const glm::vec3 Up(0.0f, 1.0f, 0.0f);

btTransform At(const glm::vec3& position) { return btTransform(btQuaternion::getIdentity(), ToBt(position)); }
} // namespace

// Nearest blocking hit of the capsule's sweep, ignoring surfaces it moves away from.
struct MotionSweepCallback final : btCollisionWorld::ConvexResultCallback {
    MotionSweepCallback(const CharacterMotion& motion, const glm::vec3& direction)
        : Motion(motion), Direction(direction) {}

    // Replaces Bullet's group and mask test, so Blocks alone decides what can stop the sweep.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Motion.Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? result.m_hitNormalLocal
                                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        glm::vec3 normal = ToGlm(n);
        const float len = glm::length(normal);
        // Returning the fraction held so far leaves the search as it was, which is how a hit is
        // skipped.
        if (len < 1e-6f) return m_closestHitFraction;
        normal /= len;
        if (glm::dot(normal, Direction) > 0.0f) normal = -normal;
        // A surface nearly parallel to the motion is no obstacle. Without this the floor underfoot
        // could stop a level move.
        if (glm::dot(normal, Direction) > -1e-4f) return m_closestHitFraction;
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        Normal = normal;
        // Bullet's sweeps give the hit point in world space.
        Point = ToGlm(result.m_hitPointLocal);
        return result.m_hitFraction;
    }

    const CharacterMotion& Motion;
    glm::vec3 Direction;
    glm::vec3 Normal{0.0f};
    glm::vec3 Point{0.0f};
};

// Nearest blocking hit of a ray.
struct MotionRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    MotionRayCallback(const CharacterMotion& motion, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), Motion(motion) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Motion.Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    const CharacterMotion& Motion;
};

// The deepest penetration of the capsule, as a push that resolves it.
struct MotionContactCallback final : btCollisionWorld::ContactResultCallback {
    MotionContactCallback(const CharacterMotion& motion, const btCollisionObject& query) : Motion(motion), Query(query) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &Query && Motion.Blocks(object);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -static_cast<float>(point.getDistance());
        if (depth <= Deepest) return 0;
        glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
        // The normal points from the second object to the first, so it has to be turned when the
        // capsule is the second.
        if (w0->getCollisionObject() != &Query) normal = -normal;
        Deepest = depth;
        Push = normal;
        return 0;
    }

    const CharacterMotion& Motion;
    const btCollisionObject& Query;
    // Starting above zero makes shallower touches count as none; Depenetrate stops on the same
    // value.
    float Deepest = 1e-4f;
    glm::vec3 Push{0.0f};
};

// Bullet takes the height between the capsule's two sphere centres, hence HalfHeight twice without
// the radius. The slack on the cosine lets a slope of exactly the limit pass: 45 degrees gives
// 0.7071 - 0.0001 = 0.7070.
CharacterMotion::CharacterMotion(PhysicsWorld& world, CharacterController& controller)
    : world_(world),
      controller_(controller),
      shape_(std::max(controller.WorldShape().Radius, 1e-4f), controller.WorldShape().HalfHeight * 2.0f),
      skin_(controller.SkinWidth()),
      stepOffset_(controller.StepOffset()),
      minWalkableY_(std::cos(glm::radians(controller.SlopeLimit())) - 1e-4f) {
    if (const ColliderRecord* record = world.RecordOf(controller)) self_ = record->Object.get();
}

// Triggers, the controller's own object and anything below its transform do not block. A rigidbody
// is judged by its first member, and one without members is passed through.
bool CharacterMotion::Blocks(const btCollisionObject* object) const {
    if (object == self_) return false;
    const Transform& own = controller_.GetTransform();
    switch (static_cast<OwnerKind>(object->getUserIndex())) {
    case OwnerKind::Collider: {
        const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
        if (record->Trigger || record->OwnerTransform->IsChildOf(own)) return false;
        return world_.ShouldCollide(controller_, *record->Owner);
    }
    case OwnerKind::Body: {
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        if (body->Members.empty() || body->OwnerTransform->IsChildOf(own)) return false;
        return world_.ShouldCollide(controller_, *body->Members.front()->Owner);
    }
    default: return false;
    }
}

bool CharacterMotion::Walkable(const glm::vec3& normal) const { return normal.y >= minWalkableY_; }

bool CharacterMotion::OnStepEdge(const Contact& ground, const glm::vec3& from, const glm::vec3& sideways) const {
    // The round foot landing on a step's edge gets a steep normal from the edge itself; the
    // surface just past the edge, straight down, is what it will stand on. Only an edge the
    // step offset reaches counts, or the lift would carry the body over higher ones.
    const float length = glm::length(sideways);
    if (!ground.Hit || length < 1e-6f) return false;
    const float feet = from.y - static_cast<float>(shape_.getHalfHeight() + shape_.getRadius());
    // With an offset of 0.3 and a skin of 0.02, an edge 0.31 above the feet still counts and one
    // at 0.35 does not.
    if (ground.Point.y - feet > stepOffset_ + skin_) return false;
    const glm::vec3 ahead = ground.Point + sideways / length * EdgeProbe;
    const btVector3 top = ToBt(ahead + Up * EdgeDepth), bottom = ToBt(ahead - Up * EdgeDepth);
    MotionRayCallback ray(*this, top, bottom);
    world_.World().rayTest(top, bottom, ray);
    return ray.hasHit() && Walkable(glm::normalize(ToGlm(ray.m_hitNormalWorld)));
}

// Sweeps the capsule along delta and stops a skin short of the first blocker. A move too short to
// have a direction returns the start, with contact cleared.
glm::vec3 CharacterMotion::MoveStraight(const glm::vec3& from, const glm::vec3& delta, Contact& contact) const {
    contact = {};
    const float distance = glm::length(delta);
    if (distance < 1e-7f) return from;
    const glm::vec3 direction = delta / distance;
    // Sweep a skin further so a surface just past the end still counts as touched.
    const float probe = distance + skin_;
    MotionSweepCallback sweep(*this, direction);
    world_.World().convexSweepTest(&shape_, At(from), At(from + direction * probe), sweep);
    if (!sweep.hasHit()) return from + delta;
    contact.Hit = true;
    contact.Normal = sweep.Normal;
    contact.Point = sweep.Point;
    // The fraction is of the longer probe. For a distance of 1 and a skin of 0.1, a hit at 0.5
    // lies 0.55 along, so the capsule travels 0.45. A blocker already within the skin gives 0, not
    // a step back.
    const float travel = std::clamp(static_cast<float>(sweep.m_closestHitFraction) * probe - skin_, 0.0f, distance);
    return from + direction * travel;
}

// Each pass goes as far as it can, then turns what is left along the surface it met: (1, 0, 1)
// against a wall with normal (-1, 0, 0) goes on as (0, 0, 1).
glm::vec3 CharacterMotion::Slide(glm::vec3 position, const glm::vec3& delta, CollisionFlags& flags) const {
    glm::vec3 remaining = delta;
    for (int i = 0; i < MaxSlides && glm::dot(remaining, remaining) > 1e-12f; ++i) {
        Contact contact;
        const glm::vec3 next = MoveStraight(position, remaining, contact);
        remaining -= next - position;
        position = next;
        if (!contact.Hit) break;
        glm::vec3 normal = contact.Normal;
        if (!Walkable(normal)) {
            // Too steep to climb: treat it as an upright wall.
            flags |= CollisionFlags::Sides;
            // Left tilted, the normal would turn sideways motion into a climb.
            normal.y = 0.0f;
            const float len = glm::length(normal);
            // A face pointing straight down, such as a flat ceiling, leaves no sideways normal to
            // slide along.
            if (len < 1e-4f) break;
            normal /= len;
        }
        remaining -= normal * glm::dot(remaining, normal);
        // Ends the slide in a corner once the leftover no longer heads the way asked, or the
        // capsule could jitter between the walls.
        if (glm::dot(remaining, delta) <= 0.0f) break;
    }
    return position;
}

// Pushes out of the deepest overlap, then looks again, since one push may lead into another
// blocker. The query object is not added to the world.
glm::vec3 CharacterMotion::Depenetrate(glm::vec3 position) const {
    btCollisionObject query;
    query.setCollisionShape(const_cast<btCapsuleShape*>(&shape_));
    query.setUserIndex(static_cast<int>(OwnerKind::Query));
    for (int i = 0; i < MaxDepenetration; ++i) {
        query.setWorldTransform(At(position));
        MotionContactCallback contacts(*this, query);
        world_.World().contactTest(&query, contacts);
        if (contacts.Deepest <= 1e-4f || glm::dot(contacts.Push, contacts.Push) < 1e-12f) break;
        // Half a skin extra leaves a gap: a depth of 0.05 with a skin of 0.02 moves the capsule by
        // 0.06.
        position += glm::normalize(contacts.Push) * (contacts.Deepest + skin_ * 0.5f);
    }
    return position;
}

CharacterMoveResult CharacterMotion::Move(const glm::vec3& displacement) {
    const glm::vec3 start = controller_.WorldPose().Position;
    // The capsule's centre may lie away from the transform's position; the same offset comes off
    // the end again.
    const glm::vec3 offset = start - controller_.GetTransform().Position();
    const glm::vec3 origin = Depenetrate(start);
    const glm::vec3 sideways(displacement.x, 0.0f, displacement.z);
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);

    const auto attempt = [&](float stepUp, CollisionFlags& flags, Contact& ground) {
        Contact ceiling;
        const glm::vec3 raised = MoveStraight(origin, Up * (stepUp + rise), ceiling);
        if (ceiling.Hit && rise > 0.0f) flags |= CollisionFlags::Above;
        // The way down undoes the lift but not the rise asked for: a lift of 0.3 and a rise of 0.2
        // that go up the full 0.5 come down by 0.3.
        const float lifted = std::min(raised.y - origin.y, stepUp);
        const glm::vec3 moved = Slide(raised, sideways, flags);
        return MoveStraight(moved, -Up * (lifted + fall), ground);
    };

    const bool movesSideways = glm::dot(sideways, sideways) > 1e-12f;
    CollisionFlags flags = CollisionFlags::None;
    Contact ground;
    glm::vec3 end = attempt(movesSideways ? stepOffset_ : 0.0f, flags, ground);
    if (movesSideways && stepOffset_ > 0.0f && ground.Hit && !Walkable(ground.Normal) && !OnStepEdge(ground, origin, sideways)) {
        // The lift carried us onto something we may not stand on: move without it.
        flags = CollisionFlags::None;
        // MoveStraight clears ground by itself, while flags are only added to and so had to be
        // reset above.
        end = attempt(0.0f, flags, ground);
    } else if (movesSideways && stepOffset_ > 0.0f && HasFlag(flags, CollisionFlags::Sides)) {
        // A low ceiling may stop the lifted body where the body on its feet still fits, as
        // a lintel over a threshold does: then the move without the lift wins.
        CollisionFlags lowFlags = CollisionFlags::None;
        Contact lowGround;
        const glm::vec3 low = attempt(0.0f, lowFlags, lowGround);
        const auto across = [&](const glm::vec3& to) { return glm::length(glm::vec2(to.x - origin.x, to.z - origin.z)); };
        if (across(low) > across(end) + 1e-4f) {
            end = low;
            flags = lowFlags;
            ground = lowGround;
        }
    }
    // Looser than Walkable: a 60 degree slope, with a normal y of 0.5, sets the flag too. The
    // contact comes from the downward sweep, so with neither lift nor fall the flag stays unset.
    if (ground.Hit && ground.Normal.y > 1e-3f) flags |= CollisionFlags::Below;
    return {end - offset, flags};
}

} // namespace Engine::Bullet
