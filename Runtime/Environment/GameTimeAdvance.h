#pragma once

namespace Runtime::Environment {

enum class GameTimeAdvanceKind {
    // From the clock's per-frame tick.
    Automatic = 0,
    // From a skip request.
    Skip = 1,
};

// One advance of game time. Progression seconds are real seconds times the clock's time
// scale; game hours are progression seconds x 24 / the day length.
struct GameTimeAdvance {
    float ProgressionSeconds = 0.0f;
    float GameHours = 0.0f;
    GameTimeAdvanceKind Kind = GameTimeAdvanceKind::Automatic;
};

} // namespace Runtime::Environment
