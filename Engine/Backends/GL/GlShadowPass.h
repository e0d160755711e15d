#pragma once
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Engine/Backends/GL/GlFrame.h"
#include "Engine/Backends/GL/GlInstances.h"
#include "Engine/Backends/GL/GlMeshCache.h"
#include "Engine/Backends/GL/GlProgram.h"
#include "Engine/Backends/GL/GlRenderer.h"

namespace Engine {

class Camera;
class GlMeshCache;
class GlSceneCache;
struct GlDrawRecord;

// The sun's shadow map for one camera: merged static casters, with the renderers drawn on
// their own on top. Before those are drawn, the static depth of the patch they cover is
// copied aside; when only they changed, the map gets that patch back and they are drawn
// again, the static casters untouched. The map is kept while it still serves. Needs the GL
// context for its whole life.
class GlShadowPass {
public:
    GlShadowPass();
    ~GlShadowPass();
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;

    void Render(const Camera& camera, const GlFrame::Environment& env, GlSceneCache& scene, GlMeshCache& meshes,
                GlRenderStats& stats);

    // For a camera that draws nothing receiving shadows: no map this pass, and the kept one
    // stays kept for the camera that needs it.
    void Skip() { ready_ = false; }

    // What the lit pass samples, valid after Render.
    bool Ready() const { return ready_; }
    unsigned int SampledTexture() const { return sampled_; }
    const glm::mat4& LightViewProj() const { return lightViewProj_; }
    float Texel() const { return texel_; }
    // A texel's width in the world.
    float WorldTexel() const { return size_ > 0 ? 2.0f * key_.Radius / static_cast<float>(size_) : 0.0f; }
    float NormalOffset() const { return normalOffset_; }
    float Distance() const { return distance_; }

private:
    // What the map was last drawn for.
    struct Key {
        bool Valid = false;
        const Camera* Viewer = nullptr;
        int Size = 0;
        float Distance = 0.0f;
        glm::vec3 Sun{0.0f};
        glm::vec3 Centre{0.0f};
        float Radius = 0.0f;
    };

    // A rectangle of texels, [X0, X1) x [Y0, Y1).
    struct Patch {
        int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
        bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
    };

    void EnsureMaps();
    void CopyPatch(const Patch& patch, bool intoMap);
    void SaveUnder(const Patch& patch);
    Patch Reach(const std::vector<const GlDrawRecord*>& casters) const;
    std::pair<glm::vec3, float> ShadowedSphere(const Camera& camera) const;
    void FitLightView(const glm::vec3& centre, float radius, const glm::vec3& sunDirection);
    void BeginDraw(unsigned int fbo);
    void EndDraw();

    GlProgram program_;
    unsigned int fbo_ = 0, texture_ = 0;
    // The static depth under the moving casters, in its lower left corner.
    unsigned int underFbo_ = 0, underTexture_ = 0;
    int underWidth_ = 0, underHeight_ = 0;
    unsigned int sampled_ = 0;
    int size_ = 0;
    Key key_;
    glm::mat4 lightViewProj_{1.0f};
    float texel_ = 0.0f;
    float normalOffset_ = 0.0f;
    float distance_ = 0.0f;
    bool ready_ = false;
    // Where the moving casters were drawn over the static ones (whose depth there is kept
    // aside); empty when the map holds the static casters alone.
    Patch under_;
    struct CasterDraw {
        const GlMeshCache::Entry* Gpu;
        int SubMesh;
        const GlDrawRecord* Record;
        // Drawn with its back faces culled: they never hold the nearest depth.
        bool Cull;
    };
    // Kept between frames so a frame does not allocate.
    std::vector<const GlDrawRecord*> loose_;
    std::vector<CasterDraw> draws_;
    GlInstanceBuffer instances_;
};

} // namespace Engine
