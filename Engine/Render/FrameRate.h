#pragma once

namespace Engine {

// The frame rate the desktop loop aims for; 0 or less means as fast as vsync allows.
class FrameRate {
public:
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

} // namespace Engine
