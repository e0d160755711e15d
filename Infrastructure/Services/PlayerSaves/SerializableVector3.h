/*
 * Keeps the saved form separate from glm and converts both ways. The constructor from glm::vec3 is
 * explicit, so a glm vector cannot turn into a saved one implicitly.
 */
#pragma once
#include <glm/vec3.hpp>

namespace Infrastructure::Services::PlayerSaves {

// A position as saved: three floats, never null.
struct SerializableVector3 {
    float X = 0;
    float Y = 0;
    float Z = 0;

    SerializableVector3() = default;
    SerializableVector3(float x, float y, float z) : X(x), Y(y), Z(z) {}
    explicit SerializableVector3(const glm::vec3& value) : X(value.x), Y(value.y), Z(value.z) {}

    glm::vec3 ToVector3() const { return {X, Y, Z}; }

    bool operator==(const SerializableVector3&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
