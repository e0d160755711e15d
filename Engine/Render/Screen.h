#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Render/Rect.h"

namespace Engine {

// The size of the drawing surface in pixels and the part of it that is safe for UI,
// as the game reads them. The desktop window sets them every frame; headless runs keep
// the size they were given (1280 x 720 unless told otherwise). Screen coordinates have
// their origin at the bottom-left corner.
class Screen {
public:
    static int Width();
    static int Height();
    // Pixels, bottom-left origin; the whole screen on desktop.
    static Rect SafeArea();
    static float Dpi();

    // A request the window applies on its next frame.
    static bool FullScreen();
    static void SetFullScreen(bool fullScreen);

    // Raised with the new width and height when the size changes.
    static Event<int, int>& Resized();

    // --- set by the window or a headless run ---
    // Also resets the safe area to the whole screen; sizes below 1 are raised to 1.
    static void SetSize(int width, int height);
    // Clamped to the screen.
    static void SetSafeArea(const Rect& area);
    static void SetDpi(float dpi);
    static void Reset();
};

} // namespace Engine
