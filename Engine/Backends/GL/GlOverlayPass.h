#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Engine/Backends/GL/GlProgram.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Render/IOverlay2D.h"

namespace Engine {

class Overlay2D;
struct OverlayTextureData;

// The 2D layer over the whole screen: the overlay's textures uploaded as their versions
// move, its items drawn in order, consecutive ones with the same texture and clip in one
// call. Needs the GL context for its whole life.
class GlOverlayPass {
public:
    GlOverlayPass();
    ~GlOverlayPass();
    GlOverlayPass(const GlOverlayPass&) = delete;
    GlOverlayPass& operator=(const GlOverlayPass&) = delete;

    void Render(const Overlay2D& overlay, int width, int height, GlRenderStats& stats);

    // Picks, once a frame before the cameras draw, every triangle Render will draw fully
    // opaque, and uploads them with the overlay's vertices (which Render then keeps).
    void PrepareMask(const Overlay2D& overlay, int width, int height);
    // Writes the near plane into the window's depth buffer (colour untouched) under the
    // triangles PrepareMask picked, so the 3D pixels they paint over fail the depth test
    // instead of being shaded. The camera's viewport (x, y, w, h) bounds it; it leaves the
    // viewport and scissor on that rectangle, depth LEQUAL, blending off, culling on.
    void MaskOpaque(int width, int height, int x, int y, int w, int h, GlRenderStats& stats);

private:
    struct Texture {
        unsigned int Texture = 0;
        std::uint64_t Version = 0;
        int Width = 0;
        int Height = 0;
    };
    // Summed counts of the texels below full alpha, (Width + 1) x (Height + 1), built the
    // first time a triangle asks about that version of the texture.
    struct Coverage {
        std::uint64_t Version = 0;
        int Width = 0;
        int Height = 0;
        std::vector<std::uint32_t> Sums;
    };
    struct MaskRun {
        std::uint32_t FirstIndex = 0;
        std::uint32_t IndexCount = 0;
        std::optional<Rect> Clip;
    };
    void SyncTextures(const Overlay2D& overlay);
    // Whether every texel bilinear filtering can read for UVs within [uvMin, uvMax] is opaque.
    bool SamplesOnlyOpaque(OverlayTexture id, const OverlayTextureData& data, glm::vec2 uvMin, glm::vec2 uvMax);

    GlProgram program_;
    unsigned int vao_ = 0, vbo_ = 0, ebo_ = 0, maskEbo_ = 0;
    // This frame's vertices are up already (PrepareMask put them there).
    bool verticesUploaded_ = false;
    unsigned int white_ = 0;
    std::unordered_map<OverlayTexture, Texture> textures_;
    std::unordered_map<OverlayTexture, Coverage> coverage_;
    std::vector<std::uint32_t> maskIndices_;
    std::vector<MaskRun> maskRuns_;
};

} // namespace Engine
