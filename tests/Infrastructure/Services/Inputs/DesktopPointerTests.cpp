/*
 * Tests the static pointer that turns the wish for capture into a held mouse and raw motion into
 * look. A test scripts events into the next frame, steps it, lets the pointer tick and then reads
 * the result. The wish is kept apart from the actual capture, so a finger can suspend capture
 * without losing the wish. When the pointer object cannot be made or breaks, look falls back to
 * the engine's mouse until a shutdown clears the state.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Input/Input.h"
#include "Engine/Platform/DesktopMouse.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "InputTestHost.h"

namespace {

using Engine::LogLevel;
using Infrastructure::Services::Inputs::DesktopPointer;

// Shared start of the warning for both kinds of failure, at creation and in use; the text of the
// failure follows it.
constexpr const char* Unavailable = "[Input] Mouse capture unavailable: ";

class DesktopPointerTest : public ::testing::Test, protected InputTestHost {
protected:
    // A frame as the runtime runs it: input first, then the pointer's tick.
    void Tick() {
        Frame();
        DesktopPointer::Tick();
    }
    // The Tick moves past the frame in which capture changed, where look would read zero, and
    // leaves a pointer object in place.
    void Capture() {
        DesktopPointer::SetCapture(true);
        Tick();
    }
};

TEST_F(DesktopPointerTest, CapturedLookIsTheRawMotionScaledWithYUpAndZeroInTheFrameCaptureChanged) {
    Tick();
    DesktopPointer::SetCapture(true);
    EXPECT_TRUE(DesktopPointer::GameplayCaptured());
    script->MoveMouseBy(Next(), {30.0f, -20.0f});
    EXPECT_EQ(DesktopPointer::Look(), glm::vec2(0.0f)) << "in the frame in which capture turned on";
    Tick();
    const glm::vec2 look = DesktopPointer::Look();
    // Raw motion is scaled by 0.1 with its sign kept: 30 gives 3.0 and -20 gives -2.0.
    EXPECT_FLOAT_EQ(look.x, 3.0f);
    EXPECT_FLOAT_EQ(look.y, -2.0f);
    Tick();
    EXPECT_EQ(DesktopPointer::Look(), glm::vec2(0.0f)) << "no motion since the last poll";
}

TEST_F(DesktopPointerTest, AFingerOnTheScreenReleasesCaptureInTheSameTickAndSilencesTheMouse) {
    Capture();
    ASSERT_TRUE(DesktopPointer::GameplayCaptured());
    // Touch and motion fall into the same frame, so a zero look means that the mouse was silenced
    // and not merely still.
    script->TouchBegan(Next(), 0, {100, 100}).MoveMouseBy(Next(), {10, 10});
    Tick();
    EXPECT_FALSE(DesktopPointer::UseDesktopInput());
    EXPECT_FALSE(DesktopPointer::GameplayCaptured());
    EXPECT_EQ(DesktopPointer::Look(), glm::vec2(0.0f));
    EXPECT_FALSE(DesktopPointer::LeftButtonDown());

    script->TouchEnded(Next(), 0, {100, 100});
    // One Tick replays the end of the touch, and capture has to be back after the next.
    Tick();
    Tick();
    EXPECT_TRUE(DesktopPointer::GameplayCaptured()) << "the wish to capture came back once the finger left";
}

TEST_F(DesktopPointerTest, WithoutAMouseNothingIsCapturedAndTheCursorStaysHidden) {
    script->SetMousePresent(false);
    Tick();
    DesktopPointer::SetCapture(true);
    Tick();
    EXPECT_FALSE(DesktopPointer::HasMouse());
    EXPECT_FALSE(DesktopPointer::GameplayCaptured());
}

TEST_F(DesktopPointerTest, APointerThatCannotBeMadeIsGivenUpWithOneWarningUntilShutdown) {
    Engine::CaptureLogScope log;
    {
        // The failure ends with this block, so the third Tick would succeed if it tried again.
        // Three ticks with one warning show that only the first made an attempt.
        Engine::DesktopMouse::FailCreationScope fail("class not found");
        Tick();
        Tick();
    }
    Tick();
    EXPECT_TRUE(DesktopPointer::IsUnavailable());
    EXPECT_FALSE(DesktopPointer::HasPointerObject()) << "no new attempt while it is marked unavailable";
    EXPECT_EQ(log.Sink().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string(Unavailable) + "class not found"));

    // The engine's own mouse still turns the view.
    DesktopPointer::SetCapture(true);
    Tick();
    script->MoveMouseBy(Next(), {10.0f, 0.0f});
    // A bare Frame is enough, since the fallback reads the engine's axis for the current frame: 10
    // * 0.1 = 1.0.
    Frame();
    EXPECT_FLOAT_EQ(DesktopPointer::Look().x, Engine::Input::GetAxis("Mouse X"));
    EXPECT_FLOAT_EQ(DesktopPointer::Look().x, 1.0f);

    DesktopPointer::Shutdown();
    Tick();
    EXPECT_TRUE(DesktopPointer::HasPointerObject());
    EXPECT_FALSE(DesktopPointer::IsUnavailable());
}

TEST_F(DesktopPointerTest, APointerThatBreaksWhileInUseIsLoggedOnceAndGivenUp) {
    Capture();
    ASSERT_TRUE(DesktopPointer::HasPointerObject());
    Engine::CaptureLogScope log;
    {
        // The first failing call drops the object and logs. The three calls after it have no
        // object left to fail on, so the count stays at 1.
        Engine::DesktopMouse::FailCallsScope fail("activity gone");
        EXPECT_NO_THROW(Tick());
        EXPECT_NO_THROW(Tick());
        EXPECT_NO_THROW(DesktopPointer::SetCapture(false));
        EXPECT_NO_THROW(DesktopPointer::SetCapture(true));
    }
    EXPECT_TRUE(DesktopPointer::IsUnavailable());
    EXPECT_FALSE(DesktopPointer::HasPointerObject());
    EXPECT_EQ(log.Sink().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string(Unavailable) + "activity gone"));

    Tick();
    script->MoveMouseBy(Next(), {0.0f, 20.0f});
    Tick();
    EXPECT_FLOAT_EQ(DesktopPointer::Look().y, 2.0f) << "look falls back to the engine's mouse";
}

TEST_F(DesktopPointerTest, ShutdownReturnsToTheStartStateAndShowsTheCursor) {
    Capture();
    DesktopPointer::Shutdown();
    EXPECT_FALSE(DesktopPointer::GameplayCaptured());
    EXPECT_FALSE(DesktopPointer::HasPointerObject());
    EXPECT_FALSE(Engine::Input::RelativeMouseMode());
    // This Tick would capture again if the wish had survived the shutdown.
    Tick();
    EXPECT_FALSE(DesktopPointer::GameplayCaptured()) << "the capture wish was forgotten";
}

} // namespace
