/*
 * Holds one process-wide clock state that BeginFrame advances and the getters read. Scaled and
 * unscaled totals grow side by side, and times since a level load are those totals minus the
 * snapshots taken by MarkLevelLoaded. Calendar time is separate and follows the system clock
 * unless pinned.
 */
#include "Engine/Time/Time.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Engine {
namespace {

struct TimeState {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double levelLoadTime = 0.0;
    double levelLoadUnscaledTime = 0.0;
    std::int64_t frameCount = 0;
    std::optional<std::chrono::system_clock::time_point> nowOverride;
};

TimeState& State() {
    static TimeState state;
    return state;
}

constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

} // namespace

float Time::DeltaTime() { return State().delta; }
float Time::UnscaledDeltaTime() { return State().unscaledDelta; }
float Time::TimeScale() { return State().scale; }

void Time::SetTimeScale(float scale) {
    // NaN, infinite and negative scales become 0, so scaled time can stop but not run backwards.
    if (!std::isfinite(scale) || scale < 0.0f) scale = 0.0f;
    State().scale = scale;
}

double Time::TimeSinceStartup() { return State().time; }
double Time::TimeSinceLevelLoad() { return State().time - State().levelLoadTime; }
double Time::UnscaledTime() { return State().unscaledTime; }
double Time::UnscaledTimeSinceLevelLoad() { return State().unscaledTime - State().levelLoadUnscaledTime; }
std::int64_t Time::FrameCount() { return State().frameCount; }
float Time::MaximumDeltaTime() { return kMaximumDeltaTime; }

std::chrono::system_clock::time_point Time::UtcNow() {
    return State().nowOverride ? *State().nowOverride : std::chrono::system_clock::now();
}

void Time::BeginFrame(float realDeltaSeconds) {
    auto& s = State();
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;
    s.unscaledDelta = realDeltaSeconds;
    // The cap comes before the scale, so the result can exceed it: a 0.5 s frame at scale 2 gives
    // about 0.667, while the unscaled delta stays 0.5.
    s.delta = std::min(realDeltaSeconds, kMaximumDeltaTime) * s.scale;
    s.time += s.delta;
    s.unscaledTime += s.unscaledDelta;
    ++s.frameCount;
}

void Time::MarkLevelLoaded() {
    State().levelLoadTime = State().time;
    State().levelLoadUnscaledTime = State().unscaledTime;
}

void Time::Reset() {
    // A pinned time is carried across the reset; ClearUtcNowOverride removes it.
    const auto nowOverride = State().nowOverride;
    State() = TimeState{};
    State().nowOverride = nowOverride;
}

void Time::SetUtcNowOverride(std::chrono::system_clock::time_point now) { State().nowOverride = now; }
void Time::ClearUtcNowOverride() { State().nowOverride.reset(); }

} // namespace Engine
