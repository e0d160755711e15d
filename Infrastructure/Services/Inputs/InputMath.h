#pragma once
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace Infrastructure::Services::Inputs {

// Scales a vector down to length 1 when it is longer; shorter ones stay as they are.
inline glm::vec2 ClampLength(glm::vec2 value) {
    const float length = glm::length(value);
    return length > 1.0f ? value / length : value;
}

} // namespace Infrastructure::Services::Inputs
