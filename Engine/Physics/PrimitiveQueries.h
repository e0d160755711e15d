#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// Exact ray and overlap tests against boxes, spheres and capsules, for backends that
// want them cheaper or more precise than a general convex test. Rays use a unit
// direction and report nothing for a shape they start inside.
class PrimitiveQueries {
public:
    static bool RaySphere(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          const glm::vec3& center, float radius, float& distance, glm::vec3& normal);
    // An oriented box given by centre, rotation and half extents.
    static bool RayBox(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& center,
                       const glm::quat& rotation, const glm::vec3& half, float& distance, glm::vec3& normal);
    // A capsule around the segment a-b.
    static bool RayCapsule(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& a,
                           const glm::vec3& b, float radius, float& distance, glm::vec3& normal);

    static glm::vec3 ClosestPointOnBox(const glm::vec3& point, const glm::vec3& center, const glm::quat& rotation,
                                       const glm::vec3& half);
    // Squared distance between the segments p0-p1 and q0-q1.
    static float SegmentSegmentDistance2(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                                         const glm::vec3& q1);
};

} // namespace Engine
