/*
 * Checks the parts attached to a zombie: the door shield, the falling bucket, the frost tint and
 * the head target. Damage and restored values go in through the zombie or the shield, and the
 * results are read from durability, visual activity and the debris found in the scene. Most tests
 * use the small carrier from Build. The last one runs the registered game templates instead and
 * compares the tint on every renderer with a fresh gathering of surfaces.
 */
#include <gtest/gtest.h>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Content/Templates/Zombies.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Render/Material.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/ContentResources.h"
#include "Runtime/Enemy/EnemyConfigTypes.h"
#include "Runtime/Enemy/EnemyRig.h"
#include "Runtime/Enemy/Simple/BreakableEnemyAccessory.h"
#include "Runtime/Enemy/Simple/EnemyDoorShield.h"
#include "Runtime/Enemy/Simple/EnemyFrostVisual.h"
#include "Runtime/Enemy/Simple/EnemyHeadTarget.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"

namespace {

using namespace Runtime::Enemy::Simple;

// A door carrier with 15 health, a 5-durability shield and a bucket that falls at half of
// the health beyond the shield.
class AccessoryTest : public EnemyWorld {
protected:
    // Its name is what DebrisCount looks for, so the two have to change together.
    Engine::Template debris{"Debris", [](Engine::GameObject& root) { root.AddComponent<Engine::CapsuleCollider>(); }};
    SimpleEnemy* zombie = nullptr;
    EnemyDoorShield* shield = nullptr;
    BreakableEnemyAccessory* bucket = nullptr;
    Engine::GameObject* doorVisual = nullptr;
    Engine::GameObject* bucketVisual = nullptr;

    void Build(bool withShield = true) {
        Engine::GameObject& root = scene->CreateGameObject("Carrier");
        root.AddComponent<Engine::CapsuleCollider>();
        zombie = &root.AddComponent<SimpleEnemy>();
        // The shield's 5 points are part of the zombie's health: 15 with it, 10 without.
        zombie->MaxHealth = withShield ? 15.0f : 10.0f;
        doorVisual = &root.CreateChild("Door");
        bucketVisual = &root.CreateChild("Bucket");
        if (withShield) {
            shield = &root.AddComponent<EnemyDoorShield>();
            shield->attachedVisual = doorVisual;
            shield->brokenTemplate = &debris;
        }
        bucket = &root.AddComponent<BreakableEnemyAccessory>();
        bucket->attachedVisual = bucketVisual;
        bucket->brokenTemplate = &debris;
        // Comes last, because the zombie's reset also resets its shield and bucket, which must be
        // attached by then.
        zombie->ResetForSpawn();
    }

