#pragma once
#ifndef GARDEN_BACKEND_SDL
#error "Engine/Backends/SDL is for the app and the tests that link garden_backend_sdl"
#endif
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

struct SdlWindowOptions {
    std::string Title = "Garden";
    int Width = 1280;
    int Height = 720;
    bool Resizable = true;
    bool FullScreen = false;
    bool VSync = true;
};

// The desktop window with its OpenGL 3.3 core context (current on the calling thread
// from creation on). Its drawable size is the engine's screen size and safe area. F11
// and Alt+Enter toggle full screen, as does Screen::SetFullScreen.
//
// Every SDL event the pump takes is handed to the event hooks in the order they were
// added (the SDL input backend subscribes with one); the window then handles quit,
// resize, focus and its own keys.
class SdlWindow {
public:
    // Null, with the reason in error, when SDL video cannot start (no display) or no GL
    // 3.3 core context can be made.
    static std::unique_ptr<SdlWindow> Create(const SdlWindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    using EventHook = std::function<void(const SDL_Event&)>;
    using HookId = std::uint64_t;
    HookId AddEventHook(EventHook hook);
    void RemoveEventHook(HookId id);

    // Takes every waiting event; also applies a full-screen request made through Screen.
    void PumpEvents();
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    void SwapBuffers();

    // In window units (mouse coordinates) and in pixels (what is drawn).
    int Width() const;
    int Height() const;
    int PixelWidth() const;
    int PixelHeight() const;

    bool FullScreen() const { return fullScreen_; }
    void SetFullScreen(bool fullScreen);
    // As asked for; some drivers cannot sync (a warning says so once).
    bool VSync() const { return vsync_; }
    void SetVSync(bool enabled);
    void SetTitle(const std::string& title);
    bool HasFocus() const { return focused_; }

    SDL_Window* Native() const { return window_; }
    // The GL_RENDERER string, for logs.
    const std::string& RendererName() const { return rendererName_; }

    // Raised from PumpEvents.
    Event<bool> FocusChanged;
    Event<bool> MinimizedChanged;
    Event<int, int> Resized; // pixel width and height

private:
    SdlWindow() = default;
    void SyncScreen();
    void HandleOwnEvent(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool quitRequested_ = false;
    bool fullScreen_ = false;
    bool vsync_ = true;
    bool warnedVSync_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    std::string rendererName_;
    struct Hook {
        HookId Id;
        EventHook Fn;
    };
    std::vector<Hook> hooks_;
    HookId nextHook_ = 1;
};

} // namespace Engine
