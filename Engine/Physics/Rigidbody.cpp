/*
 * Holds a body's settings and motion requests and tells the physics server about changes. Mass,
 * damping and the two flags are announced at once through RigidbodyChanged while the body is
 * simulated; velocities, forces and wake or sleep requests are just collected in state_.
 * simulated_ records whether the body should be in the world: OnEnable sets it, and OnDisable or
 * the destructor clears it.
 */
#include "Engine/Physics/Rigidbody.h"

#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/IPhysicsServer.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Normally OnDisable has already taken the body out of the world.
    if (simulated_ && Host::HasCurrent()) {
        // Cleared before the call, so the server is told about a body already marked as out. Find
        // is used instead of ServerOf because an exception leaving a destructor ends the program.
        simulated_ = false;
        if (auto* server = Host::Current().Find<IPhysicsServer>()) server->RigidbodyChanged(*this);
    }
}

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::Error("Rigidbody on '" + Name() + "': mass must be positive and finite");
        return;
    }
    mass_ = mass;
    NotifyChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity) return;
    useGravity_ = useGravity;
    NotifyChanged();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (isKinematic_ == isKinematic) return;
    isKinematic_ = isKinematic;
    NotifyChanged();
}

void Rigidbody::SetLinearDamping(float damping) {
    if (!std::isfinite(damping) || damping < 0.0f) {
        Log::Error("Rigidbody on '" + Name() + "': damping must be finite and not negative");
        return;
    }
    linearDamping_ = damping;
    NotifyChanged();
}

void Rigidbody::SetAngularDamping(float damping) {
    if (!std::isfinite(damping) || damping < 0.0f) {
        Log::Error("Rigidbody on '" + Name() + "': damping must be finite and not negative");
        return;
    }
    angularDamping_ = damping;
    NotifyChanged();
}

void Rigidbody::SetLinearVelocity(const glm::vec3& velocity) {
    if (!Math::IsFinite(velocity)) {
        Log::Error("Rigidbody on '" + Name() + "': velocity is not finite");
        return;
    }
    state_.LinearVelocity = velocity;
    // RigidbodyChanged is not called here: the velocity waits in state_, and this flag marks it as
    // set by code.
    state_.VelocityDirty = true;
    state_.WakeRequested = true;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (!Math::IsFinite(velocity)) {
        Log::Error("Rigidbody on '" + Name() + "': angular velocity is not finite");
        return;
    }
    state_.AngularVelocity = velocity;
    state_.VelocityDirty = true;
    state_.WakeRequested = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Math::IsFinite(force)) {
        Log::Error("Rigidbody on '" + Name() + "': force is not finite");
        return;
    }
    switch (mode) {
    case ForceMode::Force: state_.Force += force; break;
    // With mass_ at 2, an acceleration of (0, 5, 0) adds a force of (0, 10, 0). The mass is read
    // now, so a later SetMass does not rescale what was added.
    case ForceMode::Acceleration: state_.Force += force * mass_; break;
    case ForceMode::Impulse: state_.Impulse += force; break;
    case ForceMode::VelocityChange: state_.Impulse += force * mass_; break;
    }
    state_.WakeRequested = true;
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Math::IsFinite(torque)) {
        Log::Error("Rigidbody on '" + Name() + "': torque is not finite");
        return;
    }
    // Torque modes scale by mass, not by inertia: close enough for the game's debris.
    switch (mode) {
    case ForceMode::Force: state_.Torque += torque; break;
    case ForceMode::Acceleration: state_.Torque += torque * mass_; break;
    case ForceMode::Impulse: state_.AngularImpulse += torque; break;
    case ForceMode::VelocityChange: state_.AngularImpulse += torque * mass_; break;
    }
    state_.WakeRequested = true;
}

void Rigidbody::WakeUp() {
    // WakeUp and Sleep each withdraw the other's request, so the later call wins.
    state_.WakeRequested = true;
    state_.SleepRequested = false;
}

void Rigidbody::Sleep() {
    state_.SleepRequested = true;
    state_.WakeRequested = false;
}

glm::vec3 Rigidbody::Position() const { return GetTransform().Position(); }

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!Math::IsFinite(position)) {
        Log::Error("Rigidbody on '" + Name() + "': position is not finite");
        return;
    }
    // The transform is written directly, so the object jumps there; the velocity in state_ is not
    // touched.
    GetTransform().SetPosition(position);
}

void Rigidbody::OnEnable() {
    if (simulated_ || !Host::HasCurrent()) return;
    // Set before the call, so the server is handed a body already marked as simulated.
    simulated_ = true;
    Physics::ServerOf(Host::Current()).RigidbodyChanged(*this);
}

void Rigidbody::OnDisable() {
    if (!simulated_) return;
    // Cleared even without a host or server, so the destructor does not report the body a second
    // time.
    simulated_ = false;
    if (Host::HasCurrent()) {
        if (auto* server = Host::Current().Find<IPhysicsServer>()) server->RigidbodyChanged(*this);
    }
}

void Rigidbody::NotifyChanged() {
    // Before OnEnable the setters only store their values; OnEnable's own call then hands over the
    // body with them in place.
    if (!simulated_ || !Host::HasCurrent()) return;
    if (auto* server = Host::Current().Find<IPhysicsServer>()) server->RigidbodyChanged(*this);
}

} // namespace Engine
