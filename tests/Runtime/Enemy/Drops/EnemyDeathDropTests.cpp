/*
 * Checks what a zombie leaves behind when it is defeated: which options a roll picks, where the
 * drops land and how progressive drops record their misses. The fixture builds one zombie with a
 * drop component, and the tests fill in its drop lists, defeat it and then look for the spawned
 * objects by name. Random rolls are fixed and the save services are fakes, so both outcomes and
 * save requests can be counted. The corpse's height curve is tested on its own.
 */
#include <gtest/gtest.h>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Runtime/Enemy/Drops/CorpseAnimator.h"
#include "Runtime/Enemy/Drops/EnemyDeathDrop.h"
#include "Runtime/Enemy/EnemyFakes.h"
#include "Runtime/Enemy/EnemyRig.h"
#include "Support/ScriptedRandom.h"

namespace {

using namespace Runtime::Enemy::Drops;
using Runtime::Enemy::Simple::SimpleEnemy;

TEST(RandomDropPickTest, ChancesAreProbabilitiesUpToOneAndWeightsAbove) {
    Engine::Template a("A", [](Engine::GameObject&) {});
    Engine::Template b("B", [](Engine::GameObject&) {});
    struct Case {
        const char* name;
        std::vector<EnemyDeathDropOption> options;
        float roll;
        const Engine::Template* expected;
    };
    // Chances totalling at most 1 are used as they are: with 0.3 and 0.2, a roll up to 0.3 gives
    // a, up to 0.5 gives b, and 0.6 gives nothing. Above 1 the roll is spread over the total: with
    // 0.8 twice, 0.5 of 1.6 is 0.8, still a, and a roll of 1 reaches b.
    for (const Case& c : {Case{"0.3 and 0.2, low roll", {{&a, 0.3f}, {&b, 0.2f}}, 0.25f, &a},
                          Case{"0.3 and 0.2, middle", {{&a, 0.3f}, {&b, 0.2f}}, 0.45f, &b},
                          Case{"0.3 and 0.2, half means none", {{&a, 0.3f}, {&b, 0.2f}}, 0.6f, nullptr},
                          Case{"0.8 and 0.8, first half", {{&a, 0.8f}, {&b, 0.8f}}, 0.5f, &a},
                          Case{"0.8 and 0.8, never none", {{&a, 0.8f}, {&b, 0.8f}}, 1.0f, &b},
                          Case{"a roll of 0 skips a chance of 0", {{&a, 0.0f}, {&b, 0.5f}}, 0.0f, &b},
                          Case{"chance 2 counts as 1", {{&a, 2.0f}, {&b, 1.0f}}, 0.49f, &a},
                          Case{"chance -1 counts as 0", {{&a, -1.0f}, {&b, 0.5f}}, 0.4f, &b},
                          Case{"no template, no pick", {{nullptr, 1.0f}}, 0.1f, nullptr},
                          Case{"nothing", {}, 0.1f, nullptr}}) {
        const EnemyDeathDropOption* pick = EnemyDeathDrop::PickRandom(c.options, c.roll);
        // A missing pick is turned into a null template, so cases that expect nothing compare like
        // the others.
        EXPECT_EQ(pick ? pick->Template : nullptr, c.expected) << c.name;
    }
}

// A zombie with drops standing on a 1 m box.
class DropTest : public EnemyWorld {
protected:
    Engine::Template loot{"Loot", [](Engine::GameObject& root) {
                              // The 0.2 m cube has its origin in the middle, so its bottom lies
                              // 0.1 m below its position; the height expected on the box relies on
                              // this.
                              root.AddComponent<Engine::BoxCollider>(glm::vec3(0.2f)).SetIsTrigger(false);
                          }};
    Engine::Template corpse{"Corpse", [](Engine::GameObject& root) { root.AddComponent<CorpseAnimator>(); }};
    MemorySaveService saves;
    CountingSaveRequests requests;
    // The script holds no values of its own, so every roll in these tests is 0.5.
    TestSupport::ScriptedRandom random{TestSupport::ScriptedRandom().Afterwards(0.5f)};
    SimpleEnemy* zombie = nullptr;
    EnemyDeathDrop* drop = nullptr;

