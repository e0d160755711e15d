/*
 * Turns a duration (mode, unit and value) into seconds of progression and back, and reads one from
 * JSON. Progression seconds are the common ground: ToProgressionSeconds produces them, and
 * ConvertDisplay starts from them to state the same length in another mode or unit. The day length
 * is passed to each conversion because the object doesn't store it. Results are built through the
 * three-argument constructor, which turns a negative value into 0.
 */
#include "Runtime/Environment/GameDuration.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Core/Errors.h"
#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/JsonFields.h"

namespace Runtime::Environment {
namespace {

// NaN and infinities count as 0 too: a process must neither finish never nor compare
// false against every elapsed time.
float NonNegative(float value) { return !std::isfinite(value) || value < 0.0f ? 0.0f : value; }

// An enum can hold a cast number outside its named values, so the throw after the switch catches
// those.
float SecondsPerUnit(GameDurationUnit unit) {
    switch (unit) {
    case GameDurationUnit::Seconds: return 1.0f;
    case GameDurationUnit::Minutes: return 60.0f;
    case GameDurationUnit::Hours: return 3600.0f;
    }
    throw Engine::ArgumentOutOfRangeError("The duration unit " + std::to_string(static_cast<int>(unit)) +
                                          " is not known.");
}

void RequireDayLength(float realSecondsPerGameDay) {
    if (!std::isfinite(realSecondsPerGameDay) || realSecondsPerGameDay <= 0.0f) {
        throw Engine::ArgumentOutOfRangeError(
            "realSecondsPerGameDay must be a finite number above 0.");
    }
}

// Names must be listed in the order of the enum's numbers, starting at 0, because the position
// found is cast to E: "Hours" at index 2 becomes GameDurationUnit::Hours. Matching is
// case-sensitive. A wrong name, a number out of range, a fraction such as 1.0 and other JSON types
// all end at Fail.
template <class E>
E ReadEnum(const nlohmann::json& data, const char* field, E fallback, std::initializer_list<const char*> names,
           const Engine::AssetLoadContext& context) {
    const auto it = data.find(field);
    if (it == data.end() || it->is_null()) return fallback;
    if (it->is_string()) {
        const auto text = it->get<std::string>();
        int index = 0;
        for (const char* name : names) {
            if (text == name) return static_cast<E>(index);
            ++index;
        }
    } else if (it->is_number_integer()) {
        const auto value = it->get<long long>();
        if (value >= 0 && value < static_cast<long long>(names.size())) return static_cast<E>(value);
    }
    context.Fail(std::string(field) + " has an unknown value " + it->dump());
}

} // namespace

GameDuration::GameDuration(GameDurationMode mode, GameDurationUnit unit, float value)
    : mode_(mode), unit_(unit), value_(NonNegative(value)) {}

float GameDuration::ToProgressionSeconds(float realSecondsPerGameDay) const {
    RequireDayLength(realSecondsPerGameDay);
    // Computed in double so that large floats don't overflow midway. With a 240-second day, 2 game
    // hours are 7200 * 240 / 86400 = 20 progression seconds; 2 real hours stay 7200.
    const double seconds = static_cast<double>(NonNegative(value_)) * SecondsPerUnit(unit_);
    const double progression =
        mode_ == GameDurationMode::GameTime ? seconds * realSecondsPerGameDay / SecondsPerGameDay : seconds;
    // A huge finite value stays the longest finite time rather than overflowing.
    return static_cast<float>(std::min(progression, static_cast<double>(std::numeric_limits<float>::max())));
}

GameDuration GameDuration::ConvertDisplay(GameDurationMode targetMode, GameDurationUnit targetUnit,
                                          float realSecondsPerGameDay) const {
    // This call also rejects a bad day length before the division below uses it. With a 240-second
    // day, 20 progression seconds shown as game minutes are 20 * 86400 / 240 = 7200 seconds, so
    // 120.
    const double progression = ToProgressionSeconds(realSecondsPerGameDay);
    const double seconds = targetMode == GameDurationMode::GameTime
                               ? progression * SecondsPerGameDay / realSecondsPerGameDay
                               : progression;
    const double converted = seconds / SecondsPerUnit(targetUnit);
    return GameDuration(targetMode, targetUnit,
                        static_cast<float>(std::min(converted, static_cast<double>(std::numeric_limits<float>::max()))));
}

GameDuration GameDuration::WithValue(float nextValue) const { return GameDuration(mode_, unit_, nextValue); }

GameDuration GameDuration::Read(const nlohmann::json& data, const Engine::AssetLoadContext& context) {
    if (!data.is_object()) context.Fail("a duration must be an object with Mode, Unit and Value");
    const GameDuration defaults;
    const auto mode = ReadEnum(data, "Mode", defaults.mode_, {"RealTime", "GameTime"}, context);
    const auto unit = ReadEnum(data, "Unit", defaults.unit_, {"Seconds", "Minutes", "Hours"}, context);
    const float value = Engine::ReadFloat(data, "Value", defaults.value_, context);
    // Checked before construction, since the constructor would quietly turn a NaN or infinity into
    // 0.
    if (!std::isfinite(value)) context.Fail("a duration's Value must be a finite number");
    return GameDuration(mode, unit, value);
}

} // namespace Runtime::Environment
