/*
 * Holds one process-wide set of fog, ambient, sky and sun values and derives shading inputs from
 * them. Setters store what they are given unchecked; FogVisibility and AmbientFor read the stored
 * values and do the clamping when they compute a result. Getters and setters share the single
 * object behind State(). Only RefreshEnvironmentLighting and Reset move the environment version,
 * so changing a colour or a mode leaves it as it was.
 */
#include "Engine/Render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Scene/Object.h"

namespace Engine {
namespace {

struct Settings {
    bool Fog = false;
    FogMode Mode = FogMode::Linear;
    glm::vec4 FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float FogStart = 0.0f;
    float FogEnd = 300.0f;
    float FogDensity = 0.01f;
    AmbientMode Ambient = AmbientMode::Trilight;
    glm::vec4 Sky{0.42f, 0.54f, 0.72f, 1.0f};
    glm::vec4 Equator{0.24f, 0.31f, 0.39f, 1.0f};
    glm::vec4 Ground{0.09f, 0.09f, 0.08f, 1.0f};
    float AmbientIntensity = 1.0f;
    std::shared_ptr<Material> Skybox;
    WeakRef<Light> Sun;
    std::uint64_t EnvironmentVersion = 1;
};

// Built on the first call, so code running during static initialisation already sees the defaults.
Settings& State() {
    static Settings settings;
    return settings;
}

} // namespace

bool RenderSettings::Fog() { return State().Fog; }
void RenderSettings::SetFog(bool enabled) { State().Fog = enabled; }
FogMode RenderSettings::GetFogMode() { return State().Mode; }
void RenderSettings::SetFogMode(FogMode mode) { State().Mode = mode; }
glm::vec4 RenderSettings::FogColor() { return State().FogColor; }
void RenderSettings::SetFogColor(const glm::vec4& color) { State().FogColor = color; }
float RenderSettings::FogStartDistance() { return State().FogStart; }
void RenderSettings::SetFogStartDistance(float distance) { State().FogStart = distance; }
float RenderSettings::FogEndDistance() { return State().FogEnd; }
void RenderSettings::SetFogEndDistance(float distance) { State().FogEnd = distance; }
float RenderSettings::FogDensity() { return State().FogDensity; }
void RenderSettings::SetFogDensity(float density) { State().FogDensity = density; }

// With the default linear range of 0 to 300, distance 75 gives (300 - 75) / 300 = 0.75. At density
// 0.01 both exponential modes give about 0.37 at distance 100, but at 50 the squared one keeps
// 0.78 against 0.61, so it stays clearer up close.
float RenderSettings::FogVisibility(float distance) {
    const auto& s = State();
    if (!s.Fog) return 1.0f;
    switch (s.Mode) {
    case FogMode::Linear: {
        const float span = s.FogEnd - s.FogStart;
        // A zero span is a hard edge at the start distance.
        if (!(span > 0.0f)) return distance < s.FogStart ? 1.0f : 0.0f;
        return std::clamp((s.FogEnd - distance) / span, 0.0f, 1.0f);
    }
    case FogMode::Exponential: return std::clamp(std::exp(-s.FogDensity * distance), 0.0f, 1.0f);
    case FogMode::ExponentialSquared: {
        const float x = s.FogDensity * distance;
        // Unary minus binds first, so this is (-x) * x, the negative square that makes the curve
        // fall.
        return std::clamp(std::exp(-x * x), 0.0f, 1.0f);
    }
    }
    return 1.0f;
}

AmbientMode RenderSettings::GetAmbientMode() { return State().Ambient; }
void RenderSettings::SetAmbientMode(AmbientMode mode) { State().Ambient = mode; }
glm::vec4 RenderSettings::AmbientSkyColor() { return State().Sky; }
void RenderSettings::SetAmbientSkyColor(const glm::vec4& color) { State().Sky = color; }
glm::vec4 RenderSettings::AmbientEquatorColor() { return State().Equator; }
void RenderSettings::SetAmbientEquatorColor(const glm::vec4& color) { State().Equator = color; }
glm::vec4 RenderSettings::AmbientGroundColor() { return State().Ground; }
void RenderSettings::SetAmbientGroundColor(const glm::vec4& color) { State().Ground = color; }
float RenderSettings::AmbientIntensity() { return State().AmbientIntensity; }
void RenderSettings::SetAmbientIntensity(float intensity) { State().AmbientIntensity = intensity; }

// Picks three colours, then blends from the equator towards the sky or the ground by the normal's
// y. Intensity is applied once on each return path and scales alpha as well.
glm::vec4 RenderSettings::AmbientFor(float normalY) {
    const auto& s = State();
    glm::vec4 sky = s.Sky;
    glm::vec4 equator = s.Equator;
    glm::vec4 ground = s.Ground;
    if (s.Ambient == AmbientMode::Flat) return sky * s.AmbientIntensity;
    // Without a sky material this mode falls through with the stored sky, equator and ground
    // colours, as Trilight does.
    if (s.Ambient == AmbientMode::Skybox && s.Skybox) {
        const Material& m = *s.Skybox;
        const float blend = std::clamp(m.GetFloat("_Blend"), 0.0f, 1.0f);
        // Tint times exposure multiplies all three sky colours, while the day to night blend
        // affects just the top and horizon; the ground has a single colour.
        const glm::vec4 scale = m.GetColor("_TintColor") * m.GetFloat("_Exposure");
        sky = glm::mix(m.GetColor("_DayTopColor"), m.GetColor("_NightTopColor"), blend) * scale;
        equator = glm::mix(m.GetColor("_DayHorizonColor"), m.GetColor("_NightHorizonColor"), blend) * scale;
        ground = m.GetColor("_GroundColor") * scale;
    }
    const float y = std::clamp(normalY, -1.0f, 1.0f);
    // The equator is the full colour at y = 0, so both halves meet without a seam. For y = -0.25
    // the result is 75% equator and 25% ground; negating y keeps the mix weight positive.
    const glm::vec4 c = y >= 0.0f ? glm::mix(equator, sky, y) : glm::mix(equator, ground, -y);
    return c * s.AmbientIntensity;
}

// Smoothstep over the blend range 0.7 to 1, flat at both ends so stars fade without a jump. A
// blend of 0.85 gives t = 0.5 and visibility 0.5; 0.775 gives t = 0.25 and about 0.16. NaN and
// infinities count as no stars.
float RenderSettings::StarVisibility(float nightBlend) {
    if (!std::isfinite(nightBlend)) return 0.0f;
    const float t = std::clamp((nightBlend - 0.7f) / 0.3f, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::shared_ptr<Material> RenderSettings::Skybox() { return State().Skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) { State().Skybox = std::move(material); }
Light* RenderSettings::Sun() { return State().Sun.GetLive(); }
void RenderSettings::SetSun(Light* light) { State().Sun = WeakRef<Light>(light); }

Light* RenderSettings::EffectiveSun() {
    Light* sun = Sun();
    if (sun && sun->IsActiveAndEnabled() && sun->Type() == LightType::Directional) return sun;
    Light* brightest = nullptr;
    for (Light* light : Light::ActiveLights()) {
        if (light->Type() != LightType::Directional) continue;
        // The strict comparison keeps the earlier light in the list when intensities tie.
        if (!brightest || light->Intensity() > brightest->Intensity()) brightest = light;
    }
    return brightest;
}

void RenderSettings::RefreshEnvironmentLighting() { ++State().EnvironmentVersion; }
std::uint64_t RenderSettings::EnvironmentVersion() { return State().EnvironmentVersion; }

void RenderSettings::Reset() {
    // The version is carried across the reset and advanced: from 5 it becomes 6. Letting it fall
    // back to the default 1 could match a number a reader had already seen and hide the change.
    const std::uint64_t version = State().EnvironmentVersion;
    State() = Settings{};
    State().EnvironmentVersion = version + 1;
}

} // namespace Engine
