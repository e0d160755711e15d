/*
 * Owns an SDL window and its OpenGL 3.3 core context, and keeps the shared Screen state in step
 * with them. Create builds both or returns null with a reason. PumpEvents then drains SDL's queue,
 * passing an event to the hooks first and to HandleOwnEvent after them, and finally carries out
 * full-screen requests made through Screen. Size changes from any of these paths end in
 * SyncScreen, which raises Resized only when the pixel size really differs.
 */
#include "Engine/Backends/SDL/SdlWindow.h"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

#include "Engine/Core/Log.h"
#include "Engine/Render/Screen.h"

namespace Engine {
namespace {

// Call this right after the SDL call that failed, because a later SDL call may replace the error
// text.
std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// A variable that exists but is empty counts as not set.
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

} // namespace

// On failure the error text is filled in and null returned. Once the SdlWindow object exists, an
// early return lets its destructor free whatever was already made.
std::unique_ptr<SdlWindow> SdlWindow::Create(const SdlWindowOptions& options, std::string& error) {
    // Without a display SDL quietly falls back to an invisible off-screen surface; a
    // player would see nothing, so that only happens when asked for by name.
    const bool driverChosen = Set("SDL_VIDEODRIVER");
#if defined(__linux__)
    if (!driverChosen && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
#endif
    // SDL counts subsystem starts, so video that is already running is not started again.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SdlError("SDL could not start its video subsystem");
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver ? driver : "";
    // The earlier check covers Linux only and looks at variables; this one looks at the driver SDL
    // actually picked.
    if (!driverChosen && (driverName == "offscreen" || driverName == "dummy")) {
        error = "no display (SDL found only its '" + driverName + "' video driver)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL video stays up for the rest of the process once started: shutting it down
    // unloads the GL driver, and a later window would pay for loading it again.
    std::unique_ptr<SdlWindow> window(new SdlWindow());

    // These must be set before the window is created, because SDL uses them to choose its pixel
    // format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    // High DPI lets the drawable have more pixels than the window has units, so the two sizes must
    // not be mixed.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.FullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int width = std::max(options.Width, 64);
    const int height = std::max(options.Height, 64);
    window->window_ = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       width, height, flags);
    if (!window->window_) {
        error = SdlError("SDL could not open a window");
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = SdlError("SDL could not make an OpenGL 3.3 core context");
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(window->window_, static_cast<SDL_GLContext>(window->context_)) != 0) {
        error = SdlError("SDL could not make the OpenGL context current");
        return nullptr;
    }
    // epoxy encodes the version as ten times the major plus the minor, so 3.3 is 33, and 31 is
    // reported as 3.1. It asks the current context, so this has to follow SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; this driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    window->rendererName_ = renderer ? renderer : "unknown";
    window->fullScreen_ = options.FullScreen;
    window->SetVSync(options.VSync);
    // Screen must agree with the window before the first PumpEvents, which would otherwise take
    // the difference for a request and switch the mode.
    Screen::SetFullScreen(window->fullScreen_);
    window->SyncScreen();
    Log::Info("Window " + std::to_string(window->PixelWidth()) + "x" + std::to_string(window->PixelHeight()) +
              " on " + window->rendererName_ + " (" + driverName + ")");
    return window;
}

// The context goes before the window it was made for. Either may be null when Create gave up
// halfway.
SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

// Ids come from a rising counter and not from positions in the list, so removing one hook leaves
// the other ids valid.
SdlWindow::HookId SdlWindow::AddEventHook(EventHook hook) {
    const HookId id = nextHook_++;
    hooks_.push_back({id, std::move(hook)});
    return id;
}

void SdlWindow::RemoveEventHook(HookId id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.Id == id; });
}

// Because hooks run from a snapshot, one removed during an event still receives that event, and
// one added starts with the next. A standard exception from a hook is logged and the remaining
// hooks still run.
void SdlWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // A snapshot, so a hook may add or remove hooks.
        const auto hooks = hooks_;
        for (const auto& hook : hooks) {
            try {
                hook.Fn(event);
            } catch (const std::exception& e) {
                Log::Exception(e, "window event hook");
            }
        }
        HandleOwnEvent(event);
    }
    // Other code asks for a mode change by setting Screen's flag; it takes effect here, once the
    // queue is empty.
    if (Screen::FullScreen() != fullScreen_) SetFullScreen(Screen::FullScreen());
    SyncScreen();
}

void SdlWindow::HandleOwnEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: quitRequested_ = true; break;
    case SDL_KEYDOWN: {
        // Holding the key down would otherwise flip the mode again on each repeat.
        if (event.key.repeat != 0) break;
        const SDL_Keycode key = event.key.keysym.sym;
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) SetFullScreen(!fullScreen_);
        break;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Raised only on a real change, so listeners do not see the same state twice in a row.
            if (!focused_) {
                focused_ = true;
                FocusChanged.Raise(true);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (focused_) {
                focused_ = false;
                FocusChanged.Raise(false);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimized_) {
                minimized_ = true;
                MinimizedChanged.Raise(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimized window can come back maximized, so both events end the minimized state.
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimized_) {
                minimized_ = false;
                MinimizedChanged.Raise(false);
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: SyncScreen(); break;
        default: break;
        }
        break;
    default: break;
    }
}

// Screen is updated before Resized is raised, so listeners that read it see the new size. With an
// unchanged size this does nothing, which lets several callers use it freely.
void SdlWindow::SyncScreen() {
    const int w = PixelWidth();
    const int h = PixelHeight();
    if (w != Screen::Width() || h != Screen::Height()) {
        Screen::SetSize(w, h);
        Resized.Raise(w, h);
    }
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

// In window units, which on a high-DPI display can be fewer than the pixels PixelWidth returns.
int SdlWindow::Width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int SdlWindow::Height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

int SdlWindow::PixelWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(window_, &w, nullptr);
    // Kept at 1 or more, so a size of zero never reaches Screen.
    return std::max(w, 1);
}

int SdlWindow::PixelHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &h);
    return std::max(h, 1);
}

void SdlWindow::SetFullScreen(bool fullScreen) {
    if (fullScreen == fullScreen_) return;
    // Saved before the switch, since afterwards SDL would report the full-screen size.
    if (fullScreen) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(SdlError("Could not switch full screen"));
        // Puts the request back to the real state; left as it was, PumpEvents would try again and
        // warn on each call.
        Screen::SetFullScreen(fullScreen_);
        return;
    }
    // Not every window manager (or none at all) gives the old size back.
    if (!fullScreen && windowedWidth_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    // Stored before SyncScreen, so a Resized listener already finds the new mode in Screen.
    fullScreen_ = fullScreen;
    Screen::SetFullScreen(fullScreen);
    SyncScreen();
}

void SdlWindow::SetVSync(bool enabled) {
    // Remembered as asked, so a driver without vsync is told (and warned about) once.
    vsync_ = enabled;
    // The swap interval applies to the current context, so one must be current by now. Failing to
    // turn vsync off is not reported.
    if (SDL_GL_SetSwapInterval(enabled ? 1 : 0) != 0 && enabled && !warnedVSync_) {
        Log::Warning(SdlError("Vsync is not available"));
        warnedVSync_ = true;
    }
}

void SdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

} // namespace Engine
