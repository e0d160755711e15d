/*
 * Feeds hand-built SDL events to the SDL input backend and checks what a game then reads through
 * Input. The helper functions fill in the event structures, so no real device takes part. A test
 * calls Use once to choose the mode and install the backend, then Frame for each frame, which
 * hands over that frame's events before stepping the host. Events carry window points or fractions
 * with y down, while the expected positions are drawable pixels with y up.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "Engine/Backends/SDL/SdlInputBackend.h"
#include "Engine/Host.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/InputSnapshot.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"

namespace {

using Engine::DesktopInputMode;
using Engine::Input;
using Engine::KeyCode;
using Engine::TouchPhase;

// Only the scancode is filled in and the layout-dependent key symbol stays zero, so a backend that
// went by the symbol would fail these tests.
SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Position and motion are in window points from the top left. The default mouse id 0 stands for an
// ordinary mouse; SDL_TOUCH_MOUSEID marks an event SDL made from a touch.
SDL_Event Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1. The device id is the same by
// default, so a finger id names the same finger from one event to the next.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // Has to run before the first Frame, because sdl is null until then.
    void Use(DesktopInputMode mode) {
        sdl = std::make_shared<Engine::SdlInputBackend>(mode);
        // A 800x600 window drawn at twice the pixels (a HiDPI screen).
        sdl->SetWindowSize(800, 600, 1600, 1200);
        Engine::InputSystem::Install(host, sdl);
    }
    // Events go in before the step, so they belong to the frame being played. An empty list plays
    // a quiet frame.
    void Frame(const std::vector<SDL_Event>& events = {}) {
        for (const SDL_Event& e : events) sdl->HandleEvent(e);
        host.Step(1.0f / 60.0f);
    }

    Engine::Host host;
    std::shared_ptr<Engine::SdlInputBackend> sdl;
};

TEST_F(SdlInputTest, KeysGoByScancodeAndRepeatsAreNoPresses) {
    Use(DesktopInputMode::Pc);
    Frame({Key(SDL_KEYDOWN, SDL_SCANCODE_W), Key(SDL_KEYDOWN, SDL_SCANCODE_1), Key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK)});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha1));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "a phone's back button is Escape";
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // The repeat flag marks a key the system sends again while it is held: it stays held without a
    // new press.
    Frame({Key(SDL_KEYDOWN, SDL_SCANCODE_W, true)});
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Frame({Key(SDL_KEYUP, SDL_SCANCODE_W)});
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(SdlInputTest, MouseIsInPixelsFromTheBottomLeftWithYUp) {
    Use(DesktopInputMode::Pc);
    EXPECT_TRUE(Input::MousePresent());
    // With two pixels to a point and y turned over, (100, 50) becomes (100 * 2, (600 - 50) * 2) =
    // (200, 1100). The motion (4, 3) is (8, -6) pixels, and at 0.1 per pixel the axes read 0.8 and
    // -0.6.
    Frame({Motion(100, 50, 4, 3), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50)});
    EXPECT_EQ(Input::MousePosition(), glm::vec2(200, 1100));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.8f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.6f) << "moving down the screen is negative";
    // SDL numbers the right button 3, while Input knows it as button 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::TouchCount(), 0);

    // SDL's mouse copies of touches are not a mouse.
    Frame({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, FingersGetSmallIdsAndPixelPositions) {
    Use(DesktopInputMode::Pc);
    Input::SetSimulateMouseWithTouches(false);
    // SDL's ids can be any number; the game sees 0 and 1 in order of arrival. The fraction 0.25
    // lands at 0.25 * 1600 = 400 across and (1 - 0.25) * 1200 = 900 up.
    Frame({Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f), Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)});
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(400, 900));
    EXPECT_EQ(Input::GetTouch(1).FingerId, 1);
    Frame({Finger(SDL_FINGERMOTION, 1001, 0.5f, 0.25f), Finger(SDL_FINGERUP, 77, 0.5f, 0.5f)});
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(400, 0));
    EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Ended);
    // A new finger in the next frame does not take the id that just ended.
    Frame({Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f)});
    // The first finger was never lifted, so it is still listed ahead of the new one.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).FingerId, 2);
}

TEST_F(SdlInputTest, MobileModeTurnsLeftMousePressesIntoTouches) {
    Use(DesktopInputMode::Mobile);
    Input::SetSimulateMouseWithTouches(false);
    EXPECT_FALSE(Input::MousePresent());
    // The motion comes before the press and leaves no trace, neither as a touch nor on the mouse
    // axis. The press at (400, 300) becomes a touch at (800, 600) pixels.
    Frame({Motion(10, 10, 1, 1), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300)});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(800, 600));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the press is a touch, not a mouse button";
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    // With the left button down, a motion drags the touch: 50 points are 100 pixels.
    Frame({Motion(450, 300, 50, 0), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 450, 300)});
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(100, 0));
    EXPECT_FALSE(Input::GetMouseButton(1)) << "other buttons do nothing on a phone";

    Frame({Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 450, 300)});
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    Frame({Motion(500, 300, 50, 0)});
    EXPECT_EQ(Input::TouchCount(), 0) << "moving without a press is no touch";
}

TEST_F(SdlInputTest, LosingFocusReleasesWhatIsHeld) {
    Use(DesktopInputMode::Pc);
    Input::SetSimulateMouseWithTouches(false);
    Frame({Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1),
           Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The finger is cancelled although SDL has sent no release for it.
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Canceled);
    // The finger's own late release is not a second touch.
    Frame({Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)});
    // The cancelled touch was listed for its one frame, and the late release must neither bring it
    // back nor start another.
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInputTest, ARecordedDeviceSessionReplaysExactlyFromAScript) {
    Use(DesktopInputMode::Pc);
    // One list of events per frame. The last, empty frame checks that the ended touch disappears
    // in the replay as it did live.
    const std::vector<std::vector<SDL_Event>> session = {
        {Motion(400, 300, 0, 0), Key(SDL_KEYDOWN, SDL_SCANCODE_A)},
        {Motion(410, 290, 10, -10), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 410, 290)},
        {Finger(SDL_FINGERDOWN, 9, 0.9f, 0.9f), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 410, 290)},
        {Finger(SDL_FINGERMOTION, 9, 0.8f, 0.9f), Key(SDL_KEYUP, SDL_SCANCODE_A)},
        {Finger(SDL_FINGERUP, 9, 0.8f, 0.9f)},
        {},
    };
    auto& input = Engine::InputSystem::Of(host);
    // Started before the first frame of the session, so that recorded frame 0 lines up with the
    // replay's first step.
    input.StartRecording();
    std::vector<InputSnapshot> live;
    for (const auto& frame : session) {
        Frame(frame);
        live.push_back(InputSnapshot::Take());
    }
    const Engine::InputTimeline recorded = input.StopRecording();

    // The live snapshots are complete before this second host exists. Input is static, so from
    // here on its readings have to come from the replay.
    Engine::Host replayHost;
    Engine::InputSystem::Install(replayHost, std::make_shared<Engine::ScriptedInputBackend>(recorded));
    for (std::size_t i = 0; i < session.size(); ++i) {
        replayHost.Step(1.0f / 60.0f);
        EXPECT_EQ(InputSnapshot::Take(), live[i]) << "frame " << i;
    }
}

} // namespace