    void Build(const std::string& typeId, const glm::vec3& at) {
        Engine::GameObject& go = scene->CreateGameObject("Zombie");
        go.GetTransform().SetPosition(at);
        // The zombie's own collider stands where the drops appear, so the search for a surface has
        // to pass it over.
        go.AddComponent<Engine::CapsuleCollider>();
        zombie = &go.AddComponent<SimpleEnemy>();
        zombie->EnemyTypeId = typeId;
        zombie->DestroyOnDeath = false;
        drop = &go.AddComponent<EnemyDeathDrop>();
        drop->Construct(&factory, &random);
        // Both sets of services are handed over before ResetForSpawn, so the zombie is fully wired
        // when its life begins.
        drop->ConstructPity(&saves, &requests);
        zombie->ResetForSpawn();
    }
    std::vector<Engine::GameObject*> Named(const std::string& name) {
        std::vector<Engine::GameObject*> found;
        for (auto* go : scene->RootGameObjects())
            if (go->Name().find(name) != std::string::npos) found.push_back(go);
        return found;
    }
};

TEST_F(DropTest, DropsAreLiftedOntoTheBoxNotTheZombieAndCorpsesAreLeftToSettle) {
    auto& box = scene->CreateGameObject("Box").AddComponent<Engine::BoxCollider>(glm::vec3(2, 1, 2));
    // A box 1 m high centred at 0.5 has its top at y = 1, exactly where the zombie is placed.
    box.GetTransform().SetPosition({0, 0.5f, 0});
    Frames(1);
    Build("basic", {0, 1.0f, 0});
    drop->DropTemplate = &corpse;
    drop->GuaranteedDropTemplates = {&loot};
    zombie->Defeat();
    const auto loots = Named("Loot");
    ASSERT_EQ(loots.size(), 1u);
    EXPECT_NEAR(loots[0]->GetTransform().Position().y, 1.0f + 0.05f + 0.1f, 1e-3) << "bottom 0.05 m above the box top";
    ASSERT_EQ(Named("Corpse").size(), 1u);
    EXPECT_FLOAT_EQ(Named("Corpse")[0]->GetTransform().Position().y, 1.0f) << "a corpse is not lifted";
}

TEST_F(DropTest, ADropAlreadyAboveTheSurfaceStays) {
    Build("basic", {3, 2.0f, 0});
    // The drop starts at 2 + 1 = 3, with its bottom at 2.9. The floor's top is at 0, so nothing
    // needs lifting, and the drop must not be pulled down either.
    drop->SpawnOffset = {0, 1, 0};
    drop->GuaranteedDropTemplates = {&loot};
    auto& floor = scene->CreateGameObject("Floor").AddComponent<Engine::BoxCollider>(glm::vec3(10, 1, 10));
    floor.GetTransform().SetPosition({3, -0.5f, 0});
    Frames(1);
    zombie->Defeat();
    EXPECT_FLOAT_EQ(Named("Loot")[0]->GetTransform().Position().y, 3.0f);
}

TEST_F(DropTest, ProgressiveDropsRollWithPityAndAskForACheckpointEachRoll) {
    Build("cone", {0, 0, 0});
    // Only the first option counts: the others have no template or a blank id, and are skipped
    // although their chance is 1. The roll of 0.5 misses the chance of 0.2, so there is no loot,
    // one recorded miss and one checkpoint.
    drop->ProgressiveDropOptions = {{&loot, "pea_shooter", 0.2f, 0.07f}, {nullptr, "skipped", 1, 0}, {&loot, " ", 1, 0}};
    zombie->Defeat();
    EXPECT_EQ(Named("Loot").size(), 0u);
    EXPECT_EQ(requests.Checkpoints, 1);
    ASSERT_EQ(saves.Tree.EnemyDropPity->size(), 1u);
    EXPECT_EQ((*saves.Tree.EnemyDropPity)[0]->Misses, 1);
}

TEST_F(DropTest, AZombieTypeWithoutIdSkipsProgressiveDropsWithOneError) {
    Engine::CaptureLogScope log;
    Build("", {0, 0, 0});
    drop->GuaranteedDropTemplates = {&loot};
    // A chance of 1 would surely drop, so finding a single loot, the guaranteed one, proves that
    // the progressive roll was skipped.
    drop->ProgressiveDropOptions = {{&loot, "pea_shooter", 1.0f, 0.0f}};
    zombie->Defeat();
    EXPECT_EQ(Named("Loot").size(), 1u) << "the other drops still come";
    EXPECT_EQ(requests.Checkpoints, 0);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Exception), 0u);
}

TEST(CorpseAnimatorTest, GroundOffsetFollowsTheCurveAndSinksOverTheLastPart) {
    TestSupport::PhysicsHost host;
    CorpseAnimator corpse;
    corpse.groundOffset = Engine::AnimationCurve::Linear(0, 0.4f, 1, 0);
    corpse.settledSinkDepth = 0.1f;
    EXPECT_NEAR(corpse.OffsetAt(0.0f), 0.4f, 1e-5);
    EXPECT_NEAR(corpse.OffsetAt(0.5f), 0.2f, 1e-5);
    EXPECT_NEAR(corpse.OffsetAt(1.0f), -0.1f, 1e-5);
    // The curve gives 0.07 here, and half of the 0.1 sink depth is taken off, leaving 0.02. At 0.5
    // the sink had not yet begun.
    EXPECT_NEAR(corpse.OffsetAt(0.825f), 0.4f * 0.175f - 0.05f, 1e-4);
    // Progress beyond the end gives the same offset as 1, so a settled corpse sinks no further.
    EXPECT_NEAR(corpse.OffsetAt(2.0f), -0.1f, 1e-5);
}

} // namespace
