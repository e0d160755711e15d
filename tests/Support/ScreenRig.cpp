/*
 * Builds window, host, overlay and renderer in that order, and tears the owned parts down
 * explicitly, since the renderer depends on the window's context and on the overlay.
 */
#include "Support/ScreenRig.h"

#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Render/Overlay2D.h"
#include "Engine/Render/QualitySettings.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Screen.h"
#include "Support/TestBackends.h"

namespace TestSupport {
namespace {
void ResetRenderStatics() {
    Engine::RenderSettings::Reset();
    Engine::QualitySettings::Reset();
    Engine::Screen::Reset();
}
} // namespace

std::unique_ptr<ScreenRig> ScreenRig::Open(int width, int height, const Engine::HostOptions& hostOptions,
                                           std::string& error) {
    ResetRenderStatics();
    Engine::SdlWindowOptions options;
    options.Width = width;
    options.Height = height;
    options.Resizable = false;
    options.VSync = false;
    std::unique_ptr<ScreenRig> rig(new ScreenRig());
    rig->window_ = Engine::SdlWindow::Create(options, error);
    // Returning here still runs the destructor on the half-built rig; resetting its empty pointers
    // does nothing, and the statics are reset again.
    if (!rig->window_) return nullptr;
    rig->host_ = std::make_unique<Engine::Host>(hostOptions);
    InstallBulletPhysics(*rig->host_);
    // Installed before the renderer, which takes this pointer; the rig itself does not own the
    // overlay.
    rig->overlay_ = &Engine::Overlay2D::Install(*rig->host_);
    rig->renderer_ = std::make_unique<Engine::GlRenderer>(rig->overlay_);
    return rig;
}

ScreenRig::~ScreenRig() {
    // The renderer needs the window's GL context; the host's scenes go before the window.
    renderer_.reset();
    host_.reset();
    window_.reset();
    ResetRenderStatics();
}

} // namespace TestSupport
