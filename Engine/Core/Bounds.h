/*
 * Does box arithmetic for world-space volumes, storing centre and half size and working out the
 * corners whenever boxes are grown or compared.
 */
#pragma once
#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// An axis-aligned box in world space, kept as centre and half size.
struct Bounds {
    glm::vec3 Center{0.0f};
    glm::vec3 Extents{0.0f};

    Bounds() = default;
    // Takes full edge lengths: a size of (2, 4, 6) is kept as Extents (1, 2, 3).
    Bounds(const glm::vec3& center, const glm::vec3& size) : Center(center), Extents(size * 0.5f) {}

    // Expects min <= max on every axis; swapped corners give a negative half size, and Contains
    // then fails for every point.
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        Bounds b;
        b.Center = (min + max) * 0.5f;
        b.Extents = (max - min) * 0.5f;
        return b;
    }

    glm::vec3 Min() const { return Center - Extents; }
    glm::vec3 Max() const { return Center + Extents; }
    glm::vec3 Size() const { return Extents * 2.0f; }

    // A default box already holds the origin, so adding (4, 0, 0) to it gives centre x 2 and half
    // size 2.
    void Encapsulate(const glm::vec3& point) { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    void Encapsulate(const Bounds& other) {
        *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }
    // Inclusive of the faces.
    bool Contains(const glm::vec3& point) const {
        const glm::vec3 lo = Min(), hi = Max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }
    // Boxes that merely touch count as intersecting.
    bool Intersects(const Bounds& other) const {
        const glm::vec3 aLo = Min(), aHi = Max(), bLo = other.Min(), bHi = other.Max();
        return aLo.x <= bHi.x && aHi.x >= bLo.x && aLo.y <= bHi.y && aHi.y >= bLo.y && aLo.z <= bHi.z &&
               aHi.z >= bLo.z;
    }
    glm::vec3 ClosestPoint(const glm::vec3& point) const { return glm::clamp(point, Min(), Max()); }
};

} // namespace Engine
