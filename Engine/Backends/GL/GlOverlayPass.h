#pragma once
#include <cstdint>
#include <unordered_map>

#include "Engine/Backends/GL/GlProgram.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Render/IOverlay2D.h"

namespace Engine {

class Overlay2D;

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

private:
    struct Texture {
        unsigned int Texture = 0;
        std::uint64_t Version = 0;
        int Width = 0;
        int Height = 0;
    };
    void SyncTextures(const Overlay2D& overlay);

    GlProgram program_;
    unsigned int vao_ = 0, vbo_ = 0, ebo_ = 0;
    unsigned int white_ = 0;
    std::unordered_map<OverlayTexture, Texture> textures_;
};

} // namespace Engine
