#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include <glm/vec3.hpp>

// The small numeric helpers the engine and the game share. Values from outside (assets,
// saves, settings, setters) can be NaN, so each clamp says what NaN becomes.
namespace Engine::Math {

// An int index already checked to be in range, as a container subscript.
constexpr std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

// Into [0, 1]; NaN reads as 0.
inline float Clamp01(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// Into [low, high]; NaN reads as the fallback, infinities as the nearer end.
inline float ClampOr(float value, float low, float high, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

// Into [low, high]; NaN and infinities read as the fallback.
inline float ClampFinite(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// Equal to within a millionth of the larger magnitude, or a few of the smallest floats near 0.
inline bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

// From a towards b by t, not clamped; for floats and glm vectors alike.
template <class T>
T Lerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}

// Steps current towards target by at most maxDelta, landing on it exactly.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

inline bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace Engine::Math
