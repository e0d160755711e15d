#pragma once
#ifndef GARDEN_BACKEND_BULLET
#error "Engine/Backends/Bullet is for the app and the tests that link garden_backend_bullet"
#endif
#include <btBulletCollisionCommon.h>

#include "Engine/Backends/Bullet/BulletMath.h"
#include "Engine/Backends/Bullet/PhysicsWorld.h"

// What the world's parts share about Bullet objects: who owns one and where a shape sits.
namespace Engine::Bullet {

inline void SetOwner(btCollisionObject& object, OwnerKind kind, void* owner) {
    object.setUserIndex(static_cast<int>(kind));
    object.setUserPointer(owner);
}

inline OwnerKind KindOf(const btCollisionObject* object) { return static_cast<OwnerKind>(object->getUserIndex()); }

inline btTransform PoseOf(const ColliderPose& pose, const btVector3& offset) {
    btTransform t = ToBt(pose.Position, pose.Rotation);
    t.setOrigin(t.getOrigin() + t.getBasis() * offset);
    return t;
}

} // namespace Engine::Bullet
