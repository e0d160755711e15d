#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Engine { class AssetLoadContext; }

namespace Runtime::Environment {

enum class GameDurationMode { RealTime = 0, GameTime = 1 };
enum class GameDurationUnit { Seconds = 0, Minutes = 1, Hours = 2 };

// How long a process takes, as config assets state it: real seconds, or time on the
// game's 24-hour clock. Never negative: a negative value counts as 0.
class GameDuration {
public:
    static constexpr float SecondsPerGameDay = 86400.0f;

    GameDuration() = default;
    GameDuration(GameDurationMode mode, GameDurationUnit unit, float value);

    GameDurationMode Mode() const { return mode_; }
    GameDurationUnit Unit() const { return unit_; }
    float Value() const { return value_; }

    // Argument-out-of-range for a day length that is not finite and above 0
    // ("realSecondsPerGameDay") and for a unit outside the enumeration ("durationUnit").
    float ToProgressionSeconds(float realSecondsPerGameDay) const;
    GameDuration ConvertDisplay(GameDurationMode targetMode, GameDurationUnit targetUnit,
                                float realSecondsPerGameDay) const;
    GameDuration WithValue(float nextValue) const;

    // Reads {"Mode": "GameTime", "Unit": "Hours", "Value": 2} (mode and unit by name or
    // number); a missing member keeps the default, a bad one fails the asset.
    static GameDuration Read(const nlohmann::json& data, const Engine::AssetLoadContext& context);

    bool operator==(const GameDuration&) const = default;

private:
    GameDurationMode mode_ = GameDurationMode::RealTime;
    GameDurationUnit unit_ = GameDurationUnit::Seconds;
    float value_ = 0.0f;
};

} // namespace Runtime::Environment
