/*
 * Pure geometry with no state and no link to the physics world: ray hits against a sphere, an
 * oriented box and a capsule, plus closest-point and segment-distance helpers. The ray tests write
 * distance and normal only on a hit, so the return value must be looked at first. RayCapsule uses
 * RaySphere for its rounded ends.
 */
#include "Engine/Physics/PrimitiveQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "Engine/Physics/Collider.h"

namespace Engine {

bool PrimitiveQueries::RaySphere(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 const glm::vec3& center, float radius, float& distance, glm::vec3& normal) {
    // Solves for the t where the ray is radius away from the centre; a unit direction makes the
    // leading coefficient 1. From (0, 0, -5) along +z at a unit sphere at the origin, c = 24, b =
    // -5 and disc = 1, so t = 4 and the normal is (0, 0, -1).
    const glm::vec3 m = origin - center;
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) return false;
    const float b = glm::dot(m, direction);
    if (b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance) return false;
    distance = t;
    normal = glm::normalize(origin + direction * t - center);
    return true;
}

bool PrimitiveQueries::RayBox(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              const glm::vec3& center, const glm::quat& rotation, const glm::vec3& half,
                              float& distance, glm::vec3& normal) {
    // The conjugate equals the inverse only for a unit quaternion, so rotation must be normalised.
    const glm::quat inverse = glm::conjugate(rotation);
    const glm::vec3 o = inverse * (origin - center);
    const glm::vec3 d = inverse * direction;
    if (std::abs(o.x) <= half.x && std::abs(o.y) <= half.y && std::abs(o.z) <= half.z) return false;
    float tNear = 0.0f, tFar = maxDistance;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to this pair of faces, so it is between them for its whole length
        // or not at all, and dividing would blow up.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t0 = (-half[i] - o[i]) * inv;
        float t1 = (half[i] - o[i]) * inv;
        float faceSign = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            faceSign = 1.0f;
        }
        // The last pair of planes entered is where the ray meets the box, so it gives the normal.
        // From x = -3 along +x with half size 1, t0 = 2 and t1 = 4: distance 2, normal (-1, 0, 0).
        if (t0 > tNear) {
            tNear = t0;
            axis = i;
            sign = faceSign;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    if (axis < 0) return false;
    glm::vec3 local(0.0f);
    local[axis] = sign;
    distance = tNear;
    normal = rotation * local;
    return true;
}

bool PrimitiveQueries::RayCapsule(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  const glm::vec3& a, const glm::vec3& b, float radius, float& distance,
                                  glm::vec3& normal) {
    const glm::vec3 ab = b - a;
    const float r2 = radius * radius;
    {
        const glm::vec3 onAxis = PhysicsMath::ClosestOnSegment(a, b, origin);
        if (glm::dot(origin - onAxis, origin - onAxis) <= r2) return false;
    }
    float best = std::numeric_limits<float>::max();
    // The side: an infinite cylinder clipped to the segment.
    const float len2 = glm::dot(ab, ab);
    if (len2 > 1e-12f) {
        const glm::vec3 axis = ab / std::sqrt(len2);
        const glm::vec3 m = origin - a;
        // Removing the part along the axis reduces the cylinder to a circle. dPerp is usually
        // shorter than 1, so qa has to stay in the formula.
        const glm::vec3 dPerp = direction - axis * glm::dot(direction, axis);
        const glm::vec3 mPerp = m - axis * glm::dot(m, axis);
        const float qa = glm::dot(dPerp, dPerp);
        const float qb = glm::dot(dPerp, mPerp);
        const float qc = glm::dot(mPerp, mPerp) - r2;
        if (qa > 1e-12f) {
            const float disc = qb * qb - qa * qc;
            if (disc >= 0.0f) {
                const float t = (-qb - std::sqrt(disc)) / qa;
                const float along = glm::dot(m + direction * t, axis);
                // A side hit counts only between the two ends; past them the caps decide.
                if (t >= 0.0f && along >= 0.0f && along * along <= len2) best = t;
            }
        }
    }
    // The caps.
    for (const glm::vec3& cap : {a, b}) {
        float t;
        glm::vec3 n;
        if (RaySphere(origin, direction, maxDistance, cap, radius, t, n) && t < best) best = t;
    }
    if (best > maxDistance) return false;
    distance = best;
    const glm::vec3 point = origin + direction * best;
    normal = glm::normalize(point - PhysicsMath::ClosestOnSegment(a, b, point));
    return true;
}

glm::vec3 PrimitiveQueries::ClosestPointOnBox(const glm::vec3& point, const glm::vec3& center,
                                              const glm::quat& rotation, const glm::vec3& half) {
    const glm::vec3 local = glm::conjugate(rotation) * (point - center);
    // A point inside the box is not moved by the clamp and comes back as itself, apart from
    // rounding.
    return center + rotation * glm::clamp(local, -half, half);
}

float PrimitiveQueries::SegmentSegmentDistance2(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                                                const glm::vec3& q1) {
    // Ericson, Real-Time Collision Detection 5.1.9.
    const glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) return glm::dot(r, r);
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments bring denom to zero, so s starts at 0 and t is worked out from it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // The closest point fell off the second segment, so t is pinned to that end and s is
            // worked out again for it; the old s belonged to a point outside the segment.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 diff = (p0 + d1 * s) - (q0 + d2 * t);
    return glm::dot(diff, diff);
}

} // namespace Engine
