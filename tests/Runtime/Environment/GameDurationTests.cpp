/*
 * Checks how GameDuration turns a value with a mode and a unit into progression seconds, and how
 * it is shown in another unit or read from asset JSON. Game time is scaled by the length of the
 * day, while real time is plain seconds, minutes or hours. Bad values are mended quietly when a
 * duration is made, but a bad day length or an unknown unit throws when it is converted. Malformed
 * JSON throws an error that begins with the asset's name.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Core/Errors.h"
#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/ConfigAssetError.h"
#include "Runtime/Environment/GameDuration.h"

namespace {

using Runtime::Environment::GameDuration;
using Runtime::Environment::GameDurationMode;
using Runtime::Environment::GameDurationUnit;

// With a 480-second day a game hour lasts 480 / 24 = 20 seconds, so 30 game minutes are 10. Real
// time ignores the day: one real hour stays 3600 seconds even when the day is 60 seconds long.
TEST(GameDuration, ConvertsToProgressionSecondsWithTheDayLength) {
    struct Case {
        GameDurationMode Mode;
        GameDurationUnit Unit;
        float Value;
        float DayLength;
        float Expected;
    };
    const Case cases[] = {
        {GameDurationMode::GameTime, GameDurationUnit::Hours, 1.0f, 240.0f, 10.0f},
        {GameDurationMode::RealTime, GameDurationUnit::Seconds, 10.0f, 240.0f, 10.0f},
        {GameDurationMode::RealTime, GameDurationUnit::Minutes, 2.0f, 240.0f, 120.0f},
        {GameDurationMode::GameTime, GameDurationUnit::Minutes, 30.0f, 480.0f, 10.0f},
        {GameDurationMode::RealTime, GameDurationUnit::Hours, 1.0f, 60.0f, 3600.0f},
        {GameDurationMode::GameTime, GameDurationUnit::Hours, -5.0f, 240.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Mode) << "/" << static_cast<int>(c.Unit) << " " << c.Value);
        EXPECT_FLOAT_EQ(GameDuration(c.Mode, c.Unit, c.Value).ToProgressionSeconds(c.DayLength), c.Expected);
    }
}

TEST(GameDuration, NegativeValuesAreRaisedToZero) {
    EXPECT_EQ(GameDuration(GameDurationMode::GameTime, GameDurationUnit::Hours, -2.0f).Value(), 0.0f);
    const GameDuration duration(GameDurationMode::RealTime, GameDurationUnit::Minutes, 4.0f);
    // WithValue returns a new duration with the same mode and unit, and applies the same floor of
    // zero as the constructor.
    const GameDuration changed = duration.WithValue(-1.0f);
    EXPECT_EQ(changed.Value(), 0.0f);
    EXPECT_EQ(changed.Mode(), GameDurationMode::RealTime);
    EXPECT_EQ(changed.Unit(), GameDurationUnit::Minutes);
    EXPECT_EQ(GameDuration().ToProgressionSeconds(240.0f), 0.0f);
}

// Infinity counts as zero, not as the longest duration, whether it comes in through the
// constructor or through WithValue.
TEST(GameDuration, NonFiniteValuesCountAsZeroAndHugeOnesStayFinite) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (const float bad : {std::nanf(""), inf, -inf}) {
        SCOPED_TRACE(bad);
        const GameDuration duration(GameDurationMode::GameTime, GameDurationUnit::Hours, bad);
        EXPECT_EQ(duration.Value(), 0.0f);
        EXPECT_EQ(duration.ToProgressionSeconds(240.0f), 0.0f);
        EXPECT_EQ(GameDuration().WithValue(bad).Value(), 0.0f);
    }
    // The largest float in hours would overflow when multiplied by 3600, so the result is held at
    // that largest value. Turning it into game seconds multiplies by 86400 / 240 = 360 and is held
    // in the same way.
    const float huge = std::numeric_limits<float>::max();
    const GameDuration longest(GameDurationMode::RealTime, GameDurationUnit::Hours, huge);
    EXPECT_EQ(longest.ToProgressionSeconds(240.0f), huge);
    EXPECT_EQ(longest.ConvertDisplay(GameDurationMode::GameTime, GameDurationUnit::Seconds, 240.0f).Value(), huge);
}

TEST(GameDuration, RejectsBadDayLengthsAndUnknownUnits) {
    const GameDuration duration(GameDurationMode::GameTime, GameDurationUnit::Hours, 1.0f);
    for (const float bad : {0.0f, -240.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        SCOPED_TRACE(bad);
        try {
            duration.ToProgressionSeconds(bad);
            // Leaves the test as failed when nothing was thrown; without it a silent success would
            // skip the catch block and pass.
            FAIL() << "no error";
        } catch (const Engine::ArgumentOutOfRangeError& error) {
            EXPECT_NE(std::string(error.what()).find("realSecondsPerGameDay"), std::string::npos);
        }
    }
    // The cast makes a unit outside the enum. Construction accepts it, and the error comes with
    // the conversion, which is why this line stands outside the try block.
    const GameDuration odd(GameDurationMode::RealTime, static_cast<GameDurationUnit>(9), 1.0f);
    try {
        odd.ToProgressionSeconds(240.0f);
        FAIL() << "no error";
    } catch (const Engine::ArgumentOutOfRangeError& error) {
        EXPECT_NE(std::string(error.what()).find("duration unit"), std::string::npos);
    }
}

// Two game hours at 10 seconds each are 20 real seconds, or 120 game minutes, so the number
// changes with the unit while the length stays the same. The day length is checked here too.
TEST(GameDuration, ConvertDisplayKeepsTheProgressionSeconds) {
    const GameDuration twoHours(GameDurationMode::GameTime, GameDurationUnit::Hours, 2.0f);
    const GameDuration real = twoHours.ConvertDisplay(GameDurationMode::RealTime, GameDurationUnit::Seconds, 240.0f);
    EXPECT_EQ(real.Mode(), GameDurationMode::RealTime);
    EXPECT_FLOAT_EQ(real.Value(), 20.0f);
    const GameDuration minutes = twoHours.ConvertDisplay(GameDurationMode::GameTime, GameDurationUnit::Minutes, 240.0f);
    EXPECT_FLOAT_EQ(minutes.Value(), 120.0f);
    EXPECT_THROW(twoHours.ConvertDisplay(GameDurationMode::RealTime, GameDurationUnit::Seconds, 0.0f),
                 Engine::ArgumentOutOfRangeError);
}

TEST(GameDuration, ReadsFromAssetJsonByNameOrNumber) {
    Engine::AssetLoadContext context("Recipes/Peas", [](const std::string&) { return nullptr; });
    // The mode is given by name and the unit by number, where 2 means Hours. Keys that are left
    // out keep their defaults, so an empty object gives a default duration.
    const auto read = GameDuration::Read(nlohmann::json::parse(R"({"Mode":"GameTime","Unit":2,"Value":1.5})"), context);
    EXPECT_EQ(read, GameDuration(GameDurationMode::GameTime, GameDurationUnit::Hours, 1.5f));
    EXPECT_EQ(GameDuration::Read(nlohmann::json::object(), context), GameDuration());

    // In turn: an unknown mode name, a unit number out of range, text in place of a number, and an
    // array in place of an object.
    for (const char* bad : {R"({"Mode":"Weekly"})", R"({"Unit":3})", R"({"Value":"soon"})", R"([1,2])"}) {
        SCOPED_TRACE(bad);
        try {
            GameDuration::Read(nlohmann::json::parse(bad), context);
            FAIL() << "no error";
        } catch (const Engine::ConfigAssetError& error) {
            // rfind with position 0 looks only at the start of the text, so this asks whether the
            // message begins with the last part of the asset path.
            EXPECT_EQ(std::string(error.what()).rfind("Peas:", 0), 0u) << error.what();
        }
    }
}

} // namespace
