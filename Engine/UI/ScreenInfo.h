#pragma once
#include "Engine/Render/Rect.h"

namespace Engine::UI {

// The screen as the UI sees it in a frame: its size in pixels and the safe area (the
// part not covered by notches and system bars), in pixels from the bottom-left corner.
struct ScreenInfo {
    int Width = 1280;
    int Height = 720;
    Rect SafeArea{0, 0, 1280, 720};
    float Dpi = 96.0f;

    static ScreenInfo FullScreen(int width, int height, float dpi = 96.0f) {
        return {width, height, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), dpi};
    }
    bool operator==(const ScreenInfo&) const = default;
};

} // namespace Engine::UI
