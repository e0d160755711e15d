#pragma once
#include <array>
#include <vector>

#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Render/Bounds.h"

namespace Engine {
class Light;
}

// What the GL renderer's passes share within a frame: colour space and culling helpers and
// the environment gathered once per frame.
namespace Engine::GlFrame {

inline constexpr int MaxPointLights = 8;

inline glm::vec3 ToLinear(const glm::vec3& c) {
    return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}

// As the shaders' ToSrgb: c^(1/2.2) from square roots, to within a quarter of an 8-bit step.
inline glm::vec3 ToSrgb(const glm::vec3& c) {
    const glm::vec3 x = glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f));
    const glm::vec3 s = glm::sqrt(x);
    const glm::vec3 q = glm::sqrt(s);
    const glm::vec3 e = glm::sqrt(q);
    return glm::clamp(0.9037269f * s + 0.1716192f * q - 0.0368876f * e - 0.0388409f * x, glm::vec3(0.0f),
                      glm::vec3(1.0f));
}

// Planes (a, b, c, d) with inside where dot(n, p) + d >= 0, from a GL clip matrix.
inline std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

inline bool Outside(const std::array<glm::vec4, 6>& planes, const Bounds& box) {
    for (const auto& p : planes) {
        const glm::vec3 n(p);
        const float reach = glm::dot(glm::abs(n), box.Extents);
        if (glm::dot(n, box.Center) + p.w + reach < 0.0f) return true;
    }
    return false;
}

struct PointLightData {
    glm::vec3 Position;
    float Range;
    glm::vec3 Radiance; // linear
    float Intensity;
};

// Fog, ambient light, the sun and the point lights as the shaders take them (linear).
struct Environment {
    int FogMode = 0;
    glm::vec3 FogColor{0.0f};
    glm::vec3 FogParams{0.0f};
    glm::vec3 AmbientSky{0.0f}, AmbientEquator{0.0f}, AmbientGround{0.0f};
    Light* Sun = nullptr;
    glm::vec3 SunDirection{0, -1, 0};
    glm::vec3 SunRadiance{0.0f};
    std::vector<PointLightData> PointLights;
    bool Shadows = false;
};

} // namespace Engine::GlFrame
