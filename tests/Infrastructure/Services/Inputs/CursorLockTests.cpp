/*
 * Checks when gameplay may hold the mouse, and that it lets go when a window, a look lock, lost
 * focus or disposal asks for it. The lock services are first driven alone, with a callback that
 * records each decision, and then joined with the runtime over scripted input. A decision travels
 * from the cursor service to the static DesktopPointer, whose state outlives a single test, so the
 * host shuts it down before and after each one. A UI scope counts only while its lease is alive,
 * so the tests keep leases in named variables.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Input/Cursor.h"
#include "Engine/Input/Input.h"
#include "Infrastructure/Services/Inputs/DesktopInputRuntime.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/MobileCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "InputTestHost.h"

namespace {

using namespace Infrastructure::Services::Inputs;

TEST(PCCursorLockService, CaptureIsWantedByGameplayAllowedAndFreeOfUiScopes) {
    std::vector<bool> applied;
    PCCursorLockService cursor([&](bool capture) { applied.push_back(capture); });
    cursor.LockGameplayCursor();
    EXPECT_EQ(applied.back(), true);

    Engine::Lease inventory = cursor.UnlockCursorForUi();
    Engine::Lease letter = cursor.UnlockCursorForUi();
    EXPECT_EQ(applied.back(), false);
    // Two scopes are open, so the first dispose leaves 1. If the second one counted as well, the
    // number would reach 0 and the mouse would be captured under the open letter.
    inventory->Dispose();
    inventory->Dispose();
    EXPECT_EQ(applied.back(), false) << "one scope is still open; the second dispose counted nothing";
    EXPECT_EQ(cursor.OpenScopes(), 1);
    letter.reset(); // dropping the last copy closes the scope as well
    EXPECT_EQ(applied.back(), true);

    // Gameplay's wish still stands and no scope is open, so here the result follows the argument
    // alone.
    cursor.Refresh(false);
    EXPECT_EQ(applied.back(), false);
    cursor.Refresh(true);
    EXPECT_EQ(applied.back(), true);
}

TEST(PCCursorLockService, NothingIsCapturedUntilGameplayAsks) {
    std::vector<bool> applied;
    PCCursorLockService cursor([&](bool capture) { applied.push_back(capture); });
    cursor.Refresh(true);
    cursor.UnlockCursorForUi()->Dispose();
    // The callback is told again even when the decision stays the same, so this pins the number of
    // calls as well as their values.
    EXPECT_EQ(applied, (std::vector<bool>{false, false, false}));
}

TEST(MobileCursorLockService, DoesNothingWithOneSharedScope) {
    MobileCursorLockService cursor;
    cursor.LockGameplayCursor();
    Engine::Lease scope = cursor.UnlockCursorForUi();
    // Both calls hand out the same lease, so one holder may dispose it while another still has it.
    EXPECT_EQ(scope, cursor.UnlockCursorForUi());
    scope->Dispose();
    scope->Dispose();
}

// The runtime as the composition root wires it, over a scripted mouse.
class DesktopInputRuntimeTest : public ::testing::Test, protected InputTestHost {
protected:
    PCInput input;
    PCCursorLockService cursor;
    // Members are built in this order and destroyed in reverse: the controls need the input, and
    // the runtime needs the cursor and the controls, so it has to come last.
    PlayerControlLockService controls{input, nullptr};
    DesktopInputRuntime runtime{cursor, controls, host.Find<Engine::IApplication>()};

    void Tick() {
        Frame();
        runtime.Tick();
    }
};

TEST_F(DesktopInputRuntimeTest, AWindowReleasesCaptureAtOnceAndClosingItCapturesAgain) {
    cursor.LockGameplayCursor();
    Tick();
    EXPECT_TRUE(DesktopPointer::GameplayCaptured());
    EXPECT_TRUE(Engine::Input::RelativeMouseMode()) << "the pointer object holds the mouse";
    EXPECT_FALSE(Engine::Cursor::Visible());

    // No Tick comes before the checks, so the release has to happen inside the call that opens the
    // scope.
    Engine::Lease window = cursor.UnlockCursorForUi();
    EXPECT_FALSE(DesktopPointer::GameplayCaptured()) << "released in the same frame";
    EXPECT_FALSE(Engine::Input::RelativeMouseMode());
    EXPECT_TRUE(Engine::Cursor::Visible());
    // The runtime's own tick must not take the mouse back while the lease is open.
    Tick();
    EXPECT_FALSE(DesktopPointer::GameplayCaptured());

    window->Dispose();
    EXPECT_TRUE(DesktopPointer::GameplayCaptured());
}

TEST_F(DesktopInputRuntimeTest, ALookLockOrLostFocusReleasesCaptureUntilItEnds) {
    cursor.LockGameplayCursor();
    Tick();
    ASSERT_TRUE(DesktopPointer::GameplayCaptured());

    Engine::Lease lock = controls.Lock(PlayerControlLockFlags::Gameplay);
    // A Tick precedes each check here: the change is promised by the next runtime tick, not within
    // the call as with a UI scope.
    Tick();
    EXPECT_FALSE(DesktopPointer::GameplayCaptured());
    lock->Dispose();
    Tick();
    EXPECT_TRUE(DesktopPointer::GameplayCaptured());

    host.NotifyFocus(false);
    Tick();
    EXPECT_FALSE(DesktopPointer::GameplayCaptured());
    host.NotifyFocus(true);
    Tick();
    EXPECT_TRUE(DesktopPointer::GameplayCaptured());
}

TEST_F(DesktopInputRuntimeTest, TheLeftButtonIsUseOnlyWhileCapturedAndNotInTheFrameCaptureChanged) {
    script->Click(Next(), 0, 0);
    Tick();
    EXPECT_FALSE(input.IsLeftMouseButtonPressed()) << "not captured: a click on the desktop is no use";

    cursor.LockGameplayCursor();
    // The click replayed by the last Tick is still this frame's input, so turning capture on now
    // must not make a use of it.
    EXPECT_FALSE(input.IsLeftMouseButtonPressed()) << "capture turned on in this frame";
    script->Click(Next(), 0, 0);
    Tick();
    EXPECT_TRUE(input.IsLeftMouseButtonPressed());

    Engine::Lease window = cursor.UnlockCursorForUi();
    script->Click(Next(), 0, 0);
    Tick();
    EXPECT_FALSE(input.IsLeftMouseButtonPressed()) << "a window holds the cursor unlocked";
}

TEST_F(DesktopInputRuntimeTest, DisposingTheRuntimeShutsThePointerDown) {
    cursor.LockGameplayCursor();
    Tick();
    ASSERT_TRUE(DesktopPointer::HasPointerObject());
    runtime.Dispose();
    // A repeated dispose must find nothing left to do.
    runtime.Dispose();
    EXPECT_FALSE(DesktopPointer::GameplayCaptured());
    EXPECT_FALSE(DesktopPointer::HasPointerObject());
    EXPECT_FALSE(Engine::Input::RelativeMouseMode());
    EXPECT_TRUE(Engine::Cursor::Visible());
}

} // namespace
