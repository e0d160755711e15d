/*
 * Computes how much light reaches a point and keeps the shared list of enabled lights. OnEnable
 * adds a light to the list, and OnDisable or the destructor removes it, with a flag guarding
 * against double entries and repeated removal.
 */
#include "Engine/Render/Light.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {

std::vector<Light*>& Registry() {
    static std::vector<Light*> lights;
    return lights;
}

} // namespace

Light::~Light() { Unregister(); }

glm::vec3 Light::Position() const { return GetTransform().Position(); }
glm::vec3 Light::Direction() const { return GetTransform().Forward(); }

glm::vec3 Light::RadianceAt(const glm::vec3& point) const {
    const glm::vec3 radiance = glm::vec3(color_) * intensity_;
    if (type_ == LightType::Directional) return radiance;
    const glm::vec3 d = point - Position();
    const float distanceSquared = glm::dot(d, d);
    const float rangeSquared = range_ * range_;
    // Leaves early for a zero or NaN range, which also protects the division below.
    if (!(rangeSquared > 0.0f) || distanceSquared >= rangeSquared) return glm::vec3(0.0f);
    // Inverse square, windowed so it reaches exactly zero at the range.
    const float ratio = distanceSquared / rangeSquared;
    const float window = std::clamp(1.0f - ratio * ratio, 0.0f, 1.0f);
    // At range 10 and distance 5, ratio is 0.25 and window 0.9375, so the factor is 0.879 / 25,
    // about 0.035. The 0.01 floor stops the value from growing without limit closer than 0.1
    // units.
    return radiance * (window * window / std::max(distanceSquared, 0.01f));
}

const std::vector<Light*>& Light::ActiveLights() { return Registry(); }

void Light::OnEnable() {
    if (registered_) return;
    Registry().push_back(this);
    registered_ = true;
}

void Light::OnDisable() { Unregister(); }

void Light::Unregister() {
    if (!registered_) return;
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    registered_ = false;
}

} // namespace Engine
