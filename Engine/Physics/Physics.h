#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Physics/Ray.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Scene/Layers.h"

namespace Engine {

class Collider;
class Host;
class IPhysicsServer;

// Physics queries and settings of the running host's world. The app installs the world
// (Bullet) before the first scene; using physics on a host without one is an error.
// Transforms moved by code are seen at once. The NonAlloc forms write into caller-owned buffers and return the count,
// one entry per collider, in no particular order; a count equal to the buffer's size
// means it filled up, so a caller that must see everything can double it and ask again.
// The All forms return everything. Bad arguments (non-finite values, negative radii)
// are logged and the query finds nothing; a zero direction finds nothing.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Infinite query distances are cut to this many metres.
    static constexpr float MaxQueryDistance = 100000.0f;

    // Makes the server the host's world: it steps in the Physics frame phase and its
    // trigger contacts reach the behaviours of both objects. One per host.
    static void Install(Host& host, std::shared_ptr<IPhysicsServer> server);
    static IPhysicsServer& Server();
    // Throws InvalidOperationError when the host has no physics server.
    static IPhysicsServer& ServerOf(Host& host);

    // --- rays ---
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, std::uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        std::uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        std::uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Infinity,
                               std::uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              std::uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- sphere casts ---
    // The nearest hit; colliders the sphere overlaps at the start are not reported.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, std::uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapped at the start come back with distance 0, the origin as point
    // and the opposite of the direction as normal.
    static int SphereCastNonAlloc(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                  std::span<RaycastHit> results, float maxDistance = Infinity,
                                  std::uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                 float maxDistance = Infinity,
                                                 std::uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- overlaps ---
    static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                     std::uint32_t layerMask = LayerMask::Everything,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                std::uint32_t layerMask = LayerMask::Everything,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A capsule between two cap centres.
    static int OverlapCapsuleNonAlloc(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                      std::span<Collider*> results, std::uint32_t layerMask = LayerMask::Everything,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                                 std::uint32_t layerMask = LayerMask::Everything,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, std::span<Collider*> results,
                                  const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                  std::uint32_t layerMask = LayerMask::Everything,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             std::uint32_t layerMask = LayerMask::Everything,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- contact rules ---
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // --- settings ---
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void SyncTransforms();
};

} // namespace Engine