    // Looks only at root objects, so a piece spawned under a parent would not be counted.
    // Destroyed pieces are left out.
    int DebrisCount() const {
        int count = 0;
        for (auto* go : scene->RootGameObjects())
            if (go->Name().find("Debris") != std::string::npos && !go->IsDestroyed()) ++count;
        return count;
    }
};

TEST_F(AccessoryTest, TheShieldIsTheFirstPartOfHealthAndTheBucketWaitsForIt) {
    Build();
    // One hit lowers both numbers: health 15 to 12 and durability 5 to 2.
    zombie->ApplyDamage(3);
    EXPECT_FLOAT_EQ(zombie->CurrentHealth(), 12.0f);
    EXPECT_FLOAT_EQ(shield->CurrentDurability(), 2.0f);
    EXPECT_TRUE(doorVisual->ActiveSelf());
    // The shield has only 2 left, so it breaks, while health still drops by the full 3 to 9.
    zombie->ApplyDamage(3);
    EXPECT_FLOAT_EQ(zombie->CurrentHealth(), 9.0f);
    EXPECT_FALSE(shield->IsIntact());
    EXPECT_FALSE(doorVisual->ActiveSelf());
    EXPECT_EQ(DebrisCount(), 1);
    zombie->ApplyDamage(3.9f);
    EXPECT_FALSE(bucket->IsDetached()) << "5.1 is above (15 - 5) * 0.5";
    // Brings the health down to the threshold of 5; the bucket falls at the threshold, not only
    // below it.
    zombie->ApplyDamage(0.1f);
    EXPECT_TRUE(bucket->IsDetached());
    EXPECT_FALSE(bucketVisual->ActiveSelf());
    EXPECT_EQ(DebrisCount(), 2);
}

TEST_F(AccessoryTest, ALethalHitBreaksTheShieldWhateverDurabilityIsLeft) {
    Build();
    zombie->RestoreHealth(4.0f);
    zombie->DestroyOnDeath = false;
    // A full shield of 5 would keep 1 after a hit of 4, but death must empty it anyway.
    zombie->ApplyDamage(4);
    EXPECT_FLOAT_EQ(shield->CurrentDurability(), 0.0f);
    // At least one, since the bucket may fall with the same hit.
    EXPECT_GE(DebrisCount(), 1);
}

TEST_F(AccessoryTest, ARestoredBrokenZombieShowsNoAccessoryAndSpawnsNoDebris) {
    Build();
    // Restoring is not damage: durability 0 hides the door, and health 2, below the threshold of
    // 5, hides the bucket, but no piece is thrown off.
    shield->RestoreDurability(0.0f);
    zombie->RestoreHealth(2.0f);
    EXPECT_FALSE(doorVisual->ActiveSelf());
    EXPECT_FALSE(bucketVisual->ActiveSelf());
    EXPECT_TRUE(bucket->IsDetached());
    EXPECT_EQ(DebrisCount(), 0);
    // A new spawn undoes the restored state and brings back both visuals and the full durability.
    zombie->ResetForSpawn();
    EXPECT_TRUE(doorVisual->ActiveSelf());
    EXPECT_TRUE(bucketVisual->ActiveSelf());
    EXPECT_FLOAT_EQ(shield->CurrentDurability(), 5.0f);
}

TEST_F(AccessoryTest, ABadShieldSizeReadsAsBroken) {
    Build();
    // NaN, infinity and a negative size must not become a shield that never breaks or one with odd
    // durability.
    for (float bad : {NAN, INFINITY, -2.0f}) {
        shield->maxDurability = bad;
        shield->ResetForSpawn();
        EXPECT_FALSE(shield->IsIntact()) << bad;
    }
}

TEST_F(AccessoryTest, FrostSkipsSmallStepsAndClearsAtOnce) {
    Engine::GameObject& root = scene->CreateGameObject("Frosty");
    auto material = Engine::Material::Create("Skin");
    // White, so that the colour multiplied by the tint is the tint itself.
    material->SetColor("_BaseColor", {1, 1, 1, 1});
    auto& renderer = root.CreateChild("Body").AddComponent<Engine::MeshRenderer>();
    renderer.SetSharedMaterial(material);
    EnemyFrostVisual frost(root);
    ASSERT_EQ(frost.Surfaces().size(), 1u);
    frost.SetAmount(1.0f);
    Engine::MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block, 0);
    EXPECT_EQ(block.GetColor("_BaseColor"), EnemyFrostVisual::IceTint);
    // A step of 0.03 is too small to write, so the last applied amount stays 1.
    frost.SetAmount(0.97f);
    EXPECT_FLOAT_EQ(frost.LastAmount(), 1.0f) << "0.97 after 1 changes nothing";
    // Zero empties the property block instead of writing the plain colour, which leaves the
    // renderer with its own material colour.
    frost.SetAmount(0.0f);
    renderer.GetPropertyBlock(block, 0);
    EXPECT_TRUE(block.IsEmpty());
}

TEST_F(AccessoryTest, HeadCentreAndRadiusFromBonesOrBody) {
    struct Case {
        const char* name;
        bool tip;
        float scale;
        float radius;
    };
    // With a tip the radius follows its distance: 0.126 is 0.42 of 0.3. Without one it follows the
    // head's scale: 0.3 at scale 2 is 0.15 per unit.
    for (const Case c : {Case{"tip 0.3 m away", true, 1.0f, 0.126f}, Case{"no tip at scale 2", false, 2.0f, 0.3f}}) {
        Engine::GameObject& root = scene->CreateGameObject("Zombie");
        root.AddComponent<SimpleEnemy>();
        Engine::GameObject& head = root.CreateChild("mixamorig:Head");
        head.GetTransform().SetLocalPosition({0, 1.6f, 0});
        head.GetTransform().SetLocalScale(glm::vec3(c.scale));
        if (c.tip) head.CreateChild("mixamorig:HeadTop_End").GetTransform().SetLocalPosition({0, 0.3f, 0});
        // The zombie was given no head target here; Resolve supplies it.
        EnemyHeadTarget* target = EnemyHeadTarget::Resolve(root.GetComponent<SimpleEnemy>());
        ASSERT_NE(target->Head(), nullptr) << c.name;
        EXPECT_NEAR(target->Radius(), c.radius, 1e-4) << c.name;
        EXPECT_TRUE(target->IsAlive());
    }
    // With no head bone at all, the radius is a fixed 0.2.
    Engine::GameObject& bare = scene->CreateGameObject("Bare");
    bare.AddComponent<SimpleEnemy>();
    EXPECT_FLOAT_EQ(EnemyHeadTarget::Resolve(bare.GetComponent<SimpleEnemy>())->Radius(), 0.2f);
}

