/*
 * Fires pooled peas in a small physics world and checks what they hit, what they pass, and how
 * they return to their pool. Fire() takes a pea from the pool and launches it with Init; a hit or
 * the end of its range stops it and hands it back. The tests see this through IsLaunched and the
 * pool's cached count.
 */
#include <gtest/gtest.h>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Runtime/Plants/Attack/FrostPeaProjectile.h"
#include "Runtime/Plants/Attack/PeaProjectile.h"
#include "Runtime/Plants/Attack/PeaProjectilePool.h"
#include "Support/DefenderWorld.h"

namespace {

using Runtime::Plants::Attack::PeaProjectile;
using Runtime::Plants::Attack::PeaProjectilePool;

class PeaProjectileTest : public DefenderWorld {
protected:
    PeaProjectilePool& Pool() { return container->Resolve<PeaProjectilePool>(); }
    const Engine::Template* PeaTemplate(const char* name = Content::PeaTemplateName) {
        return host.Templates().Find(name);
    }
    // The pea may already be back in the pool when this returns, since Init can hit at once. The
    // reference stays usable because a returned pea is parked there, as long as the pool has room.
    PeaProjectile& Fire(const glm::vec3& from, const glm::vec3& direction, float speed = 8.0f, float range = 12.0f,
                        const char* name = Content::PeaTemplateName) {
        PeaProjectile* pea = Pool().Spawn(PeaTemplate(name), from, glm::quat(1, 0, 0, 0));
        EXPECT_NE(pea, nullptr);
        pea->Init(direction, speed, 1.0f, range, Engine::Layers::GetMask({"Enemy"}), nullptr);
        return *pea;
    }
};

TEST_F(PeaProjectileTest, APeaAtAZombieAlreadyAtTheMuzzleHitsItInsideInit) {
    TestTarget& target = Target({0, 0, 0});
    PeaProjectile& pea = Fire({0, 0.5f, 0}, {0, 0, 1});
    // No frame has run yet, so the hit, the end of the flight and the return to the pool all took
    // place during Init.
    EXPECT_EQ(target.Hits, 1);
    EXPECT_FALSE(pea.IsLaunched());
    EXPECT_EQ(Pool().CachedCount(PeaTemplate()), 1);
}

TEST_F(PeaProjectileTest, TheNearerOfTwoInOneSweepIsHitOnce) {
    // The far target is made first, so creation order cannot give the right answer by chance.
    TestTarget& far = Target({0, 0, 4.0f});
    TestTarget& near = Target({0, 0, 2.0f});
    // Both within the first frame's sweep.
    Fire({0, 0.5f, 0}, {0, 0, 1}, 600.0f);
    Frames(3);
    EXPECT_EQ(near.Hits, 1);
    EXPECT_EQ(far.Hits, 0);
}

TEST_F(PeaProjectileTest, PlantsAndZombiesOnlyShellsCanHitArePassedThrough) {
    auto& zombie = Zombie({0, 0, 3.0f}, -1);
    zombie.RequiresLobbedProjectiles = true;
    const float health = zombie.CurrentHealth();
    // The range of 6 reaches past the zombie at 3, and at speed 8 it is used up after 0.75 s. When
    // the second is over, the pea has gone by the zombie and ended on its range.
    PeaProjectile& pea = Fire({0, 0.8f, 0}, {0, 0, 1}, 8.0f, 6.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(zombie.CurrentHealth(), health);
    EXPECT_FALSE(pea.IsLaunched());
    EXPECT_EQ(Pool().CachedCount(PeaTemplate()), 1);
}

TEST_F(PeaProjectileTest, ADirectionTooShortToNormaliseFliesAlongThePeasForward) {
    // Such a pea used to stand still for ever, never back in its pool.
    for (const glm::vec3& direction : {glm::vec3(0.0f), glm::vec3(0, 0, 0.000005f)}) {
        // A range of 1 at speed 8 takes 0.125 s, well inside the half second below. The pea is
        // spawned unrotated, so its forward is +z.
        PeaProjectile& pea = Fire({0, 1, 0}, direction, 8.0f, 1.0f);
        EXPECT_NEAR(pea.Direction().z, 1.0f, 1e-6f);
        Seconds(0.5f);
        EXPECT_FALSE(pea.IsLaunched());
    }
}

TEST_F(PeaProjectileTest, AFrostPeaSlowsTheZombieItHits) {
    auto& zombie = Zombie({0, 0, 2.0f}, -1);
    const float speed = zombie.EffectiveMoveSpeed();
    // Two units at speed 8 take about 0.25 s, so the hit and its slowing effect both fall within
    // the half second.
    Fire({0, 0.8f, 0}, {0, 0, 1}, 8.0f, 12.0f, Content::FrostPeaTemplateName);
    Seconds(0.5f);
    EXPECT_LT(zombie.CurrentHealth(), zombie.MaxHealth);
    EXPECT_NEAR(zombie.EffectiveMoveSpeed(), speed * 0.55f, 1e-4f);
}

TEST_F(PeaProjectileTest, TheSixtyFifthReturnedPeaIsDestroyed) {
    std::vector<Engine::WeakRef<PeaProjectile>> peas;
    // All 65 are taken out before one is returned, so they are different objects. They go back in
    // the same order, and the last finds the 64 places full.
    for (int i = 0; i < 65; ++i) peas.emplace_back(Pool().Spawn(PeaTemplate(), {0, 10, 0}, glm::quat(1, 0, 0, 0)));
    for (auto& pea : peas) Pool().Release(PeaTemplate(), pea.Get());
    EXPECT_EQ(Pool().CachedCount(PeaTemplate()), 64);
    EXPECT_EQ(peas.back().GetLive(), nullptr);
    // Reused, not made again.
    PeaProjectile* again = Pool().Spawn(PeaTemplate(), {0, 10, 0}, glm::quat(1, 0, 0, 0));
    // The pool hands out the pea that was returned first.
    EXPECT_EQ(again, peas.front().Get());
    EXPECT_TRUE(again->GetGameObject().ActiveSelf());
}

TEST_F(PeaProjectileTest, APeaMeetsAZombieMovedTheSameWayOnce) {
    // Both move by their transforms; sweep and trigger contact together hit it once.
    TestTarget& target = Target({0, 0, 3.0f});
    target.GetGameObject().AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    PeaProjectile* pea = Pool().Spawn(PeaTemplate(), {0, 0.5f, 0}, glm::quat(1, 0, 0, 0));
    // The pea's own speed is almost nothing, so the Translate calls below do the moving. They
    // close the gap of 3 by 0.12 a frame, which takes at most 25 of the 60 frames.
    pea->Init({0, 0, 1}, 0.01f, 1.0f, 100.0f, Engine::Layers::GetMask({"Enemy"}), nullptr);
    for (int i = 0; i < 60 && target.Hits == 0; ++i) {
        pea->GetTransform().Translate({0, 0, 0.1f}, true);
        target.GetTransform().Translate({0, 0, -0.02f}, true);
        Frames(1);
    }
    // The loop stops at the first frame with a hit, so a 2 here would mean that both kinds of
    // contact counted in that frame.
    EXPECT_EQ(target.Hits, 1);
}

} // namespace
