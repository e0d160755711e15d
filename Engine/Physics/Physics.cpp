/*
 * Checks and tidies the arguments of physics calls, then passes them to the current host's
 * IPhysicsServer, which does the geometry. A query looks up the server only after its arguments
 * pass, so a refused one returns its empty answer even on a host with no server. Span and vector
 * forms of a query share one server call, with QueryResults wrapping the caller's buffer or a
 * local vector. Install comes first: it registers the server and hooks the step that also hands
 * out trigger contacts. Settings and ignore rules live in the server, not here.
 */
#include "Engine/Physics/Physics.h"

#include <cmath>
#include <string>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/CollisionFilter.h"
#include "Engine/Physics/IPhysicsServer.h"
#include "Engine/Physics/TriggerContact.h"
#include "Engine/Time/Time.h"

namespace Engine {

namespace {

// Checks the common arguments; false means "find nothing" (the reason is logged
// unless it is just a zero direction or a negative distance).
bool PrepareCast(const char* query, const glm::vec3& origin, const glm::vec3& direction, float& maxDistance,
                 glm::vec3& unitDirection) {
    // Infinity passes as a distance, because only NaN is refused for it; it is cut to
    // MaxQueryDistance further down.
    if (!Math::IsFinite(origin) || !Math::IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Error(std::string("Physics.") + query + ": origin, direction and distance must be finite");
        return false;
    }
    const float length = glm::length(direction);
    // This must come before the division, or a zero direction would turn into NaN.
    if (length <= 1e-12f || maxDistance < 0.0f) return false;
    // The distance is not scaled along with the direction: (0, 0, 4) with an infinite distance
    // becomes (0, 0, 1) and 100000, so it is measured along the unit vector.
    unitDirection = direction / length;
    if (maxDistance > Physics::MaxQueryDistance) maxDistance = Physics::MaxQueryDistance;
    return true;
}

bool ValidRadius(const char* query, float radius) {
    // Zero is accepted and shrinks a sphere to a point. The sign test alone would let NaN through,
    // since NaN < 0 is false.
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Error(std::string("Physics.") + query + ": radius must be finite and not negative");
        return false;
    }
    return true;
}

bool ValidPoint(const char* query, const glm::vec3& point) {
    if (!Math::IsFinite(point)) {
        Log::Error(std::string("Physics.") + query + ": position is not finite");
        return false;
    }
    return true;
}

} // namespace

// Looked up on every call instead of cached, so it follows whichever host is current.
IPhysicsServer& Physics::Server() { return ServerOf(Host::Current()); }

void Physics::Install(Host& host, std::shared_ptr<IPhysicsServer> server) {
    // Both refusals come before the host is touched, so a failed install leaves its server and
    // frame hooks as they were.
    if (!server) throw ArgumentNullError("server");
    if (host.Find<IPhysicsServer>()) throw InvalidOperationError("This host already has a physics server");
    // Taken before the move below, which leaves server empty. The hook holds only this weak
    // reference, so it does not keep the world alive by itself.
    std::weak_ptr<IPhysicsServer> weak = server;
    host.Provide<IPhysicsServer>(std::move(server));
    // The contact list is kept between steps so a frame does not allocate it again.
    auto contacts = std::make_shared<std::vector<TriggerContact>>();
    host.AddFrameHook(FramePhase::Physics, [weak, contacts] {
        // Held until the hook returns, so the world outlives the step and the behaviours called
        // during delivery, even if one of them drops the host's reference.
        const auto world = weak.lock();
        if (!world) return;
        // Keeps the capacity, while Step starts with nothing left over from the previous frame.
        contacts->clear();
        world->Step(Time::DeltaTime(), *contacts);
        // Delivery waits until Step has returned, so behaviours reacting to a contact run outside
        // the simulation step.
        DeliverTriggerContacts(*contacts);
    });
}

