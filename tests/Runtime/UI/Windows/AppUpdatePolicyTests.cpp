/*
 * Checks the rules for offering an update again and for installing it. Stamps are tick counts
 * written as text, a reminder needs a stamp at least a day old or one that can't be used, and the
 * install runs only after a successful save. The policy works on plain values and callbacks, so
 * the tests need no scene or clock object.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Engine/Platform/IUtcClock.h"
#include "Runtime/UI/Windows/AppUpdatePolicy.h"

namespace {

using Runtime::UI::Windows::AppUpdatePolicy;

constexpr std::int64_t NewYear2024 = 638'396'640'000'000'000; // 2024-01-01T00:00Z
// A tick is 100 ns, so a minute is 60 times 10,000,000 ticks and the 90 seconds below add
// 900,000,000.
constexpr std::int64_t Minute = 600'000'000;
constexpr std::int64_t Day = 24 * 60 * Minute;

TEST(AppUpdatePolicyTest, StampIsTheTickCountOfTheTime) {
    const Engine::UtcTimePoint newYear = Engine::FromUtcTicks(NewYear2024);
    EXPECT_EQ(AppUpdatePolicy::Stamp(newYear), "638396640000000000");
    EXPECT_EQ(AppUpdatePolicy::Stamp(newYear + std::chrono::seconds(90)), "638396640900000000");
}

TEST(AppUpdatePolicyTest, AnOfferComesBackOnlyADayAfterItWasShownOrWhenItsStampMeansNothing) {
    const std::int64_t now = NewYear2024 + 10 * Day;
    struct Case {
        const char* Name;
        std::string Stamp;
        bool Remind;
    };
    // The limit is inclusive: an age of Day - 1 ticks is refused and an age of Day passes. The
    // last two rows differ in kind: the first still fits in a signed 64-bit number, the second
    // doesn't.
    const Case cases[] = {
        {"23 h 59 min ago", std::to_string(now - Day + Minute), false},
        {"a tick short of a day", std::to_string(now - Day + 1), false},
        {"exactly 24 h ago", std::to_string(now - Day), true},
        {"a week ago", std::to_string(now - 7 * Day), true},
        {"just now", std::to_string(now), false},
        {"in the future", std::to_string(now + Minute), true},
        {"empty", "", true},
        {"not a number", "abc", true},
        {"digits then letters", "123abc", true},
        {"a decimal", "638396640000000000.5", true},
        {"spaces and a sign around it", " +" + std::to_string(now - Minute) + " ", false},
        {"a sign alone", "+", true},
        {"zero", "0", true},
        {"negative", "-5", true},
        {"past the largest time", "3155378976000000000", true},
        {"beyond 64 bits", "99999999999999999999", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppUpdatePolicy::CanRemind(c.Stamp, Engine::FromUtcTicks(now)), c.Remind) << c.Name;
}

// The result is the save's own, and a false one keeps the install callback from being called.
TEST(AppUpdatePolicyTest, TheInstallWaitsForASuccessfulSave) {
    for (const bool saves : {true, false}) {
        int installs = 0;
        EXPECT_EQ(AppUpdatePolicy::SaveBeforeInstall([saves] { return saves; }, [&installs] { ++installs; }), saves);
        EXPECT_EQ(installs, saves ? 1 : 0) << saves;
    }
}

} // namespace
