/*
 * Feeds scripted touches and mouse events to the stick, the look area, the movement buttons and
 * the world-tap detector, and checks what they report. SetUp lays the controls out on a canvas.
 * Began, Moved and Ended queue an event for the coming frame, Step runs that frame, and the
 * controls write into the shared commands object that the tests read. WorldTapTest adds a detector
 * that the test has to query itself after a frame. Controls remember their finger between frames,
 * so a case lifts it before the next case begins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Events/InputPointerSource.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiFactory.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockFlags.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Runtime/UI/Mobile/MobileJoystick.h"
#include "Runtime/UI/Mobile/MobileLookArea.h"
#include "Runtime/UI/Mobile/MobileMovementArea.h"
#include "Runtime/UI/Mobile/MobileMovementButton.h"
#include "Runtime/UI/Mobile/MobileWorldTapInput.h"
#include "Runtime/UI/Mobile/WorldTapPassThroughArea.h"
#include "Support/GameplayWorld.h"

namespace {

namespace Inputs = Infrastructure::Services::Inputs;
namespace Mobile = Runtime::UI::Mobile;
using Engine::GameObject;
using Engine::UI::RectTransform;

// The touch controls on a 1920 x 1080 overlay canvas (canvas units are pixels), fed by
// scripted touches through the engine's input and the real UI event system:
//   look area: the right half (passes world taps through);
//   movement area: the lower-left quarter, the floating stick resting at (200, 200);
//   jump button centred at (1700, 200), run button at (1500, 200), both 120 wide;
//   a small blocking image centred at (520, 800) in the world part (upper-left quarter).
class TouchControlsTest : public ::testing::Test, protected TestSupport::GameplayWorld {
protected:
    TestSupport::FakeInput desktop;
    // No other input is passed in, so the movement, look, jump and run values read from it come
    // from the touch controls.
    Inputs::MobileInput commands{static_cast<Inputs::IInput*>(nullptr), {}};
    Inputs::PlayerControlLockService locks{desktop, nullptr};

    GameObject* root = nullptr;
    Engine::UI::EventSystem* events = nullptr;
    Mobile::MobileJoystick* stick = nullptr;
    RectTransform* knob = nullptr;
    Mobile::MobileLookArea* look = nullptr;
    Mobile::MobileMovementButton* jump = nullptr;
    Mobile::MobileMovementButton* run = nullptr;

    static constexpr glm::vec2 StickRest{200, 200};
    static constexpr glm::vec2 JumpAt{1700, 200};
    static constexpr glm::vec2 RunAt{1500, 200};
    static constexpr glm::vec2 LookAt{1400, 700};
    // Lies above the movement area and left of the look area, so only the blocking image itself
    // can stop a world tap here.
    static constexpr glm::vec2 BlockerAt{520, 800};

    void SetUp() override {
        Engine::Screen::SetSize(1920, 1080);
        events = Engine::UI::UiFactory::CreateEventSystem(*scene).GetComponent<Engine::UI::EventSystem>();
        GameObject& canvas = Engine::UI::UiFactory::CreateCanvas(*scene, "Canvas");
        root = &Span(Child(canvas, "Controls"), {0, 0}, {1, 1});

        // Both buttons lie inside this half of the screen. They are created later under the same
        // parent, which places them above the look area, so a finger on them does not turn the
        // view.
        GameObject& lookObject = Span(Child(*root, "Look Area"), {0.5f, 0}, {1, 1});
        Surface(lookObject);
        // Lets the detector treat a touch on this surface as a touch on the world, while the look
        // area still receives the same finger.
        lookObject.AddComponent<Mobile::WorldTapPassThroughArea>();
        look = &lookObject.AddComponent<Mobile::MobileLookArea>();
        look->Construct(&commands, &locks);

        GameObject& areaObject = Span(Child(*root, "Movement Area"), {0, 0}, {0.5f, 0.5f});
        Surface(areaObject);
        auto& area = areaObject.AddComponent<Mobile::MobileMovementArea>();

        GameObject& stickObject = At(Child(*root, "Stick"), StickRest, {200, 200});
        Surface(stickObject);
        knob = &Rect(At(Child(stickObject, "Knob"), {0, 0}, {60, 60}));
        // At anchors to the lower-left corner, so the knob is anchored again to the middle of the
        // stick. Its anchored position is then the offset from the stick's centre, which is what
        // Knob returns.
        knob->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        knob->SetAnchoredPosition({0, 0});
        stick = &stickObject.AddComponent<Mobile::MobileJoystick>();
        stick->handle = knob;
        stick->movementArea = &Rect(areaObject);
        stick->Construct(&commands, &locks);
        // The area passes its presses on to the stick. At rest the stick covers 100 to 300 on both
        // axes, so the press at (300, 320) in the first test can reach it only this way.
        area.joystick = stick;

        jump = &Button("Jump", JumpAt, true);
        run = &Button("Run", RunAt, false);
        // Covers x from 500 to 540 and y from 780 to 820.
        Surface(At(Child(*root, "Blocker"), BlockerAt, {40, 40}));
        // Gives the controls their first frame before any touch arrives.
        Frames(1);
    }

    void TearDown() override {
        // The capture flag is reached through static functions and would otherwise carry over into
        // the next test.
        Inputs::DesktopPointer::Shutdown();
        host.Scenes().Register("Empty", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Empty");
        Engine::Screen::Reset();
    }

    static RectTransform& Rect(GameObject& go) { return *go.GetComponent<RectTransform>(); }
    static GameObject& Child(GameObject& parent, const std::string& name) {
        return Engine::UI::UiFactory::CreateUiObject(name, parent);
    }
    // With zero offsets the rectangle is exactly the given fraction of its parent. From (0.5, 0)
    // to (1, 1) it covers x from 960 to 1920 here, and it follows a later change of screen size.
    static GameObject& Span(GameObject& go, glm::vec2 min, glm::vec2 max) {
        RectTransform& rect = Rect(go);
        rect.SetAnchors(min, max);
        rect.SetOffsetMin({0, 0});
        rect.SetOffsetMax({0, 0});
        return go;
    }
    // Centred on a screen point of the full-screen parent.
    static GameObject& At(GameObject& go, glm::vec2 centre, glm::vec2 size) {
        RectTransform& rect = Rect(go);
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(centre);
        return go;
    }
    // An image gives the event system something to hit. Alpha 0 makes it invisible without taking
    // that away.
    static void Surface(GameObject& go) {
        auto& image = go.AddComponent<Engine::UI::Image>();
        image.SetColor({1, 1, 1, 0});
    }
    // Jump and run share one class, so the flag is set before Construct connects the button to the
    // commands.
    Mobile::MobileMovementButton& Button(const std::string& name, glm::vec2 centre, bool isJump) {
        GameObject& go = At(Child(*root, name), centre, {120, 120});
        Surface(go);
        auto& button = go.AddComponent<Mobile::MobileMovementButton>();
        button.IsJump = isJump;
        button.Construct(&commands, &locks);
        return button;
    }

    // One frame with these touch events.
    void Began(int finger, glm::vec2 at) { keys->TouchBegan(NextFrame(), finger, at); }
    // The event only waits for the next frame; nothing changes until Step. Events of several
    // fingers queued before one Step arrive together.
    void Moved(int finger, glm::vec2 at) { keys->TouchMoved(NextFrame(), finger, at); }
    void Ended(int finger, glm::vec2 at) { keys->TouchEnded(NextFrame(), finger, at); }
    void Step() { Frames(1); }

    glm::vec2 Move() { return commands.Move(); }
    glm::vec2 Knob() const { return knob->AnchoredPosition(); }
    glm::vec2 StickPosition() const { return Rect(stick->GetGameObject()).AnchoredPosition(); }
};

TEST_F(TouchControlsTest, TheStickFloatsToTheFingerAndClampsItsTravelToTheRadius) {
    // knob is the drag cut to the radius, and move is that offset divided by the radius, so its
    // length stays within 1.
    struct Case {
        const char* name;
        float radius;
        glm::vec2 drag;
        glm::vec2 move;
        glm::vec2 knob;
    };
    // The diagonal drag (120, 160) is 200 long. Cut to 80 it becomes (48, 64), and divided by 80
    // it gives (0.6, 0.8). A radius of 0 is raised to 1, which avoids a division by zero: a drag
    // of 2 is cut to 1.
    const Case cases[] = {
        {"twice the radius", 80.0f, {160, 0}, {1, 0}, {80, 0}},
        {"half the radius", 80.0f, {0, -40}, {0, -0.5f}, {0, -40}},
        {"diagonal past the rim", 80.0f, {120, 160}, {0.6f, 0.8f}, {48, 64}},
        {"radius 0 counts as 1", 0.0f, {2, 0}, {1, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stick->radius = c.radius;
        // Away from the resting point, so the jump to the finger can be seen.
        const glm::vec2 press{300, 320};
        Began(0, press);
        Step();
        EXPECT_EQ(StickPosition(), press) << "the stick jumps to the finger";
        // The stick's centre is now under the finger, so a press without a drag moves nobody.
        EXPECT_EQ(Move(), glm::vec2(0, 0));
        Moved(0, press + c.drag);
        Step();
        const glm::vec2 move = Move();
        EXPECT_NEAR(move.x, c.move.x, 1e-4f);
        EXPECT_NEAR(move.y, c.move.y, 1e-4f);
        EXPECT_LE(glm::length(move), 1.0f + 1e-5f);
        EXPECT_NEAR(Knob().x, c.knob.x, 1e-3f);
        EXPECT_NEAR(Knob().y, c.knob.y, 1e-3f);
        // Lifting frees the stick; the next case could not take it with a new press otherwise.
        Ended(0, press + c.drag);
        Step();
        EXPECT_EQ(Move(), glm::vec2(0, 0));
        EXPECT_EQ(Knob(), glm::vec2(0, 0));
        EXPECT_EQ(StickPosition(), StickRest) << "back at rest";
        EXPECT_EQ(stick->ActivePointer(), Mobile::MobileWorldTapInput::NoPointer);
    }
}

TEST_F(TouchControlsTest, OnePointerDrivesTheStickAndALostFingerOrALockResetsIt) {
    // A second finger on the movement area is ignored, and so is its lift.
    Began(0, {300, 300});
    Step();
    Moved(0, {380, 300});
    Step();
    Began(1, {600, 400});
    Step();
    Moved(1, {600, 480});
    Step();
    // Pointer ids of touches are the finger numbers.
    EXPECT_EQ(stick->ActivePointer(), 0);
    EXPECT_NEAR(Move().x, 1.0f, 1e-4f);
    Ended(1, {600, 480});
    Step();
    EXPECT_NEAR(Move().x, 1.0f, 1e-4f);
    EXPECT_EQ(stick->ActivePointer(), 0);

    // The finger leaves while the event system reads no pointers, so no pointer-up arrives:
    // the stick notices by itself.
    events->SetInputSource(nullptr);
    // The frame after this still lists the finger as ended, and the one after that no longer lists
    // it. Hence the two steps before the checks.
    Ended(0, {380, 300});
    Step();
    Step();
    EXPECT_EQ(Move(), glm::vec2(0, 0));
    EXPECT_EQ(stick->ActivePointer(), Mobile::MobileWorldTapInput::NoPointer);
    EXPECT_EQ(StickPosition(), StickRest);
    // Pointer reading is restored for the rest of the test, with a frame to settle before the next
    // press.
    events->SetInputSource(std::make_shared<Engine::UI::InputPointerSource>());
    Step();

    // A movement lock zeroes the move in the frame it is taken; no resume without a new press.
    Began(2, {300, 300});
    Step();
    Moved(2, {340, 300});
    Step();
    // 40 pixels give one half, so the stick's radius is 80 when a test does not set it.
    EXPECT_NEAR(Move().x, 0.5f, 1e-4f);
    {
        Engine::Lease lock = locks.Lock(Inputs::PlayerControlLockFlags::Movement);
        // No touch event is queued for this frame: the lock alone has to clear the movement.
        Step();
        EXPECT_EQ(Move(), glm::vec2(0, 0));
        Moved(2, {360, 300});
        Step();
        EXPECT_EQ(Move(), glm::vec2(0, 0));
    }
    // The lock is gone and the finger is still down and moving, but the stick has let go of it and
    // waits for a new press.
    Moved(2, {380, 300});
    Step();
    EXPECT_EQ(Move(), glm::vec2(0, 0));
    EXPECT_EQ(Knob(), glm::vec2(0, 0));
    Ended(2, {380, 300});
    Step();
}

TEST_F(TouchControlsTest, MouseClicksOnTheControlsAreIgnoredWhileGameplayHasThePointer) {
    // With the pointer captured a mouse click belongs to the game, not to controls that happen to
    // lie under it.
    Inputs::DesktopPointer::SetGameplayCaptured(true);
    keys->MoveMouseTo(NextFrame(), {300, 300}).MouseButtonDown(NextFrame());
    Step();
    keys->MoveMouseTo(NextFrame(), {380, 300});
    Step();
    EXPECT_EQ(stick->ActivePointer(), Mobile::MobileWorldTapInput::NoPointer);
    EXPECT_EQ(Move(), glm::vec2(0, 0));
    keys->MouseButtonUp(NextFrame());
    Step();
    keys->MoveMouseTo(NextFrame(), JumpAt).MouseButtonDown(NextFrame());
    Step();
    EXPECT_FALSE(commands.JumpPressed());
    keys->MouseButtonUp(NextFrame());
    Step();

    // Fingers still work.
    Began(0, {300, 300});
    Step();
    Moved(0, {380, 300});
    Step();
    EXPECT_NEAR(Move().x, 1.0f, 1e-4f);
    Ended(0, {380, 300});
    // The first finger lifts and the second presses in the same frame, and both must be handled.
    Began(1, JumpAt);
    Step();
    EXPECT_TRUE(commands.JumpPressed());

    // Without the capture the mouse drives them too.
    Inputs::DesktopPointer::SetGameplayCaptured(false);
    Ended(1, JumpAt);
    Step();
    keys->MoveMouseTo(NextFrame(), {300, 300}).MouseButtonDown(NextFrame());
    Step();
    // The mouse has pointer id -1, apart from the finger numbers, which start at 0.
    EXPECT_EQ(stick->ActivePointer(), -1);
    keys->MouseButtonUp(NextFrame());
    Step();
}

TEST_F(TouchControlsTest, LookScalesWithTheShortSideAndLiftingKeepsWhatDisablingDrops) {
    struct Scale {
        glm::vec2 delta;
        float width, height;
        glm::vec2 expected;
    };
    // The factor is 0.08 * 1080 / shorter side. A side of 720 gives 0.08 * 1.5 = 0.12, and 1080 x
    // 2400 keeps 0.08 because the width is the shorter side. An empty screen counts as a side of
    // 1, which gives 86.4 and no division by zero.
    for (const Scale& s : {Scale{{1, 0}, 1920, 1080, {0.08f, 0}}, Scale{{1, 0}, 1280, 720, {0.12f, 0}},
                           Scale{{0, -10}, 1080, 2400, {0, -0.8f}}, Scale{{1, 1}, 0, 0, {86.4f, 86.4f}}}) {
        const glm::vec2 scaled = Mobile::MobileLookArea::ScaleLookDelta(s.delta, 0.08f, s.width, s.height);
        EXPECT_NEAR(scaled.x, s.expected.x, 1e-4f);
        EXPECT_NEAR(scaled.y, s.expected.y, 1e-4f);
    }

    // Through the event system at both screen sizes; a drag of 10 pixels right and 5 down.
    struct Screen {
        int width, height;
        glm::vec2 at;
        float perPixel;
    };
    // LookAt has x = 1400, beyond a screen 1280 wide, so the smaller screen needs a point of its
    // own. (1000, 400) lies in its right half.
    for (const Screen& s : {Screen{1920, 1080, LookAt, 0.08f}, Screen{1280, 720, {1000, 400}, 0.12f}}) {
        SCOPED_TRACE(s.height);
        Engine::Screen::SetSize(s.width, s.height);
        // A frame after the resize lets the canvas lay the look area out again before the finger
        // lands.
        Step();
        Began(0, s.at);
        Step();
        EXPECT_EQ(commands.Look(), glm::vec2(0, 0));
        Moved(0, s.at + glm::vec2(10, -5));
        Step();
        Ended(0, s.at + glm::vec2(10, -5));
        Step();
        // Read once into a local, so both axes come from the same read. The delta has waited
        // unread through the frame of the lift, and the second pass expects zero again after its
        // press.
        const glm::vec2 kept = commands.Look();
        EXPECT_NEAR(kept.x, 10 * s.perPixel, 1e-4f) << "lifting keeps the delta";
        EXPECT_NEAR(kept.y, -5 * s.perPixel, 1e-4f);
    }

    Began(1, {1000, 400});
    Step();
    Moved(1, {1030, 400});
    Step();
    look->GetGameObject().SetActive(false);
    // No frame runs between switching the area off and this check, so the delta and the finger
    // must be dropped at once.
    EXPECT_EQ(commands.Look(), glm::vec2(0, 0)) << "disabling drops the unread delta";
    EXPECT_EQ(look->ActivePointer(), Mobile::MobileWorldTapInput::NoPointer);
}

TEST_F(TouchControlsTest, JumpFiresOncePerPressAndRunLastsWhileHeld) {
    Began(0, JumpAt);
    Step();
    EXPECT_TRUE(commands.JumpPressed());
    // Two pixels keep the finger on a button that reaches 60 to each side. The press is still held
    // but must not count as a new one.
    Moved(0, JumpAt + glm::vec2(2, 0));
    Step();
    EXPECT_FALSE(commands.JumpPressed()) << "holding does not repeat";
    Ended(0, JumpAt);
    Step();
    EXPECT_FALSE(commands.JumpPressed());

    Began(1, RunAt);
    Step();
    EXPECT_TRUE(commands.IsRunning());
    Moved(1, RunAt + glm::vec2(5, 5));
    Step();
    EXPECT_TRUE(commands.IsRunning());
    Ended(1, RunAt);
    Step();
    EXPECT_FALSE(commands.IsRunning());

    // Sliding off the button stops the run.
    Began(2, RunAt);
    Step();
    EXPECT_TRUE(commands.IsRunning());
    // Lands on the look area, far outside the run button, with the finger still down.
    Moved(2, {1100, 700});
    Step();
    EXPECT_FALSE(commands.IsRunning());
    Ended(2, {1100, 700});
    Step();

    // A movement lock refuses the press.
    Engine::Lease lock = locks.Lock(Inputs::PlayerControlLockFlags::Movement);
    // The lock stays held to the end of the test, so neither the press nor the lift may produce a
    // jump.
    Began(3, JumpAt);
    Step();
    EXPECT_FALSE(commands.JumpPressed());
    Ended(3, JumpAt);
    Step();
}

TEST_F(TouchControlsTest, StickAndLookTakeTwoFingersAtOnce) {
    Began(0, {300, 300});
    // Both presses belong to one frame, so each control has to pick out its own finger.
    Began(1, LookAt);
    Step();
    Moved(0, {340, 300});
    Moved(1, LookAt + glm::vec2(20, 0));
    Step();
    EXPECT_NEAR(Move().x, 0.5f, 1e-4f);
    // 20 pixels at 0.08 give 1.6, unaffected by the drag on the stick.
    EXPECT_NEAR(commands.Look().x, 20 * 0.08f, 1e-4f);
    EXPECT_EQ(stick->ActivePointer(), 0);
    EXPECT_EQ(look->ActivePointer(), 1);
    Ended(0, {340, 300});
    Ended(1, LookAt + glm::vec2(20, 0));
    Step();
}

// The world-tap detector as the game builds it (threshold 0.025 over the engine's pointers),
// queried once a frame the way the player's interaction does: cancel, press, release.
class WorldTapTest : public TouchControlsTest {
protected:
    Mobile::MobileWorldTapInput taps;

    // The points start at (-1, -1), so a position that was not filled in cannot pass for a place
    // on the screen.
    struct Seen {
        bool cancel = false, press = false, release = false;
        glm::vec2 pressAt{-1}, releaseAt{-1};
    };
    // Each query consumes what it reports. Asking for the press before the release lets a click
    // that begins and ends within one frame report both.
    Seen Poll() {
        Seen seen;
        seen.cancel = taps.TryConsumeWorldCancel();
        seen.press = taps.TryConsumeWorldPress(seen.pressAt);
        seen.release = taps.TryConsumeWorldRelease(seen.releaseAt);
        return seen;
    }
    Seen StepAndPoll() {
        Step();
        return Poll();
    }
};

TEST_F(WorldTapTest, AFingerMayWanderTheThresholdAndIsCancelledPastIt) {
    ASSERT_FLOAT_EQ(taps.CancelDragThreshold(), 0.025f);
    struct Case {
        float wander;
        bool released;
    };
    // 0.025 of the screen's shorter side, 1080, is 27 pixels. Exactly 27 is still a tap and 28 is
    // not.
    for (const Case& c : {Case{27, true}, Case{28, false}}) {
        SCOPED_TRACE(c.wander);
        const glm::vec2 at{400, 800};
        Began(0, at);
        Seen seen = StepAndPoll();
        EXPECT_TRUE(seen.press);
        EXPECT_EQ(seen.pressAt, at);
        // Goes straight down from y = 800 to 773 or 772, which is still open world, so only the
        // distance can cancel the tap.
        Moved(0, at + glm::vec2(0, -c.wander));
        seen = StepAndPoll();
        EXPECT_EQ(seen.cancel, !c.released);
        Ended(0, at + glm::vec2(0, -c.wander));
        seen = StepAndPoll();
        EXPECT_EQ(seen.release, c.released);
        if (c.released) {
            EXPECT_EQ(seen.releaseAt, at + glm::vec2(0, -c.wander));
        }
        // A cancel is reported once, in the frame of the move. Lifting the finger later adds
        // neither a second cancel nor a release.
        EXPECT_FALSE(seen.cancel);
        // Lets the lifted finger leave the touch list before the next case uses number 0 again.
        Step();
    }
}

TEST_F(WorldTapTest, UiDecidesWhereTapsBeginAndEnd) {
    struct Case {
        const char* name;
        glm::vec2 begin;
        glm::vec2 end;
        bool press;
        bool release;
        bool cancel;
    };
    // In the last row the finger starts at x = 495, just left of the blocker's edge at 500, and
    // lifts at 515. Those 20 pixels are under the limit of 27, so the cancel comes from the image
    // and not from the distance. A touch that starts on a button is not tracked at all, so its
    // lift reports nothing, not even a cancel.
    const Case cases[] = {
        {"on the world", {400, 800}, {400, 800}, true, true, false},
        {"on a blocking button", JumpAt, JumpAt, false, false, false},
        {"on the pass-through look area", LookAt, LookAt, true, true, false},
        {"lifted over a blocking image", BlockerAt - glm::vec2(25, 0), BlockerAt - glm::vec2(5, 0), true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Began(0, c.begin);
        EXPECT_EQ(StepAndPoll().press, c.press);
        Ended(0, c.end);
        const Seen seen = StepAndPoll();
        EXPECT_EQ(seen.release, c.release);
        EXPECT_EQ(seen.cancel, c.cancel);
        EXPECT_FALSE(seen.press);
        Step();
    }
}

TEST_F(WorldTapTest, TheFirstUnblockedFingerOfAFrameBecomesTheTap) {
    // Finger 0 comes first but is on a button, so it is passed over. Finger 1 is then taken ahead
    // of finger 2.
    Began(0, JumpAt);
    Began(1, {400, 800});
    Began(2, {300, 900});
    Seen seen = StepAndPoll();
    EXPECT_TRUE(seen.press);
    EXPECT_EQ(seen.pressAt, glm::vec2(400, 800));
    EXPECT_EQ(taps.ActivePointer(), 1);
    Ended(2, {300, 900});
    seen = StepAndPoll();
    EXPECT_FALSE(seen.release || seen.cancel) << "other fingers change nothing";
    // The tracked finger and the blocked one lift in the same frame, and only the tracked one
    // decides the release and its point.
    Ended(1, {400, 800});
    Ended(0, JumpAt);
    seen = StepAndPoll();
    EXPECT_TRUE(seen.release);
    EXPECT_EQ(seen.releaseAt, glm::vec2(400, 800));
}

TEST_F(WorldTapTest, AMouseClickWithinOneFrameIsAPressAndARelease) {
    // The button goes down and up before the detector is asked, so it must report both from a
    // single frame.
    keys->MoveMouseTo(NextFrame(), {400, 800}).Click(NextFrame(), 0, 0);
    Seen seen = StepAndPoll();
    EXPECT_TRUE(seen.press);
    EXPECT_TRUE(seen.release);
    EXPECT_FALSE(seen.cancel);
    EXPECT_EQ(seen.releaseAt, glm::vec2(400, 800));

    // Held over frames it ends like a finger; once gameplay takes the pointer it is cancelled.
    keys->MouseButtonDown(NextFrame());
    EXPECT_TRUE(StepAndPoll().press);
    // Ten pixels are well under the limit, so the cancel that follows is due to the capture alone.
    keys->MoveMouseTo(NextFrame(), {410, 800});
    EXPECT_FALSE(StepAndPoll().cancel);
    Inputs::DesktopPointer::SetGameplayCaptured(true);
    EXPECT_TRUE(StepAndPoll().cancel);
    Inputs::DesktopPointer::SetGameplayCaptured(false);
    keys->MouseButtonUp(NextFrame());
    // The tap ended with the cancel, so letting the button go later must not count as a release.
    EXPECT_FALSE(StepAndPoll().release);
}

TEST_F(WorldTapTest, UnconsumedLostCancelledAndResetTapsLeaveNothingBehind) {
    // A press not consumed in its frame (asked only for a cancel) is gone in the next.
    Began(0, {400, 800});
    Step();
    // Any query makes the detector look at the frame, so the press is noticed here although nobody
    // takes it.
    EXPECT_FALSE(taps.TryConsumeWorldCancel());
    Moved(0, {401, 800});
    EXPECT_FALSE(StepAndPoll().press);
    Ended(0, {401, 800});
    // Only the press report was lost. The finger stayed tracked, so its lift still counts.
    EXPECT_TRUE(StepAndPoll().release);
    Step();

    // A cancelled touch, and a finger gone from the list, cancel the tap.
    Began(1, {400, 800});
    EXPECT_TRUE(StepAndPoll().press);
    // The system can end a touch on its own. That must not act like a lift, which would trigger
    // the release.
    keys->TouchCanceled(NextFrame(), 1, {400, 800});
    EXPECT_TRUE(StepAndPoll().cancel);
    Step();
    Began(2, {400, 800});
    EXPECT_TRUE(StepAndPoll().press);
    Ended(2, {400, 800});
    Step();
    // The lift belonged to the frame before, in which no query was made. By now the finger is off
    // the list, and the detector cannot tell where it ended.
    Step();
    Seen seen = Poll();
    EXPECT_TRUE(seen.cancel) << "lifted in a frame nobody asked: the finger is gone";
    EXPECT_FALSE(seen.release);

    // After a reset every query of the frame is false, and the touch stays untracked.
    Began(3, {400, 800});
    Step();
    // Comes after the frame with the press but before any query, so the reset must also silence
    // events of the current frame.
    taps.ResetInput();
    seen = Poll();
    EXPECT_FALSE(seen.press || seen.release || seen.cancel);
    // The finger was still down during the reset, and its lift must not be taken for the end of a
    // tap.
    Ended(3, {400, 800});
    seen = StepAndPoll();
    EXPECT_FALSE(seen.press || seen.release || seen.cancel);

    // Taking an interaction lock resets it the same way.
    Inputs::PlayerControlLockService tapLocks{desktop, &taps};
    Began(4, {400, 800});
    Step();
    // This local service was given the detector, unlike the fixture's own one, which has null
    // there. Taking the lock therefore resets the tap before the queries of the same frame.
    Engine::Lease lock = tapLocks.Lock(Inputs::PlayerControlLockFlags::Interaction);
    seen = Poll();
    EXPECT_FALSE(seen.press || seen.release || seen.cancel);
    EXPECT_EQ(taps.ActivePointer(), Mobile::MobileWorldTapInput::NoPointer);
}

} // namespace
