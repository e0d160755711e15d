#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "Engine/Backends/GL/GlProgram.h"

namespace Engine {

// Which lit program a draw needs.
struct GlLitVariant {
    int Shadow = 0; // 0 none, 1 hard, 2 soft
    int Lights = 0; // point lights, 0..MaxLights
    int Fog = 0;    // 0 off, 1 linear, 2 exponential, 3 exponential squared
    bool Unlit = false;
    // Merged scenery: vertices already in world space, its one look from uniforms. Drawn on
    // their own, instances bring their matrices and look as attributes.
    bool Merged = false;
    // The mesh has vertex colours to multiply the base colour by.
    bool VertexColors = false;
    // Each triangle's normal is on its first vertex, not interpolated (see GlMeshLayout).
    bool FlatNormals = false;
    // Both sides drawn: a face seen from behind is lit as its back.
    bool DoubleSided = false;
};

struct GlLitUniforms {
    int ViewProj, AmbientSky, AmbientEquator, AmbientGround, SunOn,
        SunDirection, SunRadiance, ShadowMap, LightViewProj, ShadowTexel, ShadowNormalOffset, ShadowStrength,
        ShadowDistance, LightPosRange, LightRadiance, FogColor, FogParams, CameraPos, Base, Emission;
};

struct GlLitProgram {
    GlProgram Program;
    GlLitUniforms U{};
    // The camera pass whose shared uniforms this program holds.
    std::uint64_t Pass = 0;
};

// The lit shader built per variant on first use, so each draw runs only the lighting it
// needs (the software rasteriser pays for every branch a shader has).
class GlLitPrograms {
public:
    static constexpr int MaxLights = 8;

    // Throws InvalidOperationError when the variant does not build on this driver.
    GlLitProgram& Get(const GlLitVariant& variant);
    // Builds the common variant and lets it go unless it was in use; throws as Get does.
    void Check();

private:
    static std::size_t IndexOf(const GlLitVariant& variant);

    // Shadow modes x light counts x fog modes x the five flags.
    static constexpr std::size_t Count = 3 * (MaxLights + 1) * 4 * 32;
    std::array<std::unique_ptr<GlLitProgram>, Count> programs_;
};

} // namespace Engine
