#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Physics/Ray.h"
#include "Engine/Physics/TriggerContact.h"

namespace Engine {

class CollisionFilter;
class Collider;
class Rigidbody;

// Where a query writes its results: a caller-owned span (which stops filling once full)
// or a vector that grows. One entry per collider.
template <class T>
class QueryResults {
public:
    explicit QueryResults(std::span<T> buffer) : fixed_(buffer) {}
    explicit QueryResults(std::vector<T>& growable) : growable_(&growable) { growable.clear(); }

    int Count() const { return growable_ ? static_cast<int>(growable_->size()) : count_; }
    T& At(int index) { return growable_ ? (*growable_)[static_cast<std::size_t>(index)] : fixed_[static_cast<std::size_t>(index)]; }
    bool IsFull() const { return !growable_ && count_ >= static_cast<int>(fixed_.size()); }
    // False when the buffer is full and the entry was dropped.
    bool Add(const T& value) {
        if (growable_) {
            growable_->push_back(value);
            return true;
        }
        if (IsFull()) return false;
        fixed_[static_cast<std::size_t>(count_++)] = value;
        return true;
    }

private:
    std::span<T> fixed_;
    std::vector<T>* growable_ = nullptr;
    int count_ = 0;
};

struct CharacterMoveResult {
    glm::vec3 Position{0.0f}; // the controller object's new position
    CollisionFlags Flags = CollisionFlags::None;
};

// The physics world of one host, as the engine's components and the Physics facade see
// it. Implementations keep colliders in sync with their transforms before every query
// and step. Queries return how many results they wrote; a count equal to the buffer
// size means the buffer filled up and later results were dropped.
class IPhysicsServer {
public:
    virtual ~IPhysicsServer() = default;

    // --- components ---
    virtual void Register(Collider& collider) = 0;
    virtual void Unregister(Collider& collider) = 0;
    // Shape, size or trigger flag changed.
    virtual void Refresh(Collider& collider) = 0;
    // Enabled, disabled, switched kinematic or changed its mass, gravity or damping.
    virtual void RigidbodyChanged(Rigidbody& body) = 0;
    virtual CharacterMoveResult MoveCharacter(CharacterController& controller, const glm::vec3& displacement) = 0;

    // --- simulation ---
    // Advances bodies by deltaSeconds (nothing moves at 0) and appends the trigger contacts
    // that began, went on and ended, in that order; Physics delivers them to behaviours.
    virtual void Step(float deltaSeconds, std::vector<TriggerContact>& contacts) = 0;
    virtual void SyncTransforms() = 0;
    virtual glm::vec3 Gravity() const = 0;
    virtual void SetGravity(const glm::vec3& gravity) = 0;
    virtual bool QueriesHitTriggers() const = 0;
    virtual void SetQueriesHitTriggers(bool hit) = 0;
    virtual CollisionFilter& Filter() = 0;

    // --- queries (direction need not be normalised; maxDistance is finite here) ---
    virtual bool RaycastNearest(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                                QueryTriggerInteraction triggers) = 0;
    virtual int Raycast(const Ray& ray, float maxDistance, QueryResults<RaycastHit>& results, std::uint32_t layerMask,
                        QueryTriggerInteraction triggers) = 0;
    // Colliders the sphere already overlaps at the origin come back with distance 0, the
    // origin as point and the opposite of the direction as normal.
    virtual int SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                           QueryResults<RaycastHit>& results, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers) = 0;
    // The nearest hit of the sweep, not counting colliders overlapped at the start.
    virtual bool SphereCastNearest(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                                   RaycastHit& hit, std::uint32_t layerMask, QueryTriggerInteraction triggers) = 0;
    virtual int OverlapSphere(const glm::vec3& center, float radius, QueryResults<Collider*>& results,
                              std::uint32_t layerMask, QueryTriggerInteraction triggers) = 0;
    virtual int OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                               QueryResults<Collider*>& results, std::uint32_t layerMask,
                               QueryTriggerInteraction triggers) = 0;
    virtual int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                           QueryResults<Collider*>& results, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers) = 0;
};

} // namespace Engine
