#pragma once
#ifndef GARDEN_BACKEND_SDL
#error "Engine/Backends/SDL is for the app and the tests that link garden_backend_sdl"
#endif
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Input/DesktopInputMode.h"
#include "Engine/Input/IInputBackend.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class Host;

// Keyboard, mouse and touch from SDL. The window's event pump hands every event to
// HandleEvent; the input system collects them at the start of each frame. Keys go by
// scancode; key repeats are ignored; losing focus releases everything held. In the
// Mobile mode the left mouse button becomes a finger (other buttons and the wheel are
// ignored) and no mouse is reported present. SDL's own touch-to-mouse and
// mouse-to-touch copies are dropped.
class SdlInputBackend final : public IInputBackend {
public:
    explicit SdlInputBackend(DesktopInputMode mode = DesktopInputMode::Pc);
    ~SdlInputBackend() override;

    // Makes the backend, attaches the window and installs it as the host's input.
    static std::shared_ptr<SdlInputBackend> Install(Host& host, DesktopInputMode mode, SDL_Window* window);

    void HandleEvent(const SDL_Event& event);
    // The window whose coordinates events use and whose pointer is captured or confined.
    void AttachWindow(SDL_Window* window);
    // Window size in the units of mouse events and in pixels; read from the attached
    // window, and set here when there is none (1280x720 until then).
    void SetWindowSize(int width, int height, int pixelWidth, int pixelHeight);

    DesktopInputMode Mode() const { return mode_; }

    void CollectFrameEvents(std::vector<InputEvent>& events) override;
    bool MousePresent() const override { return mode_ == DesktopInputMode::Pc; }
    void SetRelativeMouseMode(bool enabled) override;
    bool RelativeMouseMode() const override;
    void SetCursorVisible(bool visible) override;
    void SetCursorConfined(bool confined) override;

private:
    glm::vec2 ToScreen(float x, float y) const;
    glm::vec2 FromNormalized(float x, float y) const;
    int AllocateFinger();
    void ReleaseFinger(int finger);
    void ReadWindowSize();
    void OnFocusLost();

    DesktopInputMode mode_;
    SDL_Window* window_ = nullptr;
    int width_ = 1280, height_ = 720, pixelWidth_ = 1280, pixelHeight_ = 720;
    std::vector<InputEvent> pending_;
    // SDL's (touch device, finger) to our small finger ids.
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
    std::optional<int> mouseFinger_;
    std::vector<int> busyFingers_;
    // A released id is handed out again only after this collect, so one frame never
    // holds two touches with the same id.
    std::map<int, std::uint64_t> coolingFingers_;
    std::uint64_t collects_ = 0;
    bool relative_ = false;
    bool visible_ = true;
    bool confined_ = false;
    bool warnedRelative_ = false;
};

} // namespace Engine
