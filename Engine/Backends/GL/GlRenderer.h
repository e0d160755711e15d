#pragma once
#ifndef GARDEN_BACKEND_GL
#error "Engine/Backends/GL is for the app and the tests that link garden_backend_gl"
#endif
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Overlay2D;

struct GlRenderStats {
    int Cameras = 0;
    int DrawCalls = 0;
    // Of those, the lit pass's (sky included) and the shadow map's.
    int LitDrawCalls = 0;
    int ShadowDrawCalls = 0;
    // Triangles sent to the lit pass (instances counted) and to the shadow map.
    long LitTriangles = 0;
    long ShadowTriangles = 0;
    // Of the lit ones, those drawn looking up the sun's shadow map.
    long ShadowedTriangles = 0;
    int DrawnRenderers = 0;
    int CulledRenderers = 0;
    int ShadowCasters = 0;
    int Particles = 0;
    int OverlayBatches = 0;
    // Overlay triangles written into the depth buffer ahead of the 3D, since they paint over it.
    long OverlayMaskedTriangles = 0;
    // Static batches drawn, and merged again this frame because a member changed.
    int StaticBatches = 0;
    int BatchRebuilds = 0;
    // The sun's shadow map from an earlier frame served again.
    bool ShadowMapKept = false;
    // The static casters' own shadow map was drawn this frame.
    bool StaticShadowDrawn = false;
    // Texels of the static map copied under the moving casters this frame.
    int ShadowTexelsRestored = 0;
};

// The forward renderer of the render model. Each frame it takes the renderers' queued
// changes (see Renderer), then draws every active camera in depth order at the screen size
// (Screen::Width x Height): sun shadow map (kept while it still serves), lit meshes front
// to back with their colour and emission overrides (static ones merged per look and patch
// of ground), the sky behind them, transparent meshes back to front, lines and particles;
// then the 2D layer over everything. Everything is culled by the camera's frustum, and
// casters by the sun's. Needs a current GL 3.3 core context for its whole life (the window's).
class GlRenderer {
public:
    // overlay may be null (no 2D layer). Throws InvalidOperationError when a shader
    // does not build on this driver.
    explicit GlRenderer(const Overlay2D* overlay = nullptr);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void SetOverlay(const Overlay2D* overlay);
    // Whether the 3D under the overlay's fully opaque parts is skipped rather than shaded
    // and painted over (on by default; the picture is the same either way).
    void SetMaskUnderOpaqueOverlay(bool mask);
    // Draws into the window's back buffer.
    void Render();
    // What was drawn last, RGBA8 with the top row first (as PNG files hold it); read
    // before the buffers are swapped.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;
    const GlRenderStats& LastStats() const;
    // Waits until the driver has finished every drawing command (for timing).
    void Finish() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Engine
