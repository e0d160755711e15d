/*
 * Checks when two colliders may touch, given a layer matrix, each collider's include and exclude
 * masks with a priority, and pairs ignored by hand. Each table row is applied to two fresh
 * colliders, and the filter is then asked directly, without stepping a simulation. One filter
 * serves the whole table, so a row sets the matrix again and forgets its ignored pair.
 */
#include <gtest/gtest.h>

#include "Engine/Physics/CollisionFilter.h"
#include "Engine/Physics/SphereCollider.h"
#include "PhysicsTestWorld.h"

namespace {

// One collider's share of a row. The masks hold one bit per layer and refer to the other
// collider's layer.
struct Side {
    int Layer;
    std::uint32_t Exclude;
    std::uint32_t Include;
    int Priority;
};

struct Case {
    const char* Name;
    Side A;
    Side B;
    bool MatrixAllows;
    bool Expected;
};

class CollisionFilterTest : public PhysicsTestWorld {};

TEST_F(CollisionFilterTest, LayerMatrixAndPerColliderOverridesDecideContacts) {
    constexpr int Player = 6, Enemy = 7;
    constexpr std::uint32_t PlayerBit = 1u << Player, EnemyBit = 1u << Enemy;
    // In the row where the higher priority's inclusion wins, the enemy includes the player at
    // priority 2 and the player excludes the enemy at 1, so they touch. In the last row the enemy
    // has priority 5 but empty masks, so the player's exclusion at 0 decides.
    const Case cases[] = {
        {"nothing set", {Enemy, 0, 0, 0}, {Player, 0, 0, 0}, true, true},
        {"matrix forbids", {Enemy, 0, 0, 0}, {Player, 0, 0, 0}, false, false},
        {"corpse excludes the player", {Enemy, PlayerBit, 0, 1}, {Player, 0, 0, 0}, true, false},
        {"either side's exclusion counts", {Enemy, 0, 0, 0}, {Player, EnemyBit, 0, 0}, true, false},
        {"inclusion beats the matrix", {Enemy, 0, PlayerBit, 0}, {Player, 0, 0, 0}, false, true},
        {"higher priority's inclusion wins", {Enemy, 0, PlayerBit, 2}, {Player, EnemyBit, 0, 1}, true, true},
        {"higher priority's exclusion wins", {Enemy, PlayerBit, 0, 2}, {Player, 0, EnemyBit, 1}, true, false},
        {"equal priority: exclusion wins", {Enemy, PlayerBit, 0, 1}, {Player, 0, EnemyBit, 1}, true, false},
        {"silent higher side defers to the other", {Enemy, 0, 0, 5}, {Player, EnemyBit, 0, 0}, true, false},
    };
    Engine::CollisionFilter filter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& a = Object("A", {0, 0, 0}, c.A.Layer).AddComponent<Engine::SphereCollider>();
        auto& b = Object("B", {0, 0, 0}, c.B.Layer).AddComponent<Engine::SphereCollider>();
        for (auto [collider, side] : {std::pair{&a, c.A}, std::pair{&b, c.B}}) {
            collider->SetExcludeLayers(side.Exclude);
            collider->SetIncludeLayers(side.Include);
            collider->SetLayerOverridePriority(side.Priority);
        }
        // Set as enemy and player but read back the other way round, to show that the order of
        // layers is irrelevant.
        filter.IgnoreLayerCollision(Enemy, Player, !c.MatrixAllows);
        EXPECT_EQ(filter.GetIgnoreLayerCollision(Player, Enemy), !c.MatrixAllows) << "the matrix is symmetric";
        EXPECT_EQ(filter.ShouldCollide(a, b), c.Expected);
        EXPECT_EQ(filter.ShouldCollide(b, a), c.Expected) << "order does not matter";

        // This must win even in rows where the masks and matrix allow contact.
        filter.IgnoreCollision(a, b);
        EXPECT_FALSE(filter.ShouldCollide(b, a)) << "an ignored pair never touches";
        // Forgetting one of the two colliders is enough to drop the pair.
        filter.Forget(b.InstanceId());
        EXPECT_FALSE(filter.GetIgnoreCollision(a, b));
        Engine::Destroy(a.GetGameObject());
        Engine::Destroy(b.GetGameObject());
    }
}

} // namespace
