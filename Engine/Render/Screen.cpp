/*
 * Stores the surface size, safe area, DPI and full-screen request in one process-wide state, and
 * raises an event when the size changes. The safe area depends on the size, so SetSafeArea has to
 * follow SetSize.
 */
#include "Engine/Render/Screen.h"

#include <algorithm>

namespace Engine {
namespace {

struct ScreenState {
    int Width = 1280;
    int Height = 720;
    Rect SafeArea{0.0f, 0.0f, 1280.0f, 720.0f};
    float Dpi = 96.0f;
    bool FullScreen = false;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

} // namespace

int Screen::Width() { return State().Width; }
int Screen::Height() { return State().Height; }
Rect Screen::SafeArea() { return State().SafeArea; }
float Screen::Dpi() { return State().Dpi; }
bool Screen::FullScreen() { return State().FullScreen; }
void Screen::SetFullScreen(bool fullScreen) { State().FullScreen = fullScreen; }

Event<int, int>& Screen::Resized() {
    static Event<int, int> resized;
    return resized;
}

void Screen::SetSize(int width, int height) {
    auto& s = State();
    width = std::max(width, 1);
    height = std::max(height, 1);
    const bool changed = width != s.Width || height != s.Height;
    s.Width = width;
    s.Height = height;
    s.SafeArea = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    // Raised last, so handlers that read Screen see the new size and safe area.
    if (changed) Resized().Raise(width, height);
}

void Screen::SetSafeArea(const Rect& area) {
    auto& s = State();
    const Rect whole(0.0f, 0.0f, static_cast<float>(s.Width), static_cast<float>(s.Height));
    // An area wholly outside the screen becomes a zero-sized rectangle.
    s.SafeArea = Rect::Intersection(area, whole);
}

// Zero, negative and NaN values fall back to 96.
void Screen::SetDpi(float dpi) { State().Dpi = dpi > 0.0f ? dpi : 96.0f; }

// Resized is not raised, and its subscribers stay, as the event lives outside this state.
void Screen::Reset() {
    State() = ScreenState{};
}

} // namespace Engine
