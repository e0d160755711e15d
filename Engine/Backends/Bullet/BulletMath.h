/*
 * Converts vectors, rotations and poses between glm and Bullet. The casts to float cover builds
 * where Bullet's scalar is a double.
 */
#pragma once
#ifndef GARDEN_BACKEND_BULLET
#error "Engine/Backends/Bullet is for the app and the tests that link garden_backend_bullet"
#endif
#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine::Bullet {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// glm's quaternion constructor takes w first and Bullet's takes it last, so the component order
// differs between the two directions.
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                     static_cast<float>(q.z()));
}
inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

} // namespace Engine::Bullet
