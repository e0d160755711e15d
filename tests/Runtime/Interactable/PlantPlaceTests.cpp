/*
 * Exercises a garden place that holds one plant: using an item on it, hovering, digging up, saving
 * and restoring, and the death of its plant. The fixture adds two listeners to the shared defender
 * world, one recording save requests and one counting placement signals, so a test can see what an
 * action announced as well as what it changed. A typical test creates a place and a player holding
 * a stack, acts through the place, and then compares the place, the inventory and the two records.
 * Planting directly on the place skips the inventory, the signal and the save request, which the
 * tests use to prepare an occupied place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Engine/Render/Renderer.h"
#include "Infrastructure/Services/Save/SaveRequestKind.h"
#include "Runtime/GameSignals/PlantPlacedSignal.h"
#include "Runtime/Interactable/Items/Plants/PlantPickup.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Power/PeaShootPower.h"
#include "Support/DefenderWorld.h"

namespace {

using Config::Inventory::Item::ItemQuality;
using Infrastructure::Services::Save::SaveRequestKind;
using Runtime::Inventory::InventorySlot;
using Runtime::Inventory::ItemStack;
using Runtime::Plants::Core::BasePlant;

class PlantPlaceTest : public DefenderWorld {
protected:
    // The base set-up has to run first, because it provides the save service and the signal bus
    // subscribed to here.
    void SetUp() override {
        DefenderWorld::SetUp();
        saveToken = saves->Requested().Add([this](SaveRequestKind kind) { requests.push_back(kind); });
        placedToken = signals->Subscribe<Runtime::GameSignals::PlantPlacedSignal>(
            [this](const Runtime::GameSignals::PlantPlacedSignal&) { ++placed; });
        shovel->SetName("Items/Tools/Shovel");
        shovel->Id = "garden_shovel";
    }

    // Makes a slot of three items that is separate from the player's inventory. What a use really
    // took shows only in FirstAmount, and a test can hand in a slot that disagrees with what the
    // player holds.
    InventorySlot Slot(const Config::Inventory::Item::InventoryItemConfig* item, ItemQuality quality = ItemQuality::Common) {
        return InventorySlot(ItemStack(item, 3, quality));
    }

    // Reads the first slot of the real inventory. A slot that cannot be read gives -1, which no
    // expected amount equals, so it is not mistaken for an empty stack.
    int FirstAmount() const {
        InventorySlot slot;
        return inventoryOf->TryGetSlot(0, slot) ? slot.Stack().Amount() : -1;
    }

    std::shared_ptr<Config::Inventory::Item::ShovelItemConfig> shovel =
        std::make_shared<Config::Inventory::Item::ShovelItemConfig>();
    std::vector<SaveRequestKind> requests;
    int placed = 0;
    // Both tokens are declared after the data their handlers write to, so they are destroyed
    // before it. Keep that order when adding fields.
    Engine::Subscription saveToken;
    Engine::Subscription placedToken;
};

TEST_F(PlantPlaceTest, PlantingSpawnsTheTemplateTakesOneItemPublishesAndSaves) {
    auto item = Item("PeaShooter");
    PlantPlace& place = Place(1, 2, {0, 0, 0});
    auto& player = Player(ItemStack(item.get(), 3));
    ASSERT_TRUE(place.CanUseItem(player, Slot(item.get())));
    EXPECT_TRUE(place.TryUseItem(player, Slot(item.get())));
    EXPECT_TRUE(place.IsOccupied());
    EXPECT_EQ(place.CurrentPlantItem(), item.get());
    // One of the player's three items is gone. The comparisons below also demand exactly one
    // signal and one regular save request, so announcing twice would fail.
    EXPECT_EQ(FirstAmount(), 2);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(requests, std::vector<SaveRequestKind>{SaveRequestKind::Regular});
    BasePlant* plant = place.CurrentPlant();
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->LaneIndex(), 1);
    EXPECT_EQ(plant->ColumnIndex(), 2);
    Runtime::Enemy::Core::IPlantTarget* ahead = nullptr;
    // The lane is asked from position 8 and has to find the plant in column 2, which shows that
    // planting also registered it with the field where enemies look for targets.
    EXPECT_TRUE(field->TryGetFirstPlantAhead(1, 8, ahead));
    EXPECT_EQ(ahead, plant);
    // A second plant on an occupied place is refused.
    EXPECT_FALSE(place.CanUseItem(player, Slot(item.get())));
}

TEST_F(PlantPlaceTest, WhatCanBeUsedWhere) {
    auto item = Item("PeaShooter");
    auto other = std::make_shared<Config::Inventory::Item::InventoryItemConfig>();
    other->Id = "stone";
    struct Case {
        const char* Name;
        bool Occupied;
        bool Restricted;
        const Config::Inventory::Item::InventoryItemConfig* Selected;
        // Usable is what CanUseItem must answer, Green whether the hover tint shows the place as
        // available. Green is compared only on free places, so its value in the occupied row has
        // no effect.
        bool Usable;
        bool Green;
    };
    const Case cases[] = {
        {"a plant on a free place", false, false, item.get(), true, true},
        {"a plant where the tutorial forbids", false, true, item.get(), false, false},
        {"the shovel on a free place", false, false, shovel.get(), false, false},
        {"the shovel on an occupied place", true, false, shovel.get(), true, false},
        {"something else", false, false, other.get(), false, false},
        {"nothing selected", false, false, nullptr, false, false},
    };
    int lane = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a lane of its own, 3 units from the last, so a plant or a tint left by
        // one case cannot affect the next. The second place in the lane is the one a restriction
        // allows, which makes the first one forbidden.
        PlantPlace& place = Place(lane, 0, {static_cast<float>(lane) * 3.0f, 0, 0});
        PlantPlace& allowed = Place(lane, 1, {static_cast<float>(lane) * 3.0f, 0, 5});
        ++lane;
        if (c.Occupied) {
            ASSERT_TRUE(place.TryPlant(item.get(), ItemQuality::Common));
        }
        // The address of the case serves as the owner of the restriction. The policy needs only a
        // distinct pointer, and the same one has to be given again to lift it.
        const void* tutorial = &c;
        if (c.Restricted) policy->RestrictTo(tutorial, {&allowed});
        auto& player = Player(ItemStack(c.Selected, 1));
        const InventorySlot slot = c.Selected ? Slot(c.Selected) : InventorySlot();
        EXPECT_EQ(place.CanUseItem(player, slot), c.Usable);
        place.OnHoverEnter(player);
        // A free place answers a hover with a tint, an occupied one with the inspection of its
        // plant. Leaving must undo both, so the checks after OnHoverExit run for either kind.
        if (!c.Occupied) {
            EXPECT_TRUE(place.HasHoverState());
            EXPECT_EQ(place.LastHoverAvailable(), c.Green);
            const glm::vec4 tint = place.HighlightRenderer->EffectiveMainColor(0);
            EXPECT_EQ(tint, c.Green ? place.AvailableColor : place.BlockedColor);
        } else {
            EXPECT_TRUE(inspection->IsShown());
        }
        place.OnHoverExit(player);
        EXPECT_FALSE(place.HighlightRenderer->HasPropertyBlock());
        EXPECT_FALSE(inspection->IsShown());
        policy->ClearRestriction(tutorial);
    }
}

TEST_F(PlantPlaceTest, TheShovelRemovesWithoutRefundAndAsksForACheckpoint) {
    auto item = Item("PeaShooter");
    PlantPlace& place = Place(0, 0, {0, 0, 0});
    auto& player = Player(ItemStack(shovel.get(), 1));
    // On a free place there is nothing to dig up, so the use is refused and must not ask for a
    // save.
    EXPECT_FALSE(place.TryUseItem(player, Slot(shovel.get())));
    EXPECT_TRUE(requests.empty());
    ASSERT_TRUE(place.TryPlant(item.get(), ItemQuality::Common));
    InFrame([&] { EXPECT_TRUE(place.TryUseItem(player, Slot(shovel.get()))); });
    EXPECT_FALSE(place.IsOccupied());
    EXPECT_EQ(place.CurrentPlantItem(), nullptr);
    // The list holds the removal's checkpoint and nothing from TryPlant before it. The shovel is
    // still there with an amount of 1, so it is neither used up nor joined by a returned plant.
    EXPECT_EQ(requests, std::vector<SaveRequestKind>{SaveRequestKind::Checkpoint});
    EXPECT_EQ(FirstAmount(), 1);
    EXPECT_EQ(placed, 0);
}

TEST_F(PlantPlaceTest, QualityAndItemModifiersReachThePlantAndItsPowers) {
    struct Case {
        const char* Name;
        float ItemHealth;
        ItemQuality Quality;
        float Health;
        float Interval;
    };
    // The template has 20 health. The Rare case gives 20 * 1.5 * 1.2 = 36 and attacks at half the
    // Common interval. In the other case 0.001 is raised to 0.01, which gives 20 * 0.01 = 0.2, and
    // that is raised to 1.
    const Case cases[] = {
        {"Rare 1.5 x 1.2 on 20", 1.5f, ItemQuality::Rare, 36.0f, 0.5f},
        {"a product below 0.01 counts as 0.01, never below 1", 0.001f, ItemQuality::Common, 1.0f, 1.0f},
    };
    int lane = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto item = CustomItem(Content::PeaShooterTemplateName, c.ItemHealth);
        const int at = lane++;
        PlantPlace& place = Place(at, 0, {0, 0, static_cast<float>(at) * 3.0f});
        ASSERT_TRUE(place.TryPlant(item.get(), c.Quality));
        BasePlant* plant = place.CurrentPlant();
        EXPECT_FLOAT_EQ(plant->MaxHealth, c.Health);
        EXPECT_FLOAT_EQ(plant->CurrentHealth, c.Health);
        auto* power = plant->GetComponent<Runtime::Plants::Power::PeaShootPower>();
        EXPECT_FLOAT_EQ(power->AttackInterval(), c.Interval);
    }
}

TEST_F(PlantPlaceTest, APlantLooksAsLargeAsItsTemplateUnderAScaledParent) {
    auto item = Item("PeaShooter");
    PlantPlace& place = Place(0, 0, {0, 0, 0});
    place.PlantParent->SetLocalScale({2.0f, 2.0f, 2.0f});
    ASSERT_TRUE(place.TryPlant(item.get(), ItemQuality::Common));
    const glm::vec3 scale = place.CurrentPlant()->GetTransform().LocalScale();
    // The parent doubles everything beneath it, so the plant's local scale must be 1 / 2 = 0.5 for
    // a world scale of 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(scale.x, 0.5f);
    EXPECT_FLOAT_EQ(scale.y, 0.5f);
    EXPECT_NEAR(place.CurrentPlant()->GetTransform().LossyScale().x, 1.0f, 1e-5f);
}

TEST_F(PlantPlaceTest, RestoreReplantsAtTheSavedHealthWithoutSignalOrInventory) {
    struct Case {
        const char* Name;
        float Saved;
        float Expected;
    };
    // A saved 0 stands for no recorded health and not for a dead plant, so it gives the full 20.
    // Values above the maximum are cut to it: 500 becomes 20.
    const Case cases[] = {{"saved 0 gives full", 0.0f, 20.0f}, {"saved 7", 7.0f, 7.0f}, {"above the maximum", 500.0f, 20.0f}};
    auto item = Item("PeaShooter");
    int lane = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int at = lane++;
        PlantPlace& place = Place(at, 0, {0, 0, static_cast<float>(at) * 3.0f});
        Infrastructure::Services::PlayerSaves::PlantPlaceSaveData saved;
        saved.IsOccupied = true;
        saved.PlantItemId = item->RuntimeId();
        saved.PlantHealth = c.Saved;
        place.RestoreSave(&saved, item.get());
        ASSERT_NE(place.CurrentPlant(), nullptr);
        EXPECT_FLOAT_EQ(place.CurrentPlant()->CurrentHealth, c.Expected);
    }
    EXPECT_EQ(placed, 0);
    // Unresolved items and empty records leave the place empty.
    PlantPlace& empty = Place(4, 0, {0, 0, 20});
    Infrastructure::Services::PlayerSaves::PlantPlaceSaveData saved;
    saved.IsOccupied = true;
    // The record says occupied, but no item was found for it. The place must stay free and not end
    // up occupied without a plant.
    empty.RestoreSave(&saved, nullptr);
    EXPECT_FALSE(empty.IsOccupied());
}

TEST_F(PlantPlaceTest, AFailedTakeClearsThePlaceSilently) {
    auto item = Item("PeaShooter");
    PlantPlace& place = Place(0, 0, {0, 0, 0});
    // The hotbar's selected slot is empty: the slot handed in says otherwise.
    auto& player = Player(ItemStack());
    // The slot handed in offers three items while the inventory has none to take. The plant has to
    // be gone again after the failed take, and the signal and the save request may come only once
    // the take has succeeded.
    InFrame([&] { EXPECT_FALSE(place.TryUseItem(player, Slot(item.get()))); });
    EXPECT_FALSE(place.IsOccupied());
    EXPECT_EQ(placed, 0);
    EXPECT_TRUE(requests.empty());
}

TEST_F(PlantPlaceTest, TwoOwnersRestrictInTurn) {
    PlantPlace& first = Place(0, 0, {0, 0, 0});
    PlantPlace& second = Place(0, 1, {0, 0, 3});
    // The values are never read; the two addresses tell the owners apart.
    int ownerA = 0, ownerB = 0;
    policy->RestrictTo(&ownerA, {&first});
    policy->RestrictTo(&ownerB, {&second});
    EXPECT_FALSE(policy->IsPlantingAllowed(&first));
    EXPECT_TRUE(policy->IsPlantingAllowed(&second));
    // The restriction set last decides, so lifting the earlier owner's changes nothing. Once the
    // second owner lifts its own as well, planting is allowed everywhere again.
    policy->ClearRestriction(&ownerA);
    EXPECT_FALSE(policy->IsPlantingAllowed(&first));
    policy->ClearRestriction(&ownerB);
    EXPECT_TRUE(policy->IsPlantingAllowed(&first));
    // An empty list is a restriction that allows no place, which is different from having no
    // restriction at all.
    policy->RestrictTo(&ownerA, {});
    EXPECT_FALSE(policy->IsPlantingAllowed(&second));
    EXPECT_FALSE(policy->IsPlantingAllowed(nullptr));
    EXPECT_THROW(policy->RestrictTo(nullptr, {}), Engine::ArgumentNullError);
}

TEST_F(PlantPlaceTest, ADeadPlantFreesThePlaceAtOnce) {
    auto item = Item("PeaShooter");
    PlantPlace& place = Place(0, 3, {0, 0, 0});
    ASSERT_TRUE(place.TryPlant(item.get(), ItemQuality::Common));
    BasePlant* plant = place.CurrentPlant();
    // 100 damage against 20 health kills the plant in one hit. Place, save request and field are
    // checked right after this one frame, so freeing the place may not wait for a later one.
    InFrame([&] { plant->ApplyDamage(100.0f); });
    EXPECT_FALSE(place.IsOccupied());
    EXPECT_EQ(place.CurrentPlantItem(), nullptr);
    EXPECT_EQ(requests, std::vector<SaveRequestKind>{SaveRequestKind::Regular});
    Runtime::Enemy::Core::IPlantTarget* ahead = nullptr;
    EXPECT_FALSE(field->TryGetFirstPlantAhead(0, 8, ahead));
}

TEST_F(PlantPlaceTest, APlantedPickupIsForbiddenAndLeavesTheSpawnedItems) {
    auto item = Item("PeaShooter");
    PlantPlace& place = Place(0, 0, {0, 0, 0});
    ASSERT_TRUE(place.TryPlant(item.get(), ItemQuality::Common));
    auto* pickup = place.CurrentPlant()->GetComponent<Runtime::Interactable::Items::Plants::PlantPickup>();
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->Item.get(), item.get());
    // The plant carries a pickup that knows its item and its place, but while planted it may not
    // be picked up or counted among the loose items in the world. Otherwise a plant could be
    // collected, or saved a second time as a dropped item.
    EXPECT_FALSE(pickup->PickupAllowed);
    EXPECT_EQ(pickup->PlantedPlace(), &place);
    EXPECT_FALSE(worldItems->IsSpawned(pickup));
}

TEST_F(PlantPlaceTest, APlaceWithoutAPlantParentMakesOneAndIsFree) {
    auto item = Item("PeaShooter");
    // The last argument leaves out the plant parent, so the place has to make one. It must not be
    // the place's own transform, and the new parent by itself may not count as a plant.
    PlantPlace& place = Place(0, 0, {0, 0, 0}, false);
    ASSERT_NE(place.PlantParent, nullptr);
    EXPECT_NE(place.PlantParent, &place.GetTransform());
    EXPECT_FALSE(place.IsOccupied());
    const auto empty = place.CaptureSave("plant-place-0-0");
    EXPECT_FALSE(empty.IsOccupied);
    EXPECT_EQ(empty.PlantItemId, std::string());
    ASSERT_TRUE(place.TryPlant(item.get(), ItemQuality::Rare));
    const auto full = place.CaptureSave("plant-place-0-0");
    EXPECT_TRUE(full.IsOccupied);
    EXPECT_EQ(full.PlantItemId, item->RuntimeId());
    // The quality is stored as the number of its enum value, so renumbering ItemQuality would
    // change what existing saves mean.
    EXPECT_EQ(full.PlantQuality, static_cast<int>(ItemQuality::Rare));
    InFrame([&] { place.ClearPlant(); });
    EXPECT_FALSE(place.IsOccupied());
}

TEST_F(PlantPlaceTest, MissingRequiredServicesFailNamingThem) {
    PlantPlace& place = Place(0, 0, {0, 0, 0});
    try {
        // Five of the seven arguments are null in both calls, yet the error names the one required
        // service that is missing. The first call leaves out the quality service, the second
        // supplies it and leaves out the inspection service.
        place.Construct(nullptr, nullptr, nullptr, nullptr, nullptr, inspection.get(), nullptr);
        // Reached only if Construct returns without throwing, which would otherwise let the test
        // pass with nothing checked.
        FAIL();
    } catch (const Engine::ArgumentNullError& error) {
        EXPECT_EQ(error.Parameter, "qualityService");
    }
    try {
        place.Construct(nullptr, nullptr, nullptr, nullptr, &container->Resolve<Runtime::Inventory::ItemQualityService>(),
                        nullptr, nullptr);
        FAIL();
    } catch (const Engine::ArgumentNullError& error) {
        EXPECT_EQ(error.Parameter, "inspectionService");
    }
}

} // namespace
