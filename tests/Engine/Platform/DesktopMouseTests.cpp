/*
 * Checks the desktop mouse against scripted input, with frames stepped by hand. Scripted moves and
 * presses are tied to frame numbers, the host plays them as it steps, and Poll returns what
 * gathered since the previous poll: x motion, y motion, presses and the captured flag. Further
 * tests cover pointer capture, disposal, failed creation and a mouse that outlives its host.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Core/Errors.h"
#include "Engine/Host.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Platform/DesktopMouse.h"

namespace {

using Engine::DesktopMouse;

class DesktopMouseTest : public ::testing::Test {
protected:
    // Host and script are initialized before this body runs, so both exist here although they are
    // declared further down.
    DesktopMouseTest() { Engine::InputSystem::Install(host, script); }
    void Frame() { host.Step(1.0f / 60.0f); }

    Engine::Host host;
    // Shared with the input system, so tests can go on scripting it after it is installed.
    std::shared_ptr<Engine::ScriptedInputBackend> script = std::make_shared<Engine::ScriptedInputBackend>();
};

TEST_F(DesktopMouseTest, PollReportsRawMotionSinceTheLastPollYDownAndEachPressOnce) {
    script->MoveMouseBy(0, {5, 5}); // before the pointer exists: not its motion
    Frame();
    auto mouse = DesktopMouse::Create();
    // The first argument is the frame number. Frames 1 and 2 sum to x = 3 - 1 = 2 and y = 4 + 10 =
    // 14, and the button stays down until frame 4.
    script->MoveMouseBy(1, {3, 4}).MoveMouseBy(2, {-1, 10}).MouseButtonDown(2, 0).MouseButtonUp(4, 0);
    Frame();
    Frame();
    const auto first = mouse->Poll();
    EXPECT_EQ(first[0], 2.0f);
    EXPECT_EQ(first[1], -14.0f) << "14 px up the screen is -14 in raw y-down units";
    EXPECT_EQ(first[2], 1.0f);
    EXPECT_EQ(first[3], 0.0f);
    // This is frame 3, with the button still held and no new motion.
    Frame();
    const auto second = mouse->Poll();
    EXPECT_EQ(second[0], 0.0f);
    EXPECT_EQ(second[1], 0.0f);
    EXPECT_EQ(second[2], 0.0f) << "a held button is not a new press";
}

TEST_F(DesktopMouseTest, CaptureIsTheRelativePointerModeAndDisposeReleasesIt) {
    auto mouse = DesktopMouse::Create(host);
    EXPECT_TRUE(mouse->IsPc());
    mouse->SetCaptured(true);
    // Repeated on purpose: one release below must be enough, so captures are not counted.
    mouse->SetCaptured(true);
    EXPECT_TRUE(script->RelativeMouseMode());
    EXPECT_EQ(mouse->Poll()[3], 1.0f);
    mouse->SetCaptured(false);
    EXPECT_FALSE(script->RelativeMouseMode());
    EXPECT_EQ(mouse->Poll()[3], 0.0f);

    mouse->SetCaptured(true);
    // Disposed while captured, so disposal itself has to release the pointer. A second call is
    // allowed, but polling or capturing afterwards throws.
    mouse->Dispose();
    mouse->Dispose();
    EXPECT_FALSE(script->RelativeMouseMode());
    EXPECT_THROW(mouse->Poll(), Engine::InvalidOperationError);
    EXPECT_THROW(mouse->SetCaptured(true), Engine::InvalidOperationError);
}

TEST_F(DesktopMouseTest, WithoutAMouseItIsNoPc) {
    script->SetMousePresent(false);
    EXPECT_FALSE(DesktopMouse::Create()->IsPc());
}

TEST_F(DesktopMouseTest, CreationFailsWhileAFailureIsSet) {
    {
        DesktopMouse::FailCreationScope fail("pointer class not found");
        try {
            DesktopMouse::Create();
            ADD_FAILURE();
        } catch (const Engine::InvalidOperationError& error) {
            EXPECT_STREQ(error.what(), "pointer class not found");
        }
    }
    // The forced failure ends with its scope.
    EXPECT_NE(DesktopMouse::Create(), nullptr);
}

// Uses no fixture, because the fixture's host would let the first creation succeed.
TEST(DesktopMouse, CreationFailsWithoutAHostAndOutlivingItsHostIsHarmless) {
    EXPECT_THROW(DesktopMouse::Create(), Engine::InvalidOperationError);
    std::unique_ptr<DesktopMouse> mouse;
    {
        Engine::Host host;
        mouse = DesktopMouse::Create();
        mouse->SetCaptured(true);
    }
    EXPECT_FALSE(mouse->IsPc());
    // With the host gone, polling still returns values instead of throwing, and the capture made
    // earlier reads as released.
    const auto values = mouse->Poll();
    EXPECT_EQ(values[3], 0.0f);
    mouse->Dispose();
}

} // namespace
