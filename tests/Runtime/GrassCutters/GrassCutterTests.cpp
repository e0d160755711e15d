#include <gtest/gtest.h>

#include <memory>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Config/Inventory/Item/GrassCutterInventoryItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Ray.h"
#include "Infrastructure/Services/PlayerSaves/GrassCutterSaveData.h"
#include "Runtime/Enemy/EnemyFakes.h"
#include "Runtime/Enemy/EnemyRig.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Runtime/GrassCutters/GrassCutter.h"
#include "Runtime/GrassCutters/GrassCutterPlacementMarker.h"
#include "Runtime/GrassCutters/GrassCutterPlacementService.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Placement/PlacementVisualizationService.h"
#include "Runtime/Player/Interactor.h"

namespace {

using Runtime::Enemy::Simple::SimpleEnemy;
using namespace Runtime::GrassCutters;
using Runtime::Placement::PlacementVisualState;

// A lane-2 mower at the origin driving toward +z, with a registry of zombies.
class MowerTest : public EnemyWorld {
protected:
    Runtime::Enemy::Spawning::EnemiesService registry;
    CountingSaveRequests requests;
    GrassCutter* mower = nullptr;
    Engine::Transform* end = nullptr;

    void SetUp() override {
        EnemyWorld::SetUp();
        end = Point("end", {0, 0, 20});
        Engine::GameObject& go = scene->CreateGameObject("Mower");
        go.AddComponent<Engine::BoxCollider>();
        mower = &go.AddComponent<GrassCutter>();
        mower->Id = "mower-lane-2";
        mower->LaneIndex = 2;
        mower->EndPoint = end;
        mower->Construct(&registry, &requests);
    }

    // Puts a zombie in the registry the mower was constructed with. Its speed is zero, so it stays
    // where it is placed and any meeting is due to the mower's own movement.
    SimpleEnemy& Walker(int lane, const glm::vec3& at) {
        SimpleEnemy& zombie = Zombie(at, {Point("far", at + glm::vec3(0, 0, 50))}, {-1}, lane);
        zombie.MoveSpeed = 0;
        registry.AddAlive(&zombie);
        return zombie;
    }
};

TEST_F(MowerTest, AZombieOfItsLaneNearbyStartsItWithinATenthOfASecond) {
    struct Case {
        int lane;
        bool starts;
    };
    // The mower stands in lane 2. A zombie of lane 1 is ignored, one of lane 2 starts it, and one
    // of lane -1 starts it too, so -1 does not have to match the mower's lane.
    for (const Case c : {Case{1, false}, Case{-1, true}, Case{2, true}}) {
        requests.Reset();
        SimpleEnemy& zombie = Walker(c.lane, {0.5f, 0, 1.1f});
        // Keeps the object after a crushing, since the row still uses the reference and destroys
        // the object itself.
        zombie.DestroyOnDeath = false;
        Frames(7);
        EXPECT_EQ(mower->IsMoving(), c.starts) << c.lane;
        EXPECT_EQ(requests.Immediate >= 1, c.starts) << "the start asks for a save";
        // Taken out of the registry before it is destroyed, so the registry is not left with a
        // pointer to a dead object.
        registry.RemoveAlive(&zombie);
        Engine::Destroy(zombie.GetGameObject());
        // A mower that is still set up cannot be reinstalled, so it is used up first, even in the
        // row where it never started.
        mower->Consume();
        mower->Reinstall({0, 0, 0}, glm::quat(1, 0, 0, 0));
        Frames(1);
    }
}

TEST_F(MowerTest, ADrivingMowerCrushesItsLaneOnceAndIsUsedUpAtTheEnd) {
    SimpleEnemy& near = Walker(2, {0, 0, 1.0f});
    // Dead zombies stay in the scene, so IsAlive can still be asked at the end.
    near.DestroyOnDeath = false;
    SimpleEnemy& ahead = Walker(2, {0.5f, 0, 10});
    ahead.DestroyOnDeath = false;
    // Placed on the mower's path but in another lane, so its survival shows that the lane decides
    // and not the position alone.
    SimpleEnemy& other = Walker(1, {0.5f, 0, 12});
    int deaths = 0;
    const Engine::Subscription kept80 = near.Died.Add([&](SimpleEnemy&) { ++deaths; });
    const Engine::Subscription kept81 = ahead.Died.Add([&](SimpleEnemy&) { ++deaths; });
    Frames(3);
    ASSERT_TRUE(mower->IsMoving());
    Seconds(1.0f);
    EXPECT_FALSE(near.IsAlive());
    EXPECT_FALSE(ahead.IsAlive());
    // One death for each zombie of the lane; being hit again while the mower passes must not raise
    // the event twice.
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(other.IsAlive());
    // Raises the end point while the mower is on its way. If height counted, a mower on the ground
    // would remain at least 5 units from it and never arrive.
    end->SetPosition({0, 5, 20});
    Seconds(1.0f);
    EXPECT_TRUE(mower->IsConsumed());
    EXPECT_FALSE(mower->GetGameObject().ActiveSelf());
    EXPECT_LE(std::abs(mower->GetTransform().Position().z - 20.0f), 0.25f) << "heights do not count";
    // The start asks for a save and just one more follows over the whole drive, so the two crushed
    // zombies do not each ask for their own.
    EXPECT_EQ(requests.Immediate, 2);
}

TEST_F(MowerTest, NothingRunsWhilePaused) {
    Walker(2, {0, 0, 1});
    // The zombie stands where one starts the mower in the test above, so the stopped time scale is
    // what holds it back.
    Engine::Time::SetTimeScale(0);
    Seconds(1.0f);
    EXPECT_FALSE(mower->IsMoving());
}

TEST_F(MowerTest, EveryLaneIsSavedAsLaneZeroAndRestoredFromTheSceneLane) {
    mower->LaneIndex = -1;
    mower->Activate();
    const auto saved = mower->CaptureSave();
    EXPECT_EQ(saved.LaneIndex, 0);
    EXPECT_TRUE(saved.IsMoving);
    // Used up in between, so the restore has to bring back both the movement and the active
    // object.
    mower->Consume();
    mower->RestoreSave(&saved);
    // The save holds 0, yet the mower keeps the -1 set in the scene: the saved lane is not read
    // back.
    EXPECT_EQ(mower->LaneIndex, -1);
    EXPECT_TRUE(mower->IsMoving());
    EXPECT_TRUE(mower->GetGameObject().ActiveSelf());
}

// The marker and placement over a player inventory.
class MarkerTest : public MowerTest {
protected:
    std::shared_ptr<Config::Inventory::Item::GrassCutterInventoryItemConfig> item =
        std::make_shared<Config::Inventory::Item::GrassCutterInventoryItemConfig>();
    Runtime::Inventory::Inventory* inventory = nullptr;
    Runtime::Player::Interactor* interactor = nullptr;
    GrassCutterPlacementService* placement = nullptr;
    GrassCutterPlacementMarker* marker = nullptr;
    std::unique_ptr<Runtime::Placement::PlacementVisualizationService> visuals;

