/*
 * Checks that the gate is held by distinct owners, however many leases each has, and that Changed
 * fires when the blocked state flips.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Core/Errors.h"
#include "Runtime/Enemy/Spawning/WaveAvailabilityGate.h"

namespace {

using Runtime::Enemy::Spawning::WaveAvailabilityGate;

TEST(WaveAvailabilityGateTest, OwnersNotLeasesHoldTheGate) {
    WaveAvailabilityGate gate;
    std::vector<bool> changes;
    const Engine::Subscription kept15 = gate.Changed().Add([&](bool blocked) { changes.push_back(blocked); });
    int truck = 0, tutorial = 0;

    auto first = gate.Block(&truck);
    auto second = gate.Block(&truck);
    EXPECT_TRUE(gate.IsBlocked());
    second->Dispose();
    EXPECT_FALSE(gate.IsBlocked()) << "one lease of the owner releases the owner";
    first->Dispose();
    // Disposing first adds no entry, because second had already released the owner.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    auto a = gate.Block(&truck);
    auto b = gate.Block(&tutorial);
    a.reset();
    EXPECT_TRUE(gate.IsBlocked()) << "the last copy of a lease going releases its owner";
    // The repeated Dispose must do nothing; a second release would show up as an extra entry in
    // changes.
    b->Dispose();
    b->Dispose();
    EXPECT_FALSE(gate.IsBlocked());
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
    EXPECT_THROW(gate.Block(nullptr), Engine::ArgumentNullError);
}

TEST(WaveAvailabilityGateTest, ALeaseOutlivingItsGateDoesNothing) {
    Engine::Lease lease;
    {
        WaveAvailabilityGate gate;
        int owner = 0;
        lease = gate.Block(&owner);
    }
    // The gate is already destroyed, so the lease must not reach into it.
    lease->Dispose();
}

} // namespace
