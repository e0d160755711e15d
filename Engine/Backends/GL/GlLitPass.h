#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Engine/Backends/GL/GlFrame.h"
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
// back to front, each draw with the lit program variant it needs. Needs the GL context for
// its whole life.
class GlLitPass {
public:
    GlLitPass();
    ~GlLitPass();
    GlLitPass(const GlLitPass&) = delete;
    GlLitPass& operator=(const GlLitPass&) = delete;

    // Leaves depth writes on.
    void Render(const Camera& camera, const GlFrame::Environment& env, const glm::mat4& viewProj, bool drawSky,
                const GlShadowPass& shadow, const GlSceneCache& scene, GlMeshCache& meshes, GlRenderStats& stats);

private:
    // What every lit program of this camera pass shares.
    struct PassState {
        std::uint64_t Id = 0;
        glm::mat4 ViewProj{1.0f};
        glm::vec3 CameraPos{0.0f};
        const GlFrame::Environment* Env = nullptr;
        const GlShadowPass* Shadow = nullptr;
        GlRenderStats* Stats = nullptr;
    };
    struct OpaqueItem {
        float Distance;
        const GlStaticBatch* Batch;
        const GlDrawRecord* Record;
    };
    struct TransparentItem {
        float Distance;
        const GlDrawRecord* Record;
        int SubMesh;
    };

    void ApplyPassUniforms(GlLitProgram& program);
    int PickLights(const Bounds& bounds, std::array<const GlFrame::PointLightData*, GlFrame::MaxPointLights>& out) const;
    void BeginDraw(const Bounds& bounds, bool receive, const GlLook& look, const glm::mat4& model, const glm::mat3& normal);
    void DrawRecordSub(const GlDrawRecord& record, int subMesh, const GlMeshCache::Entry& gpu);
    void RenderSky();

    GlLitPrograms programs_;
    GlProgram sky_;
    unsigned int emptyVao_ = 0;
    PassState pass_;
    GlLitProgram* current_ = nullptr;
    // Kept between frames so a frame does not allocate.
    std::vector<OpaqueItem> opaque_;
    std::vector<TransparentItem> transparent_;
};

} // namespace Engine
