/*
 * Checks world items from pickup to save and restore, against a small real inventory. A pickup
 * goes through TryInteract, which fills the inventory, plays a sound, asks for a save and then
 * deactivates or destroys the object. WorldItemsService lists the items, and spawned ones have to
 * register with it through OnSpawnedByFactory. The save tests feed captured items and doors to the
 * validator, to show that the captures and its rules agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/Interactable/Items/ICorpsePose.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Player/Interactor.h"
#include "Support/GameplayWorld.h"

namespace {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemQuality;
using Infrastructure::Services::PlayerSaves::WorldItemSaveData;
using Runtime::Interactable::Items::WorldItem;
using Runtime::Interactable::Items::WorldItemsService;

// Counts the calls to RestoreSettledPose, so a test can tell whether a restore laid the body down
// again.
struct Corpse : Engine::Component, Runtime::Interactable::Items::ICorpsePose {
    int settles = 0;
    void RestoreSettledPose() override { ++settles; }
};

// Shared services and item configs. The configs are held by shared_ptr, and the tests compare
// items and count stacks by these same objects, so a second config with an equal id would not
// stand in for them.
struct ItemFakes {
    Infrastructure::Services::Save::SaveRequestService requests;
    WorldItemsService service;
    std::shared_ptr<InventoryItemConfig> peas = Item("pea_shooter", 10);
    std::shared_ptr<InventoryItemConfig> corpse = Item("zombie_corpse", 10);

    static std::shared_ptr<InventoryItemConfig> Item(const char* id, int maxStack) {
        auto item = std::make_shared<InventoryItemConfig>();
        item->Id = id;
        item->Stackable = true;
        item->MaxStack = maxStack;
        return item;
    }
};

// ItemFakes comes before GameplayWorld so that the service and the request bus outlive the world
// items that point to them.
class WorldItemTest : public ::testing::Test, protected ItemFakes, protected TestSupport::GameplayWorld {
protected:
    void SetUp() override {
        RecordSounds({"item_pickup", "corpse_pickup", "ui_error"});
        Engine::GameObject& player = Object("Player");
        inventory = &player.AddComponent<Runtime::Inventory::Inventory>();
        // Small on purpose: the first test fills the inventory with one stack of peas and one of
        // corpses.
        inventory->ConfigureSlots(2, 2);
        interactor = &player.AddComponent<Runtime::Player::Interactor>();
        interactor->inventory = inventory;
        requested = requests.Requested().Add([this](Infrastructure::Services::Save::SaveRequestKind) { ++saveRequests; });
    }
    // Makes a scene item: it is constructed with the service but not registered as spawned. A test
    // that needs a spawned item calls OnSpawnedByFactory itself.
    WorldItem& Spawn(const std::shared_ptr<InventoryItemConfig>& item, int amount, const char* name = "Item") {
        Engine::GameObject& object = Object(name, {1, 0, 2});
        WorldItem& worldItem = object.AddComponent<WorldItem>();
        worldItem.Construct(&service, &requests);
        worldItem.Item = item;
        worldItem.Amount = amount;
        return worldItem;
    }

    Runtime::Inventory::Inventory* inventory = nullptr;
    Runtime::Player::Interactor* interactor = nullptr;
    int saveRequests = 0;
    Engine::Subscription requested;
};

TEST_F(WorldItemTest, APickUpMustFitWholeAndSoundsByWhatItIs) {
    // Eight peas and a full stack of ten corpses take up both slots, which leaves room for 10 - 8
    // = 2 peas. Three must be refused as a whole, with the count still at 8, while two bring it to
    // exactly 10.
    ASSERT_TRUE(inventory->TryAdd(peas.get(), 8));
    ASSERT_TRUE(inventory->TryAdd(corpse.get(), 10));
    WorldItem& three = Spawn(peas, 3);
    EXPECT_FALSE(three.TryInteract(*interactor)) << "only two of three fit";
    EXPECT_TRUE(three.GetGameObject().ActiveSelf());
    EXPECT_EQ(inventory->CountItem(peas.get()), 8);

    WorldItem& two = Spawn(peas, 2);
    EXPECT_TRUE(two.TryInteract(*interactor));
    EXPECT_EQ(inventory->CountItem(peas.get()), 10);
    EXPECT_FALSE(two.GetGameObject().ActiveSelf()) << "a scene item stays, inactive";
    // One request in total, so the refused pickup before it asked for no save.
    EXPECT_EQ(saveRequests, 1);
    EXPECT_EQ(Played("item_pickup"), 1);

    inventory->Clear();
    WorldItem& body = Spawn(corpse, 1, "Corpse");
    // The object has both the corpse item and a pose component, so this test does not settle which
    // of the two selects the sound.
    body.GetGameObject().AddComponent<Corpse>();
    EXPECT_TRUE(body.TryInteract(*interactor));
    EXPECT_EQ(Played("corpse_pickup"), 1);
    EXPECT_EQ(Played("item_pickup"), 1);
}

TEST_F(WorldItemTest, ATakenSpawnedItemLeavesTheSceneAndTheList) {
    WorldItem& drop = Spawn(corpse, 1, "Drop");
    drop.OnSpawnedByFactory();
    // The second call is deliberate: registering twice must not list the item twice, or one pickup
    // could leave an entry behind.
    drop.OnSpawnedByFactory();
    ASSERT_EQ(service.SpawnedItems().size(), 1u) << "registered once";
    EXPECT_TRUE(drop.TryInteract(*interactor));
    EXPECT_TRUE(service.SpawnedItems().empty());
    // The item leaves the list at once, but the object is destroyed with the frame, so the scene
    // is searched only after one has run.
    Frames(1);
    EXPECT_EQ(scene->Find("Drop", true), nullptr) << "destroyed, not kept inactive in every save";

    WorldItem& shovel = Spawn(peas, 1, "Kept");
    shovel.DestroyOnPickup = false;
    EXPECT_TRUE(shovel.TryInteract(*interactor));
    EXPECT_TRUE(shovel.TryInteract(*interactor)) << "can be taken again and again";
}

TEST_F(WorldItemTest, RestoresPlaceActivateAndMendTheAmount) {
    struct Case {
        const char* name;
        bool exists;
        int amount;
        int expectedAmount;
    };
    // An amount of 0 in the record is raised to 1, while 2 and 4 come through unchanged. The taken
    // item still gets its amount, quality, item and position; it just ends inactive and its pose
    // is not settled.
    for (const Case& c : {Case{"taken", false, 2, 2}, Case{"amount 0", true, 0, 1}, Case{"present", true, 4, 4}}) {
        SCOPED_TRACE(c.name);
        WorldItem& item = Spawn(peas, 1, c.name);
        Corpse& pose = item.GetGameObject().AddComponent<Corpse>();
        WorldItemSaveData record;
        record.ObjectId = std::string(c.name);
        // The item starts as peas and the record names the corpse, so the check on Item proves
        // that the restore replaces what was there.
        record.ItemId = std::string("zombie_corpse");
        record.Amount = c.amount;
        record.Quality = 2;
        record.Exists = c.exists;
        record.Position = {3, 0, 4};
        item.RestoreSave(&record, corpse);
        EXPECT_EQ(item.GetGameObject().ActiveSelf(), c.exists);
        EXPECT_EQ(item.Amount, c.expectedAmount);
        EXPECT_EQ(item.Quality, ItemQuality::Epic);
        EXPECT_EQ(item.Item, corpse);
        EXPECT_EQ(item.GetTransform().Position(), glm::vec3(3, 0, 4));
        EXPECT_EQ(pose.settles, c.exists ? 1 : 0);
    }
}

TEST_F(WorldItemTest, WhatItemsAndDoorsCapturePassesValidationAndAnItemlessItemIsLeftOut) {
    WorldItem& plant = Spawn(peas, 1, "Plant");
    WorldItem& empty = Spawn(nullptr, 1, "Nothing");
    WorldItem& lost = Spawn(peas, 1, "Lost Id");
    // The record is static because the lambda returns its address, which must stay valid after the
    // lambda ends. The null item stands for an id that no config answers to any more.
    lost.RestoreSave([] {
        static WorldItemSaveData record;
        record.ItemId = std::string("retired_item");
        record.Amount = 1;
        record.Exists = true;
        return &record;
    }(), nullptr);

    Infrastructure::Services::PlayerSaves::PlayerSaveData tree;
    int left = 0;
    for (WorldItem* item : {&plant, &empty, &lost}) {
        WorldItemSaveData record;
        // TryCaptureSave returns false for an item with nothing to save, so of the three just the
        // plant reaches the tree.
        if (item->TryCaptureSave(item->GetGameObject().Name(), record)) tree.WorldItems->emplace_back(record);
        else ++left;
    }
    EXPECT_EQ(left, 2) << "no item, and an id that stopped resolving";
    EXPECT_EQ(empty.CaptureSave("x").ItemId, std::string()) << "the raw record would be blank";

    struct GameOver : Runtime::GameOver::IGameOverService {
        bool IsGameOver() const override { return false; }
        int DefeatDayIndex() const override { return 0; }
        void TriggerGameOver() override {}
        Infrastructure::Services::PlayerSaves::DeathRecoveryOutcome RecoverOrStartNew() override { return {}; }
        bool CanGiveSecondChance() const override { return false; }
        bool TryGiveSecondChance() override { return false; }
        void RestartRun() override {}
    } gameOver;
    auto& door = Object("Door").AddComponent<Runtime::Doors::Door>();
    door.Construct(gameOver);
    // Awake is called by hand after Construct, so it runs with the game over service in place.
    door.Awake();
    tree.MainDoor = door.CaptureSave();
    auto& simple = Object("Shed").AddComponent<Runtime::Doors::SimpleDoor>();
    tree.SimpleDoors->emplace_back(simple.CaptureSave("shed_door"));

    Infrastructure::Services::PlayerSaves::PlayerSaveValidator validator;
    EXPECT_NO_THROW(validator.ValidateOrThrow(tree));
    // The same tree passed a moment ago, so the blank record is the one difference that can make
    // the validator throw.
    tree.WorldItems->emplace_back(empty.CaptureSave("nothing"));
    EXPECT_THROW(validator.ValidateOrThrow(tree), Engine::InvalidDataError) << "why the blank record is left out";
}

TEST_F(WorldItemTest, TheServiceSkipsDestroyedItems) {
    WorldItem& a = Spawn(peas, 1, "A");
    WorldItem& b = Spawn(peas, 1, "B");
    // A separate service built from a list of scene items. After the destroy and a frame,
    // SceneItems must drop the dead entry instead of handing out a pointer to it.
    WorldItemsService items({&a, &b});
    EXPECT_EQ(items.SceneItems().size(), 2u);
    Engine::Destroy(a.GetGameObject());
    Frames(1);
    EXPECT_EQ(items.SceneItems(), std::vector<WorldItem*>{&b});
    WorldItemsService none(std::vector<WorldItem*>{});
    EXPECT_TRUE(none.SceneItems().empty());
}

} // namespace
