#pragma once
#include <chrono>
#include <cstdint>

namespace Engine {

// Frame time as the game reads it. Scaled delta is the frame's real delta capped at
// MaximumDeltaTime (1/3 s) and multiplied by TimeScale; a time scale of 0 stops scaled
// time. Unscaled values ignore both.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Scaled seconds since start-up and since the last single scene load.
    static double TimeSinceStartup();
    static double TimeSinceLevelLoad();
    // Unscaled seconds since start-up and since the last single scene load.
    static double UnscaledTime();
    static double UnscaledTimeSinceLevelLoad();
    static std::int64_t FrameCount();
    static float MaximumDeltaTime();
    static std::chrono::system_clock::time_point UtcNow();

    // Driven by the engine loop.
    static void BeginFrame(float realDeltaSeconds);
    static void MarkLevelLoaded();
    static void Reset();
    // Tests may pin "now".
    static void SetUtcNowOverride(std::chrono::system_clock::time_point now);
    static void ClearUtcNowOverride();
};

} // namespace Engine
