/*
 * Checks what Input reports, frame by frame, when its events come from a scripted backend. The
 * fixture installs that backend in a host; a test queues events under frame numbers, steps the
 * host with Frame and reads Input between the steps. The first step plays frame 0, so the number
 * of Frame calls made so far decides which events have arrived. Edges such as a press or a release
 * last one frame, while held state carries over until something releases it. The last test runs
 * without a host and expects idle readings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Input/Cursor.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Input/InputSnapshot.h"

namespace {

using Engine::Input;
using Engine::KeyCode;
using Engine::TouchPhase;

class InputTest : public ::testing::Test {
protected:
    // The members are declared further down but are already built when this body runs. Each test
    // gets a new fixture, so its frames start from 0 again.
    InputTest() { Engine::InputSystem::Install(host, script); }
    void Frame() { host.Step(1.0f / 60.0f); }

    Engine::Host host;
    std::shared_ptr<Engine::ScriptedInputBackend> script = std::make_shared<Engine::ScriptedInputBackend>();
};

TEST_F(InputTest, KeysGoDownAreHeldAndGoUpOnTheirFrames) {
    // Down in frame 0 and up in frame 2 reads as "dh", "h", "u": the key counts as held in the
    // frame of its press, but no longer in the frame of its release.
    script->KeyDown(0, KeyCode::Space).KeyUp(2, KeyCode::Space);
    // Pressed and released within one frame: both edges show, it is not held afterwards.
    script->PressKey(3, KeyCode::E, 0);
    // A second down while held (a key repeat) is not a new press.
    script->KeyDown(4, KeyCode::I).KeyDown(5, KeyCode::I).KeyUp(6, KeyCode::I);
    // An up for a key that was never down is nothing.
    script->KeyUp(4, KeyCode::Escape);

    struct Expect {
        KeyCode key;
        std::string perFrame; // d down, h held, u up, '.' nothing; one letter group per frame
    };
    const std::vector<Expect> expectations = {
        {KeyCode::Space, "dh h u . . . ."},
        {KeyCode::E, ". . . du . . ."},
        {KeyCode::I, ". . . . dh h u"},
        {KeyCode::Escape, ". . . . . . ."},
    };
    std::vector<std::string> seen(expectations.size());
    for (int frame = 0; frame < 7; ++frame) {
        Frame();
        for (std::size_t i = 0; i < expectations.size(); ++i) {
            std::string cell;
            if (Input::GetKeyDown(expectations[i].key)) cell += 'd';
            if (Input::GetKey(expectations[i].key)) cell += 'h';
            if (Input::GetKeyUp(expectations[i].key)) cell += 'u';
            // A space goes before each cell but the first, and an empty cell becomes a dot, so
            // that the text lines up with the expected string.
            seen[i] += (frame ? " " : "") + (cell.empty() ? "." : cell);
        }
    }
    for (std::size_t i = 0; i < expectations.size(); ++i)
        EXPECT_EQ(seen[i], expectations[i].perFrame) << Engine::ToString(expectations[i].key);
}

// A press taken by one reader is gone for the readers after it in that frame; the key
// stays held, and its next press is a press again.
TEST_F(InputTest, ATakenPressReadsAsNoneForLaterReadersThatFrame) {
    script->KeyDown(0, KeyCode::Escape).KeyUp(2, KeyCode::Escape).PressKey(3, KeyCode::Escape, 0);
    Frame();
    // The take must come first: it returns the press and uses it up, which is why both reads after
    // it are false.
    EXPECT_TRUE(Input::TakeKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::TakeKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::TakeKeyDown(KeyCode::Space)) << "a key not pressed is not taken";
    // These two steps play frames 1 and 2, and the release arrives in the second.
    Frame();
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    Frame();
    // The press in frame 3 is a new one; the earlier take must not hide it.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputTest, RawAxesComeFromWasdAndArrowsAndOppositeKeysCancel) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{KeyCode::W}, 0, 1},
        {{KeyCode::DownArrow}, 0, -1},
        {{KeyCode::A, KeyCode::UpArrow}, -1, 1},
        {{KeyCode::RightArrow, KeyCode::S}, 1, -1},
        {{KeyCode::A, KeyCode::D}, 0, 0},
        {{KeyCode::LeftArrow, KeyCode::D, KeyCode::W}, 0, 1},
    };
    int frame = 0;
    for (const Case& c : cases) {
        // Keys are queued for the frame about to be played, so this has to happen before Frame.
        for (KeyCode k : c.held) script->KeyDown(frame, k);
        Frame();
        // One axis is read raw and the other through GetAxis; both must show the full value in the
        // very frame of the press, without smoothing.
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << "case " << frame;
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << "case " << frame;
        // The release lands in the next case's frame, queued ahead of that case's keys. D is held
        // in the last two cases, so it is let go and pressed again within one frame and must end
        // up held.
        script->ReleaseAll(++frame);
    }
}

TEST_F(InputTest, MouseAxesAreThisFramesMotionAndButtonsHaveEdges) {
    script->MoveMouseTo(0, {100, 100});
    // Motions within a frame add up: 10 + 20 and -5 + 0 give (30, -5), which moves the pointer
    // from (100, 100) to (130, 95).
    script->MoveMouseBy(1, {10, -5}).MoveMouseBy(1, {20, 0});
    // The click goes down in frame 2 and comes up two frames later, in frame 4. Button 1 is never
    // released, so it is still held at the end.
    script->Click(2, 0, 2).MouseButtonDown(2, 1);
    Frame();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 100));
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f) << "30 px at 0.1 per pixel";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    EXPECT_EQ(Input::MousePosition(), glm::vec2(130, 95));
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "no motion this frame";
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(7)) << "a button that does not exist is never down";
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesWithDeltas) {
    // Keeps the fingers from also acting as the mouse, so that only the touches are under test.
    Input::SetSimulateMouseWithTouches(false);
    script->TouchBegan(0, 3, {10, 10});
    // Two moves in one frame give one Moved touch at the last position. Its delta is taken from
    // the previous frame, (20, 20) - (10, 10) = (10, 10), not from the move before it.
    script->TouchMoved(2, 3, {15, 12}).TouchMoved(2, 3, {20, 20});
    script->TouchBegan(2, 4, {200, 50});
    // A lift at a new position still carries its movement, (22, 20) - (20, 20) = (2, 0), but the
    // phase is Ended and not Moved.
    script->TouchEnded(3, 3, {22, 20});
    script->TouchCanceled(4, 4, {200, 50});

    struct Expect {
        std::vector<Engine::Touch> touches;
    };
    using T = Engine::Touch;
    // One row per frame. A frame without events for a finger shows it as Stationary with no delta,
    // and an ended or cancelled touch is listed for one frame and then gone.
    const std::vector<Expect> frames = {
        {{T{3, TouchPhase::Began, {10, 10}, {0, 0}}}},
        {{T{3, TouchPhase::Stationary, {10, 10}, {0, 0}}}},
        {{T{3, TouchPhase::Moved, {20, 20}, {10, 10}}, T{4, TouchPhase::Began, {200, 50}, {0, 0}}}},
        {{T{3, TouchPhase::Ended, {22, 20}, {2, 0}}, T{4, TouchPhase::Stationary, {200, 50}, {0, 0}}}},
        {{T{4, TouchPhase::Canceled, {200, 50}, {0, 0}}}},
        {{}},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        Frame();
        std::vector<Engine::Touch> seen(Input::Touches().begin(), Input::Touches().end());
        EXPECT_EQ(seen, frames[f].touches) << "frame " << f;
        EXPECT_EQ(Input::TouchCount(), static_cast<int>(frames[f].touches.size()));
    }
    // The last frame left no touches, so even index 0 is out of range.
    EXPECT_THROW(Input::GetTouch(0), Engine::ArgumentOutOfRangeError);
}

TEST_F(InputTest, ATapWithinOneFrameStillShowsBeganThenEnded) {
    // Game code that looks once per frame would miss the start if the end replaced it. So the end
    // waits a frame: Began at (6, 6), then Ended at (8, 5) with delta (2, -1).
    script->TouchBegan(0, 0, {5, 5}).TouchMoved(0, 0, {6, 6}).TouchEnded(0, 0, {8, 5});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(6, 6));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(8, 5));
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(2, -1));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TheFirstFingerActsAsTheLeftMouseButton) {
    // Relies on mouse simulation being on by default, as nothing here turns it on. The second
    // finger comes down while the first is still held.
    script->TouchBegan(0, 0, {50, 60});
    script->TouchBegan(1, 1, {300, 300});
    script->TouchMoved(1, 0, {55, 65});
    script->TouchEnded(2, 0, {55, 65});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(50, 60));
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(55, 65)) << "the second finger does not move the mouse";
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePresent(), true);
}

TEST_F(InputTest, LosingFocusReleasesKeysButtonsAndTouches) {
    script->KeyDown(0, KeyCode::LeftShift).MouseButtonDown(0, 0).TouchBegan(0, 0, {1, 1});
    script->ReleaseAll(2);
    Frame();
    // Frame 1 has no events; the key must stay held through it, so that the release seen next can
    // only come from ReleaseAll in frame 2.
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    // Canceled, unlike Ended, lets a game tell an interrupted touch from a finger that was lifted.
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Canceled);
}

TEST_F(InputTest, BadInputIsLoggedByNameAndReadsAsNothing) {
    // Opened before the first bad call, so that the messages checked below are captured.
    Engine::CaptureLogScope log;
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'Jump'"));
    // GetAxis and GetAxisRaw were both asked for the same unknown name, yet they share a single
    // message.
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u) << "logged once, not every frame";

    // Neither finger ever began, so its event is logged with the finger's id and makes no touch.
    script->TouchMoved(0, 9, {1, 1}).TouchEnded(0, 8, {1, 1});
    // A value that names no key has to pass through both the event handling and the GetKey read
    // below without showing as held.
    script->Add(0, Engine::InputEvent::KeyDown(static_cast<KeyCode>(9999)));
    Frame();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Touch 9"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Touch 8"));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
}

TEST_F(InputTest, CursorLockAndRelativeModeReachTheBackend) {
    EXPECT_TRUE(Engine::Cursor::Visible());
    Engine::Cursor::SetVisible(false);
    EXPECT_FALSE(script->CursorVisible());
    Engine::Cursor::SetLockState(Engine::CursorLockMode::Locked);
    EXPECT_TRUE(script->RelativeMouseMode()) << "a locked cursor is the relative pointer";
    // Confined ends the relative mode that Locked turned on, as the two states exclude each other.
    Engine::Cursor::SetLockState(Engine::CursorLockMode::Confined);
    EXPECT_FALSE(script->RelativeMouseMode());
    EXPECT_TRUE(script->CursorConfined());
    // Back to None first, so that the capture checked next comes from SetRelativeMouseMode alone;
    // that call leaves the lock state as it was.
    Engine::Cursor::SetLockState(Engine::CursorLockMode::None);
    Input::SetRelativeMouseMode(true);
    EXPECT_TRUE(Input::PointerCaptured());
    EXPECT_EQ(Engine::Cursor::LockState(), Engine::CursorLockMode::None);

    // Captured, the pointer holds still while motion is reported.
    script->MoveMouseTo(0, {40, 40});
    Frame();
    // Queued after frame 0 has been played and before frame 1. The 5 pixels reach the axis as 5 *
    // 0.1 = 0.5, while the position stays put.
    script->MoveMouseBy(1, {5, 5});
    Frame();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(40, 40));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
}

TEST(InputWithoutHost, ReadsAsIdle) {
    // Fatal, because with a host still alive the idle readings below would prove nothing.
    ASSERT_FALSE(Engine::Host::HasCurrent());
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::TakeKeyDown(KeyCode::Space));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Engine::Cursor::Visible());
}

} // namespace
