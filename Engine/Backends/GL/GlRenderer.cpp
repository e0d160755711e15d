/*
 * Draws one frame: the active cameras in turn, then the overlay across the whole window. Render
 * brings the scene cache up to date, sorts the cameras and gathers fog, ambient light, sun and
 * point lights once for them to share; RenderCamera then goes through shadow map, clear, overlay
 * mask, lit meshes, effects and sprites. The passes are handed the same Stats, which are reset at
 * the start of a frame. GL state carries over from one step to the next, so their order matters.
 */
#include "Engine/Backends/GL/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <epoxy/gl.h>
#include <malloc.h>

#include "Engine/Backends/GL/GlEffectsPass.h"
#include "Engine/Backends/GL/GlFrame.h"
#include "Engine/Backends/GL/GlLitPass.h"
#include "Engine/Backends/GL/GlMeshCache.h"
#include "Engine/Backends/GL/GlOverlayPass.h"
#include "Engine/Backends/GL/GlSceneCache.h"
#include "Engine/Backends/GL/GlShadowPass.h"
#include "Engine/Backends/GL/GlSpritePass.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Overlay2D.h"
#include "Engine/Render/QualitySettings.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/Layers.h"

namespace Engine {
namespace {

using GlFrame::Environment;
using GlFrame::ToLinear;

} // namespace

// Scene is built with a reference to Meshes, so Meshes is declared first: constructed before it
// and destroyed after it.
struct GlRenderer::Impl {
    const Overlay2D* Overlay = nullptr;
    bool MaskUnderOverlay = true;
    GlMeshCache Meshes;
    GlSceneCache Scene{Meshes};
    GlShadowPass Shadow;
    GlLitPass Lit;
    GlEffectsPass Effects;
    GlSpritePass Sprites;
    GlOverlayPass OverlayPass;
    GlRenderStats Stats;
    std::uint64_t Frame = 0;
    // Kept between frames so a frame does not allocate.
    std::vector<Camera*> Cameras;
    Environment Env;

    explicit Impl(const Overlay2D* overlay) : Overlay(overlay) {}

    // Refills the frame's environment in place, keeping its light list's storage.
    void GatherEnvironment(Environment& env) const {
        auto lights = std::move(env.PointLights);
        lights.clear();
        // A fresh Environment drops last frame's fog mode and sun values, which the branches below
        // set only when they apply.
        env = Environment{};
        env.PointLights = std::move(lights);
        if (RenderSettings::Fog()) {
            switch (RenderSettings::GetFogMode()) {
            case FogMode::Linear: env.FogMode = 1; break;
            case FogMode::Exponential: env.FogMode = 2; break;
            case FogMode::ExponentialSquared: env.FogMode = 3; break;
            }
        }
        env.FogColor = ToLinear(glm::vec3(RenderSettings::FogColor()));
        env.FogParams = {RenderSettings::FogStartDistance(), RenderSettings::FogEndDistance(),
                         RenderSettings::FogDensity()};
        env.AmbientSky = ToLinear(glm::vec3(RenderSettings::AmbientFor(1.0f)));
        env.AmbientEquator = ToLinear(glm::vec3(RenderSettings::AmbientFor(0.0f)));
        env.AmbientGround = ToLinear(glm::vec3(RenderSettings::AmbientFor(-1.0f)));
        env.Sun = RenderSettings::EffectiveSun();
        if (env.Sun) {
            env.SunDirection = glm::normalize(env.Sun->Direction());
            env.SunRadiance = ToLinear(glm::vec3(env.Sun->Color())) * std::max(env.Sun->Intensity(), 0.0f);
            env.Shadows = env.Sun->Shadows() != LightShadows::None && QualitySettings::Current().Shadows &&
                          env.Sun->Intensity() > 0.0f;
        }
        for (Light* light : Light::ActiveLights()) {
            if (light->Type() != LightType::Point || !light->IsActiveAndEnabled()) continue;
            // Written as !(x > 0) so that a NaN intensity or range is skipped along with zero and
            // negative ones.
            if (!(light->Intensity() > 0.0f) || !(light->Range() > 0.0f)) continue;
            env.PointLights.push_back({light->Position(), light->Range(),
                                       ToLinear(glm::vec3(light->Color())) * light->Intensity(), light->Intensity()});
        }
    }

    // Whether anything in the camera's layers receives shadows; an overlay camera (the UI)
    // would otherwise refit and redraw the sun's map every frame it takes its turn.
    bool DrawsShadowReceivers(std::uint32_t mask) const {
        // Released batches stay in the list with Live false, so they are passed over. The test
        // goes by layer, not by what the camera sees.
        for (const GlStaticBatch& batch : Scene.Batches()) {
            if (batch.Live && batch.IndexCount() > 0 && batch.Look.Receive && LayerMask::Contains(mask, batch.Look.Layer))
                return true;
        }
        for (int handle : Scene.Loose()) {
            const GlDrawRecord& record = Scene.Records()[static_cast<std::size_t>(handle)];
            if (record.Drawn && record.Receive && LayerMask::Contains(mask, record.Layer)) return true;
        }
        return false;
    }

