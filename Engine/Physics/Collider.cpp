/*
 * Ties a collider's enabled state to its registration with the host's physics server, and supplies
 * geometry helpers for the collider shapes. A non-null server_ marks the collider as registered:
 * OnEnable sets it, while OnDisable and the destructor clear it before unregistering, so repeated
 * calls do nothing. Changes made while unregistered send no refresh.
 */
#include "Engine/Physics/Collider.h"

#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Physics/CollisionFilter.h"
#include "Engine/Physics/IPhysicsServer.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

Collider::Collider() = default;

Collider::~Collider() {
    // The derived part is already destroyed here, so Unregister must not call WorldShape,
    // ClosestPoint or other overrides on this collider.
    if (server_) {
        IPhysicsServer* server = server_;
        server_ = nullptr;
        server->Unregister(*this);
    }
    // Ignored pairs survive disabling and are dropped only here. The host is looked up again
    // because server_ is null for a collider that was disabled first.
    if (Host::HasCurrent()) {
        if (auto* server = Host::Current().Find<IPhysicsServer>()) server->Filter().Forget(InstanceId());
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    NotifyChanged();
}

// The layer overrides need no refresh, because CollisionFilter reads them afresh for each pair it
// judges.
void Collider::SetExcludeLayers(std::uint32_t mask) { excludeLayers_ = mask; }
void Collider::SetIncludeLayers(std::uint32_t mask) { includeLayers_ = mask; }
void Collider::SetLayerOverridePriority(int priority) { layerOverridePriority_ = priority; }

Rigidbody* Collider::AttachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

Bounds Collider::GetBounds() const { return ComputeBounds(); }

ColliderPose Collider::WorldPose() const {
    const Transform& t = GetTransform();
    return {t.Position(), t.Rotation()};
}

void Collider::OnEnable() {
    if (server_ || !Host::HasCurrent()) return;
    IPhysicsServer& server = Physics::ServerOf(Host::Current());
    server_ = &server;
    server.Register(*this);
}

void Collider::OnDisable() {
    if (!server_) return;
    IPhysicsServer* server = server_;
    server_ = nullptr;
    server->Unregister(*this);
}

void Collider::NotifyChanged() {
    if (server_) server_->Refresh(*this);
}

Transform* RaycastHit::GetTransform() const { return Collider ? &Collider->GetTransform() : nullptr; }
Rigidbody* RaycastHit::GetRigidbody() const { return Collider ? Collider->AttachedRigidbody() : nullptr; }

namespace PhysicsMath {

glm::vec3 AbsScale(const Transform& transform) { return glm::abs(transform.LossyScale()); }

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A capsule with no straight part has both ends at one point; dividing by its zero length
    // would give NaN.
    if (len2 <= 1e-12f) return a;
    // Clamping keeps the result on the segment: for a = (0,0,0), b = (0,2,0) and p = (1,3,0), 6 /
    // 4 = 1.5 becomes 1, which yields b.
    const float t = glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

Bounds TransformBounds(const glm::vec3& localMin, const glm::vec3& localMax, const glm::vec3& position,
                       const glm::quat& rotation, const glm::vec3& scale) {
    const glm::vec3 center = (localMin + localMax) * 0.5f * scale;
    // A mirrored (negative) scale would otherwise produce negative half sizes.
    const glm::vec3 half = glm::abs((localMax - localMin) * 0.5f * scale);
    const glm::mat3 r = glm::mat3_cast(rotation);
    glm::vec3 extents{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        // glm matrices are indexed column first, so r[i][axis] is how far local axis i reaches
        // along a world axis. Summing absolute reaches encloses the rotated box: half sizes of 1
        // turned 45 degrees about Z give 0.707 + 0.707 = 1.414 in X and Y.
        extents[axis] = std::abs(r[0][axis]) * half.x + std::abs(r[1][axis]) * half.y + std::abs(r[2][axis]) * half.z;
    }
    Bounds b;
    b.Center = position + rotation * center;
    b.Extents = extents;
    return b;
}

} // namespace PhysicsMath

} // namespace Engine