    void SetUp() override {
        MowerTest::SetUp();
        item->Stackable = true;
        item->MaxStack = 5;
        Engine::GameObject& player = scene->CreateGameObject("Player");
        inventory = &player.AddComponent<Runtime::Inventory::Inventory>();
        interactor = &player.AddComponent<Runtime::Player::Interactor>();
        interactor->inventory = inventory;
        visuals = std::make_unique<Runtime::Placement::PlacementVisualizationService>(inventory);
        visuals->Initialize();
        placement = &scene->CreateGameObject("Placement").AddComponent<GrassCutterPlacementService>();
        placement->Item = item;
        placement->Construct(&requests);
        Engine::GameObject& markerObject = scene->CreateGameObject("Marker");
        // Off the mower's starting place at the origin, so a reinstalled mower can be told from
        // one that never moved.
        markerObject.GetTransform().SetPosition({0, 0, -1});
        marker = &markerObject.AddComponent<GrassCutterPlacementMarker>();
        marker->Cutter = mower;
        marker->AvailableVisual = &markerObject.CreateChild("Green");
        marker->UnavailableVisual = &markerObject.CreateChild("Red");
        marker->Construct(placement, visuals.get());
        // Comes last, so requests raised during the setup do not count in a test.
        requests.Reset();
    }
    void TearDown() override {
        // The visualization service was built on the player's inventory, so it is shut down while
        // the scene is still there.
        visuals->Dispose();
        MowerTest::TearDown();
    }
    // Looks the slot up afresh on each call, so tests call it again after a use to see the new
    // amount. Whether the lookup succeeded is not reported.
    Runtime::Inventory::InventorySlot Selected() {
        Runtime::Inventory::InventorySlot slot;
        inventory->TryGetSelectedSlot(slot);
        return slot;
    }
};

TEST_F(MarkerTest, ShowsGhostsForTheSelectedMowerItem) {
    EXPECT_EQ(marker->VisualState(), PlacementVisualState::Hidden);
    inventory->TryAdd(item.get());
    EXPECT_EQ(marker->VisualState(), PlacementVisualState::Unavailable) << "the mower is not used up";
    EXPECT_TRUE(marker->UnavailableVisual->ActiveSelf());
    // No frame runs between this change and the checks, so the marker has to follow the mower's
    // state at once, just as it followed the inventory above.
    mower->Consume();
    EXPECT_EQ(marker->VisualState(), PlacementVisualState::Available);
    EXPECT_TRUE(marker->AvailableVisual->ActiveSelf());
    EXPECT_FALSE(marker->UnavailableVisual->ActiveSelf());
}

TEST_F(MarkerTest, UsingTheItemBringsAUsedMowerBackAtTheMarker) {
    inventory->TryAdd(item.get(), 2);
    EXPECT_FALSE(marker->TryUseItem(*interactor, Selected())) << "a mower in place takes no item";
    mower->Consume();
    // Drops anything asked for so far, so the single checkpoint at the end belongs to the
    // placement.
    requests.Reset();
    ASSERT_TRUE(marker->CanUseItem(*interactor, Selected()));
    EXPECT_TRUE(marker->TryUseItem(*interactor, Selected()));
    EXPECT_FALSE(mower->IsConsumed());
    EXPECT_TRUE(mower->GetGameObject().ActiveSelf());
    EXPECT_NEAR(mower->GetTransform().Position().z, -1.0f, 1e-4);
    EXPECT_GT(mower->GetTransform().Forward().z, 0.99f) << "it faces its end point";
    // Two were added and one was used; the use refused at the start must have taken nothing.
    EXPECT_EQ(Selected().Stack().Amount(), 1);
    EXPECT_EQ(requests.Checkpoints, 1);
}

TEST_F(MarkerTest, AFailedReinstallPutsTheExactStackBack) {
    // A chosen slot, amount and quality, so that returning the unit by an ordinary add would show
    // up as a difference.
    inventory->RestoreSlot(3, item.get(), 2, Config::Inventory::Item::ItemQuality::Rare);
    mower->Consume();
    // Something set the mower up again while the item was being taken: the reinstall fails.
    bool once = true;
    const Engine::Subscription kept192 = inventory->OnSlotChanged.Add([&](int, const Runtime::Inventory::InventorySlot&) {
        // Runs on the first slot change, which is the item being taken. Putting the stack back
        // changes the slot again and must not trigger another reinstall.
        if (once) {
            once = false;
            mower->Reinstall(mower->GetTransform().Position(), mower->GetTransform().Rotation());
        }
    });
    EXPECT_FALSE(placement->TryPlace(marker, item.get(), inventory));
    Runtime::Inventory::InventorySlot slot;
    ASSERT_TRUE(inventory->TryGetSlot(3, slot));
    EXPECT_EQ(slot.Stack().Amount(), 2);
    EXPECT_EQ(slot.Stack().Quality(), Config::Inventory::Item::ItemQuality::Rare) << "not a Common unit elsewhere";
    // A placement that failed has nothing worth a checkpoint.
    EXPECT_EQ(requests.Checkpoints, 0);
}

TEST_F(MarkerTest, TheAimedUseOfTheSelectedItemReachesTheMarker) {
    marker->GetGameObject().AddComponent<Engine::BoxCollider>(glm::vec3(1.2f, 0.6f, 1.2f)).SetIsTrigger(true);
    inventory->TryAdd(item.get());
    mower->Consume();
    Frames(1);
    // The ray runs along +z from z = -6, so it meets the marker at z = -1 before the mower's old
    // place at the origin.
    const Engine::Ray aim{{0, 0.3f, -6}, {0, 0, 1}};
    EXPECT_TRUE(interactor->TryUseSelectedItem(aim)) << "the left button, or a tap, on the marker";
    EXPECT_FALSE(mower->IsConsumed());
    EXPECT_TRUE(Selected().IsEmpty());
}

TEST_F(MarkerTest, ServicesAreRequired) {
    Engine::GameObject& go = scene->CreateGameObject("Bare marker");
    auto& bare = go.AddComponent<GrassCutterPlacementMarker>();
    try {
        // One argument is null at a time, so the name in the error shows which check fired.
        bare.Construct(nullptr, visuals.get());
        FAIL();
    } catch (const Engine::ArgumentNullError& e) { EXPECT_EQ(e.Parameter, "placementService"); }
    try {
        bare.Construct(placement, nullptr);
        FAIL();
    } catch (const Engine::ArgumentNullError& e) { EXPECT_EQ(e.Parameter, "visualizationService"); }
    EXPECT_THROW(placement->Construct(nullptr), Engine::ArgumentNullError);
}

} // namespace
