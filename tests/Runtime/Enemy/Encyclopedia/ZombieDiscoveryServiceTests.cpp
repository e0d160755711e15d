/*
 * Checks that a zombie type is recorded once in the save and that each new record asks for one
 * checkpoint and raises Changed once. The service works on the in-memory save and the request
 * counter, so the tests read the results straight from those two objects.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Runtime/Enemy/EnemyFakes.h"
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"

namespace {

using Runtime::Enemy::Encyclopedia::ZombieDiscoveryService;

TEST(ZombieDiscoveryServiceTest, EachTypeIsRecordedOnceInTheOrderMet) {
    MemorySaveService saves;
    CountingSaveRequests requests;
    // Discovery has to cope with a save that has no list yet, both when asking and when adding.
    saves.Tree.DiscoveredZombieIds.reset();
    ZombieDiscoveryService discovery(&saves, &requests);
    int changed = 0;
    const Engine::Subscription kept17 = discovery.Changed.Add([&] { ++changed; });

    EXPECT_FALSE(discovery.IsDiscovered("basic"));
    EXPECT_TRUE(discovery.Discover("basic"));
    EXPECT_FALSE(discovery.Discover("basic"));
    // A blank id is refused like a repeated one: no entry, no checkpoint, no event. That keeps
    // both counts below at 2.
    EXPECT_FALSE(discovery.Discover("   "));
    EXPECT_TRUE(discovery.Discover("cone"));
    EXPECT_EQ(*saves.Tree.DiscoveredZombieIds, (std::vector<std::optional<std::string>>{"basic", "cone"}));
    EXPECT_EQ(requests.Checkpoints, 2);
    EXPECT_EQ(changed, 2);
    EXPECT_TRUE(discovery.IsDiscovered("cone"));
    EXPECT_FALSE(discovery.IsDiscovered(""));
}

TEST(ZombieDiscoveryServiceTest, BothServicesAreRequired) {
    MemorySaveService saves;
    CountingSaveRequests requests;
    // Caught by hand instead of with EXPECT_THROW, because the name of the missing parameter is
    // checked too.
    try {
        ZombieDiscoveryService(nullptr, &requests);
        FAIL();
    } catch (const Engine::ArgumentNullError& e) { EXPECT_EQ(e.Parameter, "saves"); }
    try {
        ZombieDiscoveryService(&saves, nullptr);
        FAIL();
    } catch (const Engine::ArgumentNullError& e) { EXPECT_EQ(e.Parameter, "requests"); }
}

} // namespace
