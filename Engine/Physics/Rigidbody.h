#pragma once
#include <glm/vec3.hpp>

#include "Engine/Scene/Component.h"

namespace Engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// What the physics backend reads from and writes back to a rigid body each step.
struct RigidbodyState {
    glm::vec3 LinearVelocity{0.0f};
    glm::vec3 AngularVelocity{0.0f};
    // Accumulated since the last step, applied by the next one.
    glm::vec3 Force{0.0f};
    glm::vec3 Torque{0.0f};
    glm::vec3 Impulse{0.0f};
    glm::vec3 AngularImpulse{0.0f};
    bool VelocityDirty = false;
    bool WakeRequested = false;
    bool SleepRequested = false;
    bool Sleeping = false;
};

// Moves its object by simulation. A dynamic body (the default) falls with gravity and is
// pushed by contacts; its shape is made of the enabled, non-trigger colliders on its own
// object (colliders of child objects just follow it). A kinematic body is moved by code
// and only matters for trigger contacts and for pushing dynamic bodies. Forces and
// impulses take effect at the next physics step. Velocities are in m/s and radians/s.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);
    // Share of velocity lost per second, as 1 - e^-damping.
    float LinearDamping() const { return linearDamping_; }
    void SetLinearDamping(float damping);
    float AngularDamping() const { return angularDamping_; }
    void SetAngularDamping(float damping);

    glm::vec3 LinearVelocity() const { return state_.LinearVelocity; }
    void SetLinearVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const { return state_.AngularVelocity; }
    void SetAngularVelocity(const glm::vec3& velocity);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void WakeUp();
    void Sleep();
    bool IsSleeping() const { return state_.Sleeping; }

    glm::vec3 Position() const;
    // Moves the object (a kinematic body this way pushes dynamic ones on the next step).
    void MovePosition(const glm::vec3& position);

    void OnEnable() override;
    void OnDisable() override;

    // --- backend bookkeeping ---
    RigidbodyState& BackendState() { return state_; }
    bool IsSimulated() const { return simulated_; }

protected:
    bool CanDisable() const override { return false; }

private:
    void NotifyChanged();

    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.05f;
    bool simulated_ = false;
    RigidbodyState state_;
};

} // namespace Engine
