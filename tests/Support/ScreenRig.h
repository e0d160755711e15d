#pragma once
#include <memory>
#include <string>

#include "Engine/Host.h"

namespace Engine {
class GlRenderer;
class Overlay2D;
class SdlWindow;
} // namespace Engine

namespace TestSupport {

// A window on the current (Xvfb) display, a host with Bullet physics and a GL renderer drawing into it, for
// tests that look at pixels. The render, quality and screen statics are reset on open and
// on close so one test's look never leaks into the next.
class ScreenRig {
public:
    // Null, with the reason in error, when no window opens.
    static std::unique_ptr<ScreenRig> Open(int width, int height, const Engine::HostOptions& hostOptions,
                                           std::string& error);
    ~ScreenRig();
    ScreenRig(const ScreenRig&) = delete;
    ScreenRig& operator=(const ScreenRig&) = delete;

    Engine::SdlWindow& Window() { return *window_; }
    Engine::Host& Host() { return *host_; }
    Engine::Overlay2D& Overlay() { return *overlay_; }
    Engine::GlRenderer& Renderer() { return *renderer_; }

private:
    ScreenRig() = default;
    std::unique_ptr<Engine::SdlWindow> window_;
    std::unique_ptr<Engine::Host> host_;
    Engine::Overlay2D* overlay_ = nullptr;
    std::unique_ptr<Engine::GlRenderer> renderer_;
};

} // namespace TestSupport
