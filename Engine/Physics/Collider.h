#pragma once
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Core/Maths.h"
#include "Engine/Physics/Bounds.h"
#include "Engine/Scene/Component.h"

namespace Engine {

class CollisionMesh;
class IPhysicsServer;
class Rigidbody;
class TerrainData;

enum class ColliderShapeKind { Box, Sphere, Capsule, Mesh, Terrain };

// A collider's shape in world units (the object's scale applied), placed by a
// ColliderPose. Backends rebuild their shape only when this changes.
struct ColliderShape {
    ColliderShapeKind Kind = ColliderShapeKind::Box;
    glm::vec3 HalfExtents{0.0f};  // box
    float Radius = 0.0f;          // sphere, capsule
    float HalfHeight = 0.0f;      // capsule: half the segment between the cap centres, along the pose's Y
    std::shared_ptr<const CollisionMesh> Mesh;
    glm::vec3 MeshScale{1.0f};
    bool Convex = false;
    std::shared_ptr<const TerrainData> Terrain;

    bool operator==(const ColliderShape& other) const = default;
};

// Where a shape sits: its origin and rotation in world space. For a terrain the origin
// is the field's corner and the rotation is ignored.
struct ColliderPose {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Base of every collider. An enabled collider on an active object is in its host's
// physics world: queries see it, triggers report it. Bounds and ClosestPoint are
// computed from the transform, so they work on inactive objects too.
//
// Contacts between two colliders (bodies, the character controller, triggers) need the
// layer collision matrix to allow the pair, the pair not ignored (Physics::IgnoreCollision)
// and the per-collider layer overrides to agree: the collider with the higher
// LayerOverridePriority decides first through its IncludeLayers / ExcludeLayers; on equal
// priority an exclusion by either wins over an inclusion. Queries use only their own mask.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    std::uint32_t ExcludeLayers() const { return excludeLayers_; }
    void SetExcludeLayers(std::uint32_t mask);
    std::uint32_t IncludeLayers() const { return includeLayers_; }
    void SetIncludeLayers(std::uint32_t mask);
    int LayerOverridePriority() const { return layerOverridePriority_; }
    void SetLayerOverridePriority(int priority);

    // The rigid body that moves this collider: on its object or the nearest parent.
    Rigidbody* AttachedRigidbody() const;

    // World-space box around the shape.
    Bounds GetBounds() const;
    // The point of the collider nearest to a world point; the point itself when inside.
    virtual glm::vec3 ClosestPoint(const glm::vec3& point) const = 0;

    virtual ColliderShape WorldShape() const = 0;
    virtual ColliderPose WorldPose() const;

    void OnEnable() override;
    void OnDisable() override;

    // --- backend bookkeeping ---
    IPhysicsServer* Server() const { return server_; }
    void DetachFromServer() { server_ = nullptr; }

protected:
    virtual Bounds ComputeBounds() const = 0;
    // Tells the physics world the shape or its flags changed.
    void NotifyChanged();

private:
    IPhysicsServer* server_ = nullptr;
    bool isTrigger_ = false;
    std::uint32_t excludeLayers_ = 0;
    std::uint32_t includeLayers_ = 0;
    int layerOverridePriority_ = 0;
};

namespace PhysicsMath {
// Absolute lossy scale of a transform, used to size shapes.
glm::vec3 AbsScale(const Transform& transform);
// Closest point on the segment a-b to p.
glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);
// World box of a local box under a pose and scale.
Bounds TransformBounds(const glm::vec3& localMin, const glm::vec3& localMax, const glm::vec3& position,
                       const glm::quat& rotation, const glm::vec3& scale);
} // namespace PhysicsMath

} // namespace Engine
