/*
 * Turns a variant into a slot number and keeps one linked lit program per slot, built the first
 * time it is asked for. Get returns a filled slot at once; otherwise it writes the variant as
 * #define lines ahead of the shared shader sources, builds the program and looks up its uniforms.
 * Check runs the same path for the default variant, so a driver that can't build it fails there.
 */
#include "Engine/Backends/GL/GlLitPrograms.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Engine/Backends/GL/GlShaders.h"

namespace Engine {

// Mixed-radix number, each field scaled by the sizes of those after it. Shadow 1, two lights, no
// fog and vertex colours give (1 * 9 + 2) * 4 + 0 = 44, then 44 * 32 + 4 = 1412. The clamps keep
// the largest result at Count - 1.
std::size_t GlLitPrograms::IndexOf(const GlLitVariant& v) {
    const int shadow = std::clamp(v.Shadow, 0, 2);
    const int lights = std::clamp(v.Lights, 0, MaxLights);
    const int fog = std::clamp(v.Fog, 0, 3);
    std::size_t index = static_cast<std::size_t>((shadow * (MaxLights + 1) + lights) * 4 + fog);
    for (const bool flag : {v.Unlit, v.Merged, v.VertexColors, v.FlatNormals, v.DoubleSided}) index = index * 2 + (flag ? 1 : 0);
    return index;
}

void GlLitPrograms::Check() {
    const std::size_t index = IndexOf({});
    // Noted before Get fills the slot, so a program already handed out by reference is not
    // destroyed.
    const bool had = programs_[index] != nullptr;
    Get({});
    if (!had) programs_[index].reset();
}

GlLitProgram& GlLitPrograms::Get(const GlLitVariant& v) {
    // Same clamps as IndexOf, so the source built always matches its slot.
    const int shadow = std::clamp(v.Shadow, 0, 2);
    const int lights = std::clamp(v.Lights, 0, MaxLights);
    const int fog = std::clamp(v.Fog, 0, 3);
    const std::size_t index = IndexOf(v);
    // Ambient light and the sun once for the whole face: flat normals, one side.
    const bool faceLight = v.FlatNormals && !v.DoubleSided && !v.Unlit;
    auto& slot = programs_[index];
    if (slot) return *slot;

    const std::string defines = "#define SHADOW_MODE " + std::to_string(shadow) + "\n#define LIGHT_COUNT " +
                                std::to_string(lights) + "\n#define FOG_MODE " + std::to_string(fog) +
                                "\n#define UNLIT " + (v.Unlit ? "1" : "0") + "\n#define MERGED " + (v.Merged ? "1" : "0") +
                                "\n#define VERTEX_COLORS " + (v.VertexColors ? "1" : "0") +
                                "\n#define FLAT_NORMALS " + (v.FlatNormals ? "1" : "0") +
                                "\n#define FACE_LIGHT " + (faceLight ? "1" : "0") + "\n";
    // GLSL wants #version ahead of everything but comments and white space, so the defines follow
    // it.
    const std::string vertex = "#version 330 core\n" + defines + GlShaders::LitVertexMain;
    const std::string fragment = "#version 330 core\n" + defines + GlShaders::Common + GlShaders::LitFragmentMain;
    const std::string name = "Lit (shadow " + std::to_string(shadow) + ", lights " + std::to_string(lights) + ", fog " +
                             std::to_string(fog) + (v.Unlit ? ", unlit" : "") + (v.Merged ? ", merged" : "") +
                             (v.VertexColors ? ", vertex colours" : "") + (v.FlatNormals ? ", flat" : "") + (v.DoubleSided ? ", double-sided" : "") +
                             (faceLight ? ", face light)" : ")");
    std::unique_ptr<GlLitProgram> program(new GlLitProgram{GlProgram(vertex.c_str(), fragment.c_str(), name)});
    const auto at = [&](const char* uniform) { return program->Program.Location(uniform); };
    // Filled by position: the order must match the fields of GlLitUniforms, all ints, so a swap
    // would still compile.
    program->U = {at("uViewProj"), at("uAmbientSky"), at("uAmbientEquator"), at("uAmbientGround"), at("uSunOn"), at("uSunDirection"),
                  at("uSunRadiance"), at("uShadowMap"), at("uLightViewProj"), at("uShadowTexel"),
                  at("uShadowNormalOffset"), at("uShadowStrength"), at("uShadowDistance"), at("uLightPosRange"),
                  at("uLightRadiance"), at("uFogColor"), at("uFogParams"), at("uCameraPos"), at("uBase"),
                  at("uEmission")};
    // Stored last, so a build that throws leaves the slot empty.
    slot = std::move(program);
    return *slot;
}

} // namespace Engine
