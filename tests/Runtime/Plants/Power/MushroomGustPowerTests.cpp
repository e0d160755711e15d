#include <gtest/gtest.h>

#include "Support/TestBackends.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Power/MushroomGustPower.h"
#include "Support/DefenderWorld.h"

namespace {

using Runtime::Plants::Power::MushroomGustPower;

class MushroomGustPowerTest : public DefenderWorld {
protected:
    void Bind() override {
        DefenderWorld::Bind();
        container->Bind<Runtime::Enemy::Spawning::EnemiesService>().FromInstance(enemies);
    }

    // A mushroom planted on lane 0 at the origin, facing +Z.
    MushroomGustPower& Mushroom() {
        auto item = Item("GustMushroom");
        PlantPlace& place = Place(0, 0, {0, 0, 0});
        EXPECT_TRUE(place.TryPlant(item.get(), Config::Inventory::Item::ItemQuality::Common));
        return *place.CurrentPlant()->GetComponent<MushroomGustPower>();
    }

    // A zombie walking its lane toward the house, part-way along its path.
    Runtime::Enemy::Simple::SimpleEnemy& Walker(const glm::vec3& at, int lane) {
        auto& zombie = Zombie(at, lane);
        Engine::Transform& start = scene->CreateGameObject("Start").GetTransform();
        start.SetPosition({at.x, at.y, 30.0f});
        Engine::Transform& end = scene->CreateGameObject("End").GetTransform();
        end.SetPosition({at.x, at.y, -5.0f});
        zombie.SetPath({&start, &end});
        enemies->AddAlive(&zombie);
        return zombie;
    }

    std::shared_ptr<Runtime::Enemy::Spawning::EnemiesService> enemies =
        std::make_shared<Runtime::Enemy::Spawning::EnemiesService>();
};

TEST_F(MushroomGustPowerTest, WhoTheGustReaches) {
    struct Case {
        const char* Name;
        glm::vec3 At;
        int Lane;
        bool Pushed;
    };
    const Case cases[] = {
        {"11.9 m ahead", {0, 0, 11.9f}, 0, true},
        {"12.1 m ahead", {0, 0, 12.1f}, 0, false},
        {"1.6 m aside", {1.6f, 0, 6.0f}, 0, false},
        {"level with the plant", {0, 0, 0.0f}, 0, true},
        {"on a slope 2 m higher", {0, 2.0f, 6.0f}, 0, true},
        {"another lane", {0, 0, 6.0f}, 1, false},
        {"off the field", {0, 0, 6.0f}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MushroomGustPower& power = Mushroom();
        auto& zombie = Walker(c.At, c.Lane);
        Frames(1);
        power.CollectTargets();
        EXPECT_EQ(!power.Targets().empty(), c.Pushed);
        Engine::Destroy(power.GetGameObject());
        Engine::Destroy(zombie.GetGameObject());
        Frames(1);
    }
}

TEST_F(MushroomGustPowerTest, ASoleTargetDyingInTheWindUpDropsTheCycleSilently) {
    MushroomGustPower& power = Mushroom();
    int gusts = 0;
    auto keep = power.GustReleased.Add([&] { ++gusts; });
    (void)keep;
    auto& zombie = Walker({0, 0, 8.0f}, 0);
    Frames(2);
    ASSERT_TRUE(power.IsCycling());
    zombie.ApplyDamage(1000.0f);
    Seconds(1.5f);
    EXPECT_FALSE(power.IsCycling());
    EXPECT_EQ(gusts, 0);
    EXPECT_EQ(power.ReleasedCount(), 0);
}

TEST_F(MushroomGustPowerTest, MultipliersIgnoreDamageAndKeepTheirFloors) {
    MushroomGustPower& power = Mushroom();
    power.ApplyStatMultipliers(5.0f, 1000.0f, 0.0f);
    EXPECT_FLOAT_EQ(power.Damage(), 0.0f);
    EXPECT_FLOAT_EQ(power.AttackInterval(), 0.05f);
    EXPECT_FLOAT_EQ(power.Range(), 0.12f);
}

} // namespace
