#pragma once
#include <cstdint>
#include <memory>

#include <glm/vec4.hpp>

namespace Engine {

class Light;
class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };
// Trilight blends sky, equator and ground colours by the surface's facing; Flat uses
// the sky colour alone; Skybox takes the three from the sky material.
enum class AmbientMode { Trilight, Flat, Skybox };

// The scene's environment: fog, ambient light, the sky material and the sun. Process
// wide; Reset() restores the defaults (tests and the start of a run call it).
class RenderSettings {
public:
    static bool Fog();
    static void SetFog(bool enabled);
    static FogMode GetFogMode();
    static void SetFogMode(FogMode mode);
    static glm::vec4 FogColor();
    static void SetFogColor(const glm::vec4& color);
    static float FogStartDistance();
    static void SetFogStartDistance(float distance);
    static float FogEndDistance();
    static void SetFogEndDistance(float distance);
    // Used by the exponential modes; kept in linear mode.
    static float FogDensity();
    static void SetFogDensity(float density);
    // How much of a surface at this camera distance is still visible (1 no fog, 0 all fog).
    static float FogVisibility(float distance);

    static AmbientMode GetAmbientMode();
    static void SetAmbientMode(AmbientMode mode);
    static glm::vec4 AmbientSkyColor();
    static void SetAmbientSkyColor(const glm::vec4& color);
    static glm::vec4 AmbientEquatorColor();
    static void SetAmbientEquatorColor(const glm::vec4& color);
    static glm::vec4 AmbientGroundColor();
    static void SetAmbientGroundColor(const glm::vec4& color);
    static float AmbientIntensity();
    static void SetAmbientIntensity(float intensity);
    // The ambient colour reaching a surface whose normal has this y (-1 down .. 1 up).
    static glm::vec4 AmbientFor(float normalY);

    // A Sky-shader material, or null for the cameras' background colour.
    static std::shared_ptr<Material> Skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    // How strongly a Sky material's stars show for its "_Blend" (0 day, 1 night): only in a
    // full night sky, gone by the time the blend is down to the morning's 0.7, so a
    // brightening or tinted dawn sky shows none.
    static float StarVisibility(float nightBlend);
    // The light that casts the sky's sun and the shadows; null means the brightest
    // active directional light.
    static Light* Sun();
    static void SetSun(Light* light);
    // The sun as drawn: Sun() when it is active and directional, else the brightest
    // active directional light, else null.
    static Light* EffectiveSun();

    // Asks for the environment lighting to be worked out again (phase changes). The
    // desktop renderer reads every value each frame, so this only moves the version.
    static void RefreshEnvironmentLighting();
    static std::uint64_t EnvironmentVersion();

    static void Reset();
};

} // namespace Engine
