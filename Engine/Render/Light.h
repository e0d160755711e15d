#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Scene/Component.h"

namespace Engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

// A light. Directional lights shine along their transform's forward; point lights fall
// off with the square of the distance and fade out smoothly at Range.
class Light : public Component {
public:
    Light() = default;
    explicit Light(LightType type) : type_(type) {}
    ~Light() override;

    LightType Type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    glm::vec4 Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    float Range() const { return range_; }
    void SetRange(float range) { range_ = range; }
    LightShadows Shadows() const { return shadows_; }
    void SetShadows(LightShadows shadows) { shadows_ = shadows; }
    // 0 (no darkening) to 1.
    float ShadowStrength() const { return shadowStrength_; }
    void SetShadowStrength(float strength) { shadowStrength_ = strength; }

    glm::vec3 Position() const;
    // Where the light travels (directional lights).
    glm::vec3 Direction() const;
    // Colour times intensity at a world point (the distance fall-off of point lights).
    glm::vec3 RadianceAt(const glm::vec3& point) const;

    // Lights that are enabled on active objects.
    static const std::vector<Light*>& ActiveLights();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();

    LightType type_ = LightType::Point;
    glm::vec4 color_{1.0f};
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    LightShadows shadows_ = LightShadows::None;
    float shadowStrength_ = 1.0f;
    bool registered_ = false;
};

} // namespace Engine
