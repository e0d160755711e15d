#pragma once
#ifndef GARDEN_BACKEND_BULLET
#error "Engine/Backends/Bullet is for the app and the tests that link garden_backend_bullet"
#endif
#include <memory>
#include <string>
#include <unordered_map>

#include <btBulletCollisionCommon.h>

#include "Engine/Physics/Collider.h"

namespace Engine {
class CollisionMesh;
}

namespace Engine::Bullet {

// A built Bullet shape and whatever it points into.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> Shape;
    std::shared_ptr<const void> KeepAlive;
    // Where the Bullet shape's origin sits relative to the collider's pose (terrains are
    // centred on their box).
    btVector3 Offset{0, 0, 0};
};

// Makes Bullet shapes from collider shapes. Triangle meshes are shared: one bounding-volume
// tree per CollisionMesh, scaled per collider.
class ShapeBuilder {
public:
    // forBody: the shape moves with a dynamic body, so meshes become convex hulls.
    // Returns an empty shape (and logs why) when the collider cannot take part.
    BuiltShape Build(const ColliderShape& shape, bool forBody, const std::string& owner);

private:
    struct MeshTree;
    std::shared_ptr<MeshTree> TreeFor(const std::shared_ptr<const CollisionMesh>& mesh);

    std::unordered_map<const CollisionMesh*, std::weak_ptr<MeshTree>> trees_;
};

} // namespace Engine::Bullet
