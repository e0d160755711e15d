#pragma once
#include <glm/gtc/quaternion.hpp>

namespace Infrastructure::Services::PlayerSaves {

// A rotation as saved: four floats, never null. All zeros until set.
struct SerializableQuaternion {
    float X = 0;
    float Y = 0;
    float Z = 0;
    float W = 0;

    SerializableQuaternion() = default;
    SerializableQuaternion(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}
    explicit SerializableQuaternion(const glm::quat& value) : X(value.x), Y(value.y), Z(value.z), W(value.w) {}

    // glm's constructor takes w first.
    glm::quat ToQuaternion() const { return glm::quat(W, X, Y, Z); }

    bool operator==(const SerializableQuaternion&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
