#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Engine/Backends/GL/GlFrame.h"
#include "Engine/Backends/GL/GlInstances.h"
#include "Engine/Backends/GL/GlLitPrograms.h"
#include "Engine/Backends/GL/GlMeshCache.h"
#include "Engine/Backends/GL/GlProgram.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/GlSceneCache.h"
#include "Engine/Render/Bounds.h"

namespace Engine {

class Camera;
class GlShadowPass;

// One camera's meshes: opaque geometry front to back (hidden fragments fail the depth test
// before shading), the sky in what no opaque surface covered, then transparent sub-meshes
// back to front, each draw with the lit program variant it needs. Renderers on their own
// that share a mesh and a program are one instanced draw, placed by its nearest member;
// their point lights are pooled for the draw (a light that reaches no part of a member adds
// nothing to it). Needs the GL context for its whole life.
class GlLitPass {
public:
    GlLitPass();
    ~GlLitPass();
    GlLitPass(const GlLitPass&) = delete;
    GlLitPass& operator=(const GlLitPass&) = delete;

    // Leaves depth writes on.
    void Render(const Camera& camera, const GlFrame::Environment& env, const glm::mat4& viewProj, bool drawSky,
                const GlShadowPass& shadow, GlSceneCache& scene, GlMeshCache& meshes, GlRenderStats& stats);

private:
    // What every lit program of this camera pass shares.
    struct PassState {
        std::uint64_t Id = 0;
        glm::mat4 ViewProj{1.0f};
        glm::vec3 CameraPos{0.0f};
        // Screen pixels a metre covers at a metre's distance (at any distance when orthographic).
        float PixelsPerUnit = 1.0f;
        bool Orthographic = false;
        const GlFrame::Environment* Env = nullptr;
        const GlShadowPass* Shadow = nullptr;
        GlRenderStats* Stats = nullptr;
    };
    // A sub-mesh of a renderer on its own, and what decides which draw it joins.
    struct LooseDraw {
        const GlMeshCache::Entry* Gpu;
        int SubMesh;
        GlLitProgram* Program;
        bool DoubleSided;
        int LightCount;
        std::array<const GlFrame::PointLightData*, GlFrame::MaxPointLights> Lights;
        float Distance;
        std::uint32_t Instance; // into instances_
        // The program's variant before its lights are counted in, and whether more lights
        // reach it than it takes (it cannot then share another's).
        GlLitVariant Wanted;
        bool Crowded;
    };
    // One draw: a merged batch, or instances [First, First + Count) of one loose draw's kind.
    struct OpaqueItem {
        float Distance;
        const GlStaticBatch* Batch;
        const LooseDraw* Kind;
        std::uint32_t First;
        std::uint32_t Count;
        int Form; // a batch's, see GlSceneCache::FormOf
    };
    struct TransparentItem {
        float Distance;
        LooseDraw Draw;
    };

    void ApplyPassUniforms(GlLitProgram& program);
    int PickLights(const Bounds& bounds, std::array<const GlFrame::PointLightData*, GlFrame::MaxPointLights>& out,
                   bool* crowded = nullptr) const;
    // The variant a draw needs and the lights it takes.
    GlLitVariant Wanted(const Bounds& bounds, bool receive, const GlLitVariant& look,
                        std::array<const GlFrame::PointLightData*, GlFrame::MaxPointLights>& lights, int& lightCount,
                        bool* crowded = nullptr);
    void Use(GlLitProgram& program, bool doubleSided, int lightCount,
             const std::array<const GlFrame::PointLightData*, GlFrame::MaxPointLights>& lights);
    void DrawInstances(const LooseDraw& kind, std::uint32_t first, std::uint32_t count);
    void RenderSky();
    // 0 by day, 1 by night, 2 in between (see GlShaders::SkyFragmentMain).
    const GlProgram& Sky(int kind);

    GlLitPrograms programs_;
    std::array<std::unique_ptr<GlProgram>, 3> skies_;
    unsigned int emptyVao_ = 0;
    PassState pass_;
    GlLitProgram* current_ = nullptr;
    // Kept between frames so a frame does not allocate.
    std::vector<OpaqueItem> opaque_;
    std::vector<TransparentItem> transparent_;
    std::vector<LooseDraw> loose_;
    std::vector<GlInstance> looseInstances_;
    GlInstanceBuffer instances_;
};

} // namespace Engine