IPhysicsServer& Physics::ServerOf(Host& host) {
    // Callers get a reference and need no null check. Code that must cope with a missing server,
    // such as Rigidbody::OnDisable, calls Find itself.
    if (auto* server = host.Find<IPhysicsServer>()) return *server;
    throw InvalidOperationError("No physics server: the app installs one with Physics::Install before scenes use physics");
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Reset before the checks, so a refused query cannot leave the caller holding the collider of
    // an older hit.
    hit = RaycastHit{};
    glm::vec3 unit;
    if (!PrepareCast("Raycast", origin, direction, maxDistance, unit)) return false;
    return Server().RaycastNearest(Ray(origin, unit), maxDistance, hit, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // PrepareCast normalises the direction again, so nothing here relies on the ray being unit
    // length.
    return Raycast(ray.Origin, ray.Direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, std::uint32_t layerMask,
                             QueryTriggerInteraction triggers) {
    glm::vec3 unit;
    // The empty buffer is tested first and ends the query quietly: with no room for results, bad
    // arguments are not even logged.
    if (results.empty() || !PrepareCast("RaycastNonAlloc", ray.Origin, ray.Direction, maxDistance, unit)) return 0;
    QueryResults<RaycastHit> out(results);
    return Server().Raycast(Ray(ray.Origin, unit), maxDistance, out, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    glm::vec3 unit;
    if (!PrepareCast("RaycastAll", ray.Origin, ray.Direction, maxDistance, unit)) return hits;
    // The server fills hits through this wrapper, so its returned count can be ignored: the
    // vector's size says the same.
    QueryResults<RaycastHit> out(hits);
    Server().Raycast(Ray(ray.Origin, unit), maxDistance, out, layerMask, triggers);
    return hits;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    glm::vec3 unit;
    // The first failed check ends the test, so a negative radius together with a NaN origin logs
    // just the radius.
    if (!ValidRadius("SphereCast", radius) || !PrepareCast("SphereCast", origin, direction, maxDistance, unit)) {
        return false;
    }
    return Server().SphereCastNearest(origin, radius, unit, maxDistance, hit, layerMask, triggers);
}

int Physics::SphereCastNonAlloc(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                std::span<RaycastHit> results, float maxDistance, std::uint32_t layerMask,
                                QueryTriggerInteraction triggers) {
    glm::vec3 unit;
    if (results.empty() || !ValidRadius("SphereCastNonAlloc", radius) ||
        !PrepareCast("SphereCastNonAlloc", origin, direction, maxDistance, unit)) {
        return 0;
    }
    QueryResults<RaycastHit> out(results);
    return Server().SphereCast(origin, radius, unit, maxDistance, out, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, std::uint32_t layerMask,
                                               QueryTriggerInteraction triggers) {
    // Stays empty on bad arguments, so a caller can loop over the result without asking whether
    // the query ran.
    std::vector<RaycastHit> hits;
    glm::vec3 unit;
    if (!ValidRadius("SphereCastAll", radius) || !PrepareCast("SphereCastAll", origin, direction, maxDistance, unit)) {
        return hits;
    }
    QueryResults<RaycastHit> out(hits);
    Server().SphereCast(origin, radius, unit, maxDistance, out, layerMask, triggers);
    return hits;
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                   std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (results.empty() || !ValidPoint("OverlapSphere", center) || !ValidRadius("OverlapSphere", radius)) return 0;
    QueryResults<Collider*> out(results);
    return Server().OverlapSphere(center, radius, out, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    // The vector owns the array but not the colliders, so a stored pointer must not be used after
    // its collider is destroyed.
    std::vector<Collider*> found;
    if (!ValidPoint("OverlapSphere", center) || !ValidRadius("OverlapSphere", radius)) return found;
    QueryResults<Collider*> out(found);
    Server().OverlapSphere(center, radius, out, layerMask, triggers);
    return found;
}

int Physics::OverlapCapsuleNonAlloc(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                    std::span<Collider*> results, std::uint32_t layerMask,
                                    QueryTriggerInteraction triggers) {
    // The two ends may coincide; each is checked by itself and no minimum length is asked for.
    if (results.empty() || !ValidPoint("OverlapCapsule", point0) || !ValidPoint("OverlapCapsule", point1) ||
        !ValidRadius("OverlapCapsule", radius)) {
        return 0;
    }
    QueryResults<Collider*> out(results);
    return Server().OverlapCapsule(point0, point1, radius, out, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                               std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    if (!ValidPoint("OverlapCapsule", point0) || !ValidPoint("OverlapCapsule", point1) ||
        !ValidRadius("OverlapCapsule", radius)) {
        return found;
    }
    QueryResults<Collider*> out(found);
    Server().OverlapCapsule(point0, point1, radius, out, layerMask, triggers);
    return found;
}

namespace {
bool ValidBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation) {
    // A near-zero quaternion has no direction to normalise and is refused. Unit length is not
    // required: w = 2 with x, y and z at 0 has squared length 4, passes, and becomes the identity
    // in the callers.
    const bool finiteRotation = std::isfinite(orientation.x) && std::isfinite(orientation.y) &&
                                std::isfinite(orientation.z) && std::isfinite(orientation.w) &&
                                glm::dot(orientation, orientation) > 1e-12f;
    // Zero extents pass, which allows a flat box. One message covers all these cases, so the log
    // does not say which argument failed.
    if (!Math::IsFinite(center) || !Math::IsFinite(halfExtents) || !finiteRotation ||
        halfExtents.x < 0.0f || halfExtents.y < 0.0f || halfExtents.z < 0.0f) {
        Log::Error("Physics.OverlapBox: centre, half extents and orientation must be finite, extents not negative");
        return false;
    }
    return true;
}
} // namespace

int Physics::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, std::span<Collider*> results,
                                const glm::quat& orientation, std::uint32_t layerMask,
                                QueryTriggerInteraction triggers) {
    if (results.empty() || !ValidBox(center, halfExtents, orientation)) return 0;
    QueryResults<Collider*> out(results);
    // Normalised only after ValidBox has ruled out a near-zero length, so the server gets a pure
    // rotation.
    return Server().OverlapBox(center, halfExtents, glm::normalize(orientation), out, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, std::uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    if (!ValidBox(center, halfExtents, orientation)) return found;
    QueryResults<Collider*> out(found);
    Server().OverlapBox(center, halfExtents, glm::normalize(orientation), out, layerMask, triggers);
    return found;
}

// Pair and layer rules are kept in the server's filter, so they belong to the current host's world
// and do not carry over to another host.
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { Server().Filter().IgnoreCollision(a, b, ignore); }
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return Server().Filter().GetIgnoreCollision(a, b);
}
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    Server().Filter().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return Server().Filter().GetIgnoreLayerCollision(layerA, layerB);
}

glm::vec3 Physics::Gravity() { return Server().Gravity(); }
void Physics::SetGravity(const glm::vec3& gravity) {
    // A refused value leaves the gravity in force unchanged, so one bad number cannot spread into
    // the velocities of falling bodies.
    if (!Math::IsFinite(gravity)) {
        Log::Error("Physics.SetGravity: gravity is not finite");
        return;
    }
    Server().SetGravity(gravity);
}
bool Physics::QueriesHitTriggers() { return Server().QueriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { Server().SetQueriesHitTriggers(hit); }
void Physics::SyncTransforms() { Server().SyncTransforms(); }

} // namespace Engine
