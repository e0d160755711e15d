#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders. UseGlobal follows Physics::QueriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// One hit of a ray or shape cast. Point and Normal are in world space; Distance is how
// far along the cast the hit lies (0 for a shape that already overlapped at the start).
struct RaycastHit {
    Engine::Collider* Collider = nullptr;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;

    Engine::Transform* GetTransform() const;
    Engine::Rigidbody* GetRigidbody() const;
};

} // namespace Engine