// The tint's surfaces are gathered before the first hit now; it must still reach every
// coloured slot of every part of each game zombie, accessories broken off (inactive) included,
// whether the zombie is slowed after its first frame or before it.
TEST_F(AccessoryTest, FrostTintsEveryPartOfEachGameZombie) {
    Engine::LocalFileSystem files;
    Engine::AssetTypeRegistry types;
    // The config types are registered before the resources that use this registry are built.
    Runtime::Enemy::RegisterEnemyConfigTypes(types);
    Engine::ContentResources resources(files, Engine::ContentResources::DefaultRoot(), types,
                                       [this](const std::string& name) { return host.Templates().Find(name); });
    const Content::ZombieTemplates zombies = Content::RegisterZombieTemplates(host.Templates(), resources);
    // The two passes differ in when the surfaces are gathered: during the first frame, or by the
    // slow itself.
    for (const bool slowedBeforeFirstFrame : {false, true}) {
        for (const Engine::Template* shape : zombies.All()) {
            ASSERT_NE(shape, nullptr);
            const std::string name = shape->Name() + (slowedBeforeFirstFrame ? " slowed at once" : " slowed later");
            Engine::GameObject& root = shape->Instantiate(*scene, nullptr, {0, 0, 0}, glm::quat(1, 0, 0, 0));
            auto* enemy = root.GetComponent<SimpleEnemy>();
            ASSERT_NE(enemy, nullptr) << name;
            // Keeps the object should the damage below kill it.
            enemy->DestroyOnDeath = false;
            enemy->ResetForSpawn();
            // Each hit takes 1 and needs more than 1.5 health to be dealt, so the loop ends with
            // the zombie alive but low enough to have lost its pieces.
            if (!slowedBeforeFirstFrame) {
                Frames(1);
                EXPECT_NE(enemy->FrostVisual(), nullptr) << name << ": gathered before any hit";
                // Doors and hats fall off before the frost comes.
                while (enemy->CurrentHealth() > 1.5f) enemy->ApplyDamage(1.0f);
            }
            // The tint must be complete within this call, since no frame runs before the colours
            // are read.
            enemy->ApplySlow(0.5f, 2.0f);
            // What gathering at this first frost hit finds.
            const EnemyFrostVisual atTheHit(root);
            ASSERT_NE(enemy->FrostVisual(), nullptr) << name;
            // Equal counts show that the earlier gathering missed no surface that a search at this
            // moment finds.
            EXPECT_EQ(enemy->FrostVisual()->Surfaces().size(), atTheHit.Surfaces().size()) << name;
            int tinted = 0, inactive = 0;
            // True includes inactive objects, and the broken-off pieces are inactive.
            for (auto* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
                const auto& materials = renderer->SharedMaterials();
                // The tint is written per material slot, so a renderer with several materials is
                // checked slot by slot.
                for (int slot = 0; slot < static_cast<int>(materials.size()); ++slot) {
                    const auto& material = materials[static_cast<std::size_t>(slot)];
                    // Slots without this colour cannot be tinted and are not counted.
                    if (!material || !material->HasProperty("_BaseColor")) continue;
                    Engine::MaterialPropertyBlock block;
                    renderer->GetPropertyBlock(block, slot);
                    const glm::vec4 want = material->GetColor("_BaseColor") * EnemyFrostVisual::IceTint;
                    // A slot with no colour written gives -1, which no expected colour matches, so
                    // a missed slot fails instead of being skipped.
                    const glm::vec4 got = block.FindColor("_BaseColor").value_or(glm::vec4(-1));
                    for (int i = 0; i < 4; ++i)
                        EXPECT_NEAR(got[i], want[i], 1e-5f) << name << ": " << renderer->GetGameObject().Name();
                    ++tinted;
                    if (!renderer->GetGameObject().ActiveInHierarchy()) ++inactive;
                }
            }
            // Ties the count of coloured slots to the gathered surfaces, so neither side can hold
            // one that the other lacks.
            EXPECT_EQ(static_cast<std::size_t>(tinted), atTheHit.Surfaces().size()) << name;
            EXPECT_GE(tinted, 4) << name << ": torso, head and arms at least";
            // Only these three are expected to have lost a piece, and only in the pass that
            // damages them first.
            if (!slowedBeforeFirstFrame && (shape == zombies.Cone || shape == zombies.Bucket || shape == zombies.DoorCarrier)) {
                EXPECT_GE(inactive, 1) << name << ": the broken-off piece keeps its tint, every part of it";
            }
            // The slow has not run out yet, so it is the reset that has to clear the tint.
            enemy->ResetForSpawn();
            for (auto* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
                Engine::MaterialPropertyBlock block;
                renderer->GetPropertyBlock(block, 0);
                EXPECT_TRUE(block.IsEmpty()) << name << ": " << renderer->GetGameObject().Name();
            }
        }
    }
}

} // namespace
