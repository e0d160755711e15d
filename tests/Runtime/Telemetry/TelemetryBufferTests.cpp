/*
 * Tests the parts between the game's calls and a telemetry sink: the buffer that holds events
 * until a sink is ready, the typed parameter, and the static GameTelemetry entry point. A buffer
 * starts out waiting and ends either ready, when it forwards to its one sink, or disabled, when it
 * drops everything; neither end can be undone. GameTelemetry is process-wide and must shield its
 * callers from whatever a sink throws, so its fixture clears the static state before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Platform/Application.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/Telemetry/ITelemetrySink.h"
#include "Runtime/Telemetry/TelemetryBuffer.h"

namespace {

using namespace Runtime::Telemetry;

// With fail set, both methods throw before recording, so a failed call leaves no entry behind.
struct RecordingSink final : ITelemetrySink {
    std::vector<std::pair<std::string, std::vector<TelemetryParameter>>> events;
    std::vector<std::pair<std::string, std::string>> context;
    bool fail = false;
    void Track(const std::string& name, const std::vector<TelemetryParameter>& parameters) override {
        if (fail) throw Engine::InvalidOperationError("sink is down");
        events.emplace_back(name, parameters);
    }
    void Context(const std::string& key, const std::string& value) override {
        if (fail) throw Engine::InvalidOperationError("sink is down");
        context.emplace_back(key, value);
    }
};

// Seventy events, e0 to e69, go into 64 places. The oldest make room, so e6 to e69 are left and
// are handed over in that order.
TEST(TelemetryBuffer, KeepsTheNewestEventsUntilReadyThenHandsThemOverInOrder) {
    TelemetryBuffer buffer(64);
    for (int i = 0; i < 70; ++i) buffer.Track("e" + std::to_string(i), {{"index", i}});
    EXPECT_EQ(buffer.Count(), 64);
    auto sink = std::make_shared<RecordingSink>();
    buffer.Ready(sink);
    ASSERT_EQ(sink->events.size(), 64u);
    EXPECT_EQ(sink->events.front().first, "e6") << "the first six were dropped";
    EXPECT_EQ(sink->events.back().first, "e69");
    EXPECT_EQ(buffer.Count(), 0);

    buffer.Track("later", {});
    EXPECT_EQ(sink->events.back().first, "later") << "straight through once ready";
    // The buffer stays with the first sink it was given, so swapping sinks later would need a new
    // buffer.
    auto other = std::make_shared<RecordingSink>();
    buffer.Ready(other);
    buffer.Track("again", {});
    EXPECT_TRUE(other->events.empty()) << "a second Ready is ignored";
}

TEST(TelemetryBuffer, KeepsItsOwnCopyOfTheParameters) {
    TelemetryBuffer buffer(4);
    std::vector<TelemetryParameter> parameters{{"day", 2}};
    buffer.Track("game_over", parameters);
    // The caller's vector is changed after the call but before the hand-over. Still reading 2
    // proves that the buffer does not refer back to it.
    parameters[0].Value = std::int64_t{9};
    auto sink = std::make_shared<RecordingSink>();
    buffer.Ready(sink);
    EXPECT_EQ(sink->events[0].second[0].ValueText(), "2");
}

TEST(TelemetryBuffer, DisablingIsFinalAndANullSinkIsRefused) {
    // A capacity of zero is raised to one, so the buffer can hold at least one event.
    TelemetryBuffer buffer(0);
    EXPECT_EQ(buffer.Capacity(), 1);
    // A plain try block is used instead of a throw assertion because the name of the offending
    // parameter is checked too. FAIL() ends the test if nothing is thrown.
    try {
        buffer.Ready(nullptr);
        FAIL();
    } catch (const Engine::ArgumentNullError& error) {
        EXPECT_EQ(error.Parameter, "sink");
    }
    buffer.Track("kept", {});
    // Disabling also discards what was already waiting, and the later Ready call neither revives
    // the buffer nor delivers anything.
    buffer.Disable();
    EXPECT_EQ(buffer.Count(), 0);
    buffer.Track("dropped", {});
    auto sink = std::make_shared<RecordingSink>();
    buffer.Ready(sink);
    buffer.Track("dropped too", {});
    EXPECT_TRUE(sink->events.empty());
    EXPECT_FALSE(buffer.IsReady());
}

TEST(TelemetryParameter, TextIntegersAndDoublesKeepTheirKind) {
    const TelemetryParameter text("item_id", "pea_shooter");
    // The cast makes the null a C string, so it is treated as text. Constructing a std::string
    // straight from a null pointer would be undefined behaviour.
    const TelemetryParameter missing("reason", static_cast<const char*>(nullptr));
    const TelemetryParameter count("coins", 400);
    // Nine billion is beyond a 32-bit int, whose limit is 2,147,483,647, so this value would not
    // survive a narrower type.
    const TelemetryParameter big("revenue_micros", 9'000'000'000LL);
    const TelemetryParameter real("value", 0.25);
    EXPECT_EQ(std::get<std::string>(text.Value), "pea_shooter");
    EXPECT_EQ(std::get<std::string>(missing.Value), "");
    EXPECT_EQ(std::get<std::int64_t>(count.Value), 400);
    EXPECT_EQ(std::get<std::int64_t>(big.Value), 9'000'000'000LL);
    EXPECT_EQ(std::get<double>(real.Value), 0.25);
    EXPECT_EQ(real.ValueText(), "0.25");
}

class GameTelemetryTest : public ::testing::Test {
protected:
    GameTelemetryTest() {
        GameTelemetry::Reset();
        GameTelemetry::ResetFailureReportForTests();
    }
    // GameTelemetry holds the plain address of the sink member. This body runs before the members
    // are destroyed, so the address is dropped while it is still valid.
    ~GameTelemetryTest() override {
        GameTelemetry::Reset();
        GameTelemetry::ResetFailureReportForTests();
    }
    Engine::Host host;
    RecordingSink sink;
};

// Wave 1 comes before the sink is installed and wave 3 after it is removed, so only wave 2 is
// recorded. Removing a sink that is not the installed one does nothing, so a stale owner cannot
// disconnect the current one.
TEST_F(GameTelemetryTest, WithoutASinkNothingHappensAndOnlyTheInstalledSinkCanBeRemoved) {
    GameTelemetry::Track("wave_started", {{"wave", 1}});
    GameTelemetry::Install(&sink, host.Find<Engine::IApplication>());
    GameTelemetry::Track("wave_started", {{"wave", 2}});
    GameTelemetry::Context("scene", "Gameplay");
    RecordingSink other;
    GameTelemetry::Remove(&other);
    EXPECT_EQ(GameTelemetry::Sink(), &sink);
    GameTelemetry::Remove(&sink);
    GameTelemetry::Track("wave_started", {{"wave", 3}});
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].second[0].ValueText(), "2");
    EXPECT_EQ(sink.context.size(), 1u);
}

// Three calls fail and one warning is written. It carries the operation, the event name, the error
// type and its message, all taken from the first failure.
TEST_F(GameTelemetryTest, AFailingSinkNeverReachesTheCallerAndIsReportedOncePerProcessInDebugBuilds) {
    host.Get<Engine::Application>().SetIsDebugBuild(true);
    sink.fail = true;
    GameTelemetry::Install(&sink, host.Find<Engine::IApplication>());
    Engine::CaptureLogScope log;
    EXPECT_NO_THROW(GameTelemetry::Track("game_over", {{"day", 3}}));
    EXPECT_NO_THROW(GameTelemetry::Context("window", "LoseWindow"));
    EXPECT_NO_THROW(GameTelemetry::Track("run_restarted"));
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "[Telemetry] Track game_over failed: InvalidOperationError: sink is down"));
}

// A sink written against another library may throw anything at all.
TEST_F(GameTelemetryTest, ASinkThrowingWhatIsNoStandardErrorNeverReachesTheCaller) {
    // An int and a string literal do not derive from std::exception, so only a catch-all handler
    // stops them. With no message to read, the test checks just the start of the warning.
    struct OddSink final : ITelemetrySink {
        void Track(const std::string&, const std::vector<TelemetryParameter>&) override { throw 42; }
        void Context(const std::string&, const std::string&) override { throw "no context"; }
    } odd;
    host.Get<Engine::Application>().SetIsDebugBuild(true);
    GameTelemetry::Install(&odd, host.Find<Engine::IApplication>());
    Engine::CaptureLogScope log;
    EXPECT_NO_THROW(GameTelemetry::Track("game_over", {{"day", 3}}));
    EXPECT_NO_THROW(GameTelemetry::Context("window", "LoseWindow"));
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[Telemetry] Track game_over failed: "));
}

// Only the report depends on the build. The exception is still caught here, since one escaping
// from Context would fail the test.
TEST_F(GameTelemetryTest, ReleaseBuildsSwallowFailuresSilently) {
    host.Get<Engine::Application>().SetIsDebugBuild(false);
    sink.fail = true;
    GameTelemetry::Install(&sink, host.Find<Engine::IApplication>());
    Engine::CaptureLogScope log;
    GameTelemetry::Context("window", "LoseWindow");
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Warning), 0u);
}

} // namespace
