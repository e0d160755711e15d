/*
 * Tests the service that blocks movement, look, interaction and inventory through leases. Taking a
 * lock returns a lease, and a flag stays locked while at least one lease that includes it is held;
 * disposing the lease or dropping its last copy gives it back. Taking a lock also discards the
 * touch input already gathered for the controls it covers. Helper types turn the four flags into
 * one comparable value and stand in for a pending world tap.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Infrastructure/Services/Inputs/IResettableInput.h"
#include "Infrastructure/Services/Inputs/IWorldTapInput.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"

namespace {

using namespace Infrastructure::Services::Inputs;
using Flags = PlayerControlLockFlags;

// A world-tap input holding one pending press.
struct PendingTap final : IWorldTapInput, IResettableInput {
    bool pressed = true;
    int resets = 0;
    // Returns the old state and clears it in one step, so a press can be consumed only once; the
    // position argument is left untouched.
    bool TryConsumeWorldPress(glm::vec2&) override { return std::exchange(pressed, false); }
    bool TryConsumeWorldRelease(glm::vec2&) override { return false; }
    bool TryConsumeWorldCancel() override { return false; }
    void ResetInput() override {
        // Counted so that a test can tell whether a lock reached this object, and how often.
        ++resets;
        pressed = false;
    }
};

struct Locked {
    bool Movement, Look, Interaction, Inventory;
    // Compares all four flags at once, so a lock that also sets a flag it should not is caught.
    bool operator==(const Locked&) const = default;
};

Locked Read(const IPlayerControlLockService& s) {
    return {s.IsMovementLocked(), s.IsLookLocked(), s.IsInteractionLocked(), s.IsInventoryLocked()};
}

TEST(PlayerControlLockService, EachLockHoldsExactlyItsFlags) {
    PCInput input;
    PlayerControlLockService locks(input, nullptr);
    struct Case {
        Flags Taken;
        Locked Expected;
    };
    const Case cases[] = {
        {Flags::Movement, {true, false, false, false}},
        {Flags::Look, {false, true, false, false}},
        {Flags::Interaction, {false, false, true, false}},
        {Flags::Inventory, {false, false, false, true}},
        {Flags::Movement | Flags::Inventory, {true, false, false, true}},
        {Flags::Gameplay, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        // Adds the numeric flag value to failure messages, since all cases share the same
        // expectations.
        SCOPED_TRACE(static_cast<int>(c.Taken));
        Engine::Lease lease = locks.Lock(c.Taken);
        EXPECT_EQ(Read(locks), c.Expected);
        // Released inside the loop so that the check below sees an empty service before the next
        // case starts.
        lease->Dispose();
        EXPECT_EQ(Read(locks), (Locked{false, false, false, false}));
    }
}

// Locks are counted per lease, not per flag: with two Gameplay leases, releasing one leaves all
// four flags set.
TEST(PlayerControlLockService, AFlagStaysLockedUntilEveryLeaseHoldingItIsReleased) {
    PCInput input;
    PlayerControlLockService locks(input, nullptr);
    Engine::Lease window = locks.Lock(Flags::Gameplay);
    Engine::Lease letter = locks.Lock(Flags::Gameplay);
    window->Dispose();
    window->Dispose();
    EXPECT_EQ(Read(locks), (Locked{true, true, true, true})) << "a second dispose must not release the other lease";
    letter.reset(); // dropping the last copy releases as well
    EXPECT_EQ(Read(locks), (Locked{false, false, false, false}));
    EXPECT_EQ(locks.LockCount(), 0);
}

// An empty request needs no bookkeeping, so the same token is returned each time and the lock
// count stays 0.
TEST(PlayerControlLockService, LockingNothingHandsOutOneSharedTokenAndHoldsNothing) {
    PCInput input;
    PlayerControlLockService locks(input, nullptr);
    Engine::Lease first = locks.Lock(Flags::None);
    EXPECT_EQ(first, locks.Lock(Flags::None));
    EXPECT_EQ(locks.LockCount(), 0);
    first->Dispose();
    Engine::Lease real = locks.Lock(Flags::Look);
    // Disposing the shared token again while a real lock is held must not release that lock.
    first->Dispose();
    EXPECT_TRUE(locks.IsLookLocked());
}

TEST(PlayerControlLockService, ATokenOutlivingItsServiceIsHarmless) {
    PCInput input;
    Engine::Lease lease;
    {
        PlayerControlLockService locks(input, nullptr);
        // Assigned to the outer variable, so the lease is still undisposed when its service is
        // destroyed.
        lease = locks.Lock(Flags::Gameplay);
    }
    // The next service may take the old one's memory and hands out the same ids: the stale
    // token must release nothing of it.
    PlayerControlLockService next(input, nullptr);
    Engine::Lease held = next.Lock(Flags::Gameplay);
    EXPECT_NO_THROW(lease->Dispose());
    EXPECT_EQ(Read(next), (Locked{true, true, true, true}));
    // The count would fall to 0 if the stale lease were matched to the new one by its id alone.
    EXPECT_EQ(next.LockCount(), 1);
}

TEST(PlayerControlLockService, TakingALockThrowsAwayTheTouchInputItCovers) {
    // Built without a wrapped input, so the values read below come from the touch calls alone.
    MobileInput touch(static_cast<IInput*>(nullptr), {});
    PendingTap tap;
    PlayerControlLockService locks(touch, &tap);

    touch.AddLookDelta({4.0f, 2.0f});
    touch.SetMove({0.0f, 1.0f});
    touch.PressInteract();
    // Only the look drag is discarded; the move value stays at (0, 1) and the tap is not reset, as
    // neither belongs to Look.
    Engine::Lease look = locks.Lock(Flags::Look);
    EXPECT_EQ(touch.Look(), glm::vec2(0.0f)) << "the drag so far does not turn the view behind the window";
    EXPECT_EQ(touch.Move(), glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(tap.resets, 0);

    // Interaction covers two sources, the interact button and the world tap, and both are cleared
    // by this one lock.
    Engine::Lease interaction = locks.Lock(Flags::Interaction);
    EXPECT_FALSE(touch.IsEPressed());
    EXPECT_EQ(tap.resets, 1);
    glm::vec2 at;
    EXPECT_FALSE(tap.TryConsumeWorldPress(at)) << "the tap in progress no longer acts";

    // The stick value set at the start lasted through the two earlier locks and is cleared only
    // now.
    Engine::Lease movement = locks.Lock(Flags::Movement);
    EXPECT_EQ(touch.Move(), glm::vec2(0.0f));
}

} // namespace
