#include <gtest/gtest.h>

#include "Runtime/Enemy/Spawning/WaveAvailabilityGate.h"
#include "Runtime/Tutorial/DisposableLease.h"

namespace {

using Runtime::Tutorial::Disposable;
using Runtime::Tutorial::DisposableLease;

// A wave block raises the gate's change event, whose listener may refresh the same holder
// while its first block is still being taken. The gate keeps owners, so a second lease
// dropped would release the owner for the one kept.
TEST(DisposableLeaseReentryTest, ALeaseEnsuredAgainWhileBeingTakenKeepsTheGateBlocked) {
    Runtime::Enemy::Spawning::WaveAvailabilityGate gate;
    DisposableLease reservation;
    int owner = 0;
    const auto acquire = [&] { return Disposable(gate.Block(&owner)); };
    const Engine::Subscription refresh = gate.Changed().Add([&](bool blocked) {
        if (blocked) reservation.Ensure(acquire);
    });

    reservation.Ensure(acquire);
    EXPECT_TRUE(reservation.IsActive());
    EXPECT_TRUE(gate.IsBlocked());
    reservation.Ensure(acquire);
    EXPECT_TRUE(gate.IsBlocked());

    reservation.Clear();
    EXPECT_FALSE(reservation.IsActive());
    EXPECT_FALSE(gate.IsBlocked());
}

} // namespace

namespace {

// Releasing the block lets the wave director go on, whose phase event refreshes the holder,
// which clears it again while the first clear is still running.
TEST(DisposableLeaseReentryTest, AClearReenteredByItsOwnReleaseRunsTheReleaseOnce) {
    Runtime::Enemy::Spawning::WaveAvailabilityGate gate;
    Runtime::Tutorial::DisposableLease reservation;
    int owner = 0;
    int releases = 0;
    const Engine::Subscription refresh = gate.Changed().Add([&](bool blocked) {
        if (!blocked) reservation.Clear();
    });
    const Engine::Subscription counted = gate.Changed().Add([&](bool blocked) { releases += blocked ? 0 : 1; });
    reservation.Ensure([&] { return Runtime::Tutorial::Disposable(gate.Block(&owner)); });
    reservation.Clear();
    EXPECT_FALSE(gate.IsBlocked());
    EXPECT_FALSE(reservation.IsActive());
    EXPECT_EQ(releases, 1);
}

} // namespace