    void RenderCamera(Camera& camera, const Environment& env, int width, int height) {
        if (DrawsShadowReceivers(camera.CullingMask())) {
            Shadow.Render(camera, env, Scene, Meshes, Stats);
        } else {
            Shadow.Skip();
        }

        // The viewport is in fractions of the window and is cut to the unit square first. In a
        // window 1280 wide, X 0.5 with Width 1 becomes Width 0.5, so x = 640 and w = 640.
        const Rect unit = Rect::Intersection(camera.ViewportRect(), Rect(0, 0, 1, 1));
        const int x = static_cast<int>(std::lround(unit.X * static_cast<float>(width)));
        const int y = static_cast<int>(std::lround(unit.Y * static_cast<float>(height)));
        const int w = static_cast<int>(std::lround(unit.Width * static_cast<float>(width)));
        const int h = static_cast<int>(std::lround(unit.Height * static_cast<float>(height)));
        // An empty rectangle ends the camera here: nothing is cleared, and it is not counted in
        // Stats.Cameras.
        if (w <= 0 || h <= 0) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        // glClear ignores the viewport but obeys the scissor and the depth mask. Without the
        // scissor, a camera on part of the window would wipe the others' pictures; with depth
        // writes left off, its depth clear would do nothing.
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);

        const glm::mat4 viewProj = camera.ViewProjectionMatrix();
        const glm::vec4 background = camera.BackgroundColor();
        const bool skybox = camera.ClearFlags() == CameraClearFlags::Skybox;
        switch (camera.ClearFlags()) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(background.r, background.g, background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
        }
        // The overlay paints over its opaque parts at the end; a camera that keeps the depth
        // it finds keeps the mask of the one that cleared it.
        if (Overlay && MaskUnderOverlay && camera.ClearFlags() != CameraClearFlags::Nothing)
            OverlayPass.MaskOpaque(width, height, x, y, w, h, Stats);
        Lit.Render(camera, env, viewProj, skybox, Shadow, Scene, Meshes, Stats);
        Effects.Render(camera, env, viewProj, Stats);
        Sprites.Render(camera, viewProj, Stats);
        // Lifted so that what follows is not cut to this camera's rectangle.
        glDisable(GL_SCISSOR_TEST);
        ++Stats.Cameras;
    }

    void Render() {
        Stats = {};
        const int width = Screen::Width();
        const int height = Screen::Height();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glFrontFace(GL_CW); // left-handed world: front faces wind clockwise
        // Flat normals ride on each triangle's first vertex (see GlMeshLayout).
        glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);

        // Sync comes before any camera, since the shadow receiver test reads the records and
        // batches it refreshes.
        Scene.Sync();
        Stats.BatchRebuilds = Scene.Rebuilt();
        Cameras.clear();
        for (Camera* camera : Camera::AllCameras()) {
            if (camera->IsActiveAndEnabled()) Cameras.push_back(camera);
        }
        // Stable by depth; an insertion sort, since a stable sort would take a buffer each frame.
        for (std::size_t i = 1; i < Cameras.size(); ++i) {
            // Strictly less, so cameras of equal depth stay in the order AllCameras gave them:
            // depths 1, 0, 1 become 0, 1, 1 with the two 1s unswapped.
            for (std::size_t j = i; j > 0 && Cameras[j]->Depth() < Cameras[j - 1]->Depth(); --j)
                std::swap(Cameras[j], Cameras[j - 1]);
        }
        // With no camera nothing else would clear the back buffer, whose content is undefined
        // after a swap, and the overlay would be drawn over leftovers.
        if (Cameras.empty()) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            GatherEnvironment(Env);
            if (Overlay && MaskUnderOverlay) OverlayPass.PrepareMask(*Overlay, width, height);
            for (Camera* camera : Cameras) RenderCamera(*camera, Env, width, height);
        }
        if (Overlay) OverlayPass.Render(*Overlay, width, height, Stats);
        // Frame is raised before the test, so the first collection falls on the 120th frame.
        if (++Frame % 120 == 0) Meshes.Collect();
    }
};

// mallopt acts on the whole process, not just on this renderer; 64 << 20 bytes is 64 MiB. The
// overlay pointer is only stored, so the overlay has to stay alive until SetOverlay replaces it or
// the last Render is done.
GlRenderer::GlRenderer(const Overlay2D* overlay) {
    // Mesa's software rasteriser allocates and frees large buffers on every draw; with
    // glibc's default trimming each frame then pays for fresh pages again (half the
    // frame at 500 draws). Keeping some slack at the top of the heap avoids that.
    mallopt(M_TOP_PAD, 64 << 20);
    impl_ = std::make_unique<Impl>(overlay);
}
GlRenderer::~GlRenderer() = default;

void GlRenderer::SetOverlay(const Overlay2D* overlay) { impl_->Overlay = overlay; }
void GlRenderer::SetMaskUnderOpaqueOverlay(bool mask) { impl_->MaskUnderOverlay = mask; }
void GlRenderer::Render() { impl_->Render(); }
const GlRenderStats& GlRenderer::LastStats() const { return impl_->Stats; }
void GlRenderer::Finish() const { glFinish(); }

std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Packs rows tightly, as the buffer is sized. Under an alignment of 8, rows of 3 pixels (12
    // bytes) would be written 16 bytes apart and run past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one.
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    std::vector<std::uint8_t> flipped(pixels.size());
    // With a height of 3, output row 0 is copied from GL row 2, row 1 from row 1 and row 2 from
    // row 0.
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    }
    return flipped;
}

} // namespace Engine
