/*
 * Plants a row of plant places, captures them as save records, runs those through the save
 * validator and restores four of them onto new places. Capture, validation and restore share one
 * PlayerSaveData, so what the places write is held to the rules that a save must meet. The restore
 * half compares the new plants with their records, not with the old plants.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Support/TestBackends.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Runtime/GameSignals/PlantPlacedSignal.h"
#include "Runtime/Interactable/Items/Plants/PlantPickup.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Support/DefenderWorld.h"

namespace {

using Config::Inventory::Item::ItemQuality;
using Infrastructure::Services::PlayerSaves::PlantPlaceSaveData;
using Infrastructure::Services::PlayerSaves::PlayerSaveData;

class PlantedFieldSaveTest : public DefenderWorld {};

TEST_F(PlantedFieldSaveTest, APlantedFieldsCapturesPassTheValidatorAndRestoreEveryPlantAtItsHealth) {
    const char* species[] = {"PeaShooter", "FrostPeaShooter", "Watermelon", "GustMushroom"};
    std::vector<PlantPlace*> places;
    for (int column = 0; column < 6; ++column) places.push_back(&Place(0, column, {0, 0, 1.8f * column}));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(places[static_cast<std::size_t>(i)]->TryPlant(Item(species[i]).get(),
                                                                  i % 2 ? ItemQuality::Rare : ItemQuality::Common));
    }
    // Wounded, so the restore has a health to bring back.
    places[0]->CurrentPlant()->ApplyDamage(5.0f);
    // Places 4 and 5 are planted just to be emptied again, one by ClearPlant and one by
    // TryRemovePlant. Both routes must leave a record that reads as unoccupied and still
    // validates.
    ASSERT_TRUE(places[4]->TryPlant(Item("PeaShooter").get(), ItemQuality::Common));
    ASSERT_TRUE(places[5]->TryPlant(Item("PeaShooter").get(), ItemQuality::Common));
    InFrame([&] {
        places[4]->ClearPlant();
        EXPECT_TRUE(places[5]->TryRemovePlant());
    });

    PlayerSaveData data;
    for (std::size_t i = 0; i < places.size(); ++i) {
        data.PlantPlaces->push_back(places[i]->CaptureSave("plant-place-0-" + std::to_string(i)));
    }
    // The pickups of planted plants left the spawned world items, so none is saved again.
    EXPECT_TRUE(worldItems->SpawnedItems().empty());
    Infrastructure::Services::PlayerSaves::PlayerSaveValidator validator;
    EXPECT_NO_THROW(validator.ValidateOrThrow(data));
    EXPECT_FALSE((*data.PlantPlaces)[4]->IsOccupied);
    EXPECT_FALSE((*data.PlantPlaces)[5]->IsOccupied);
    // 15 is what 5 damage leaves of 20, so a capture that wrote the plant's full health would fail
    // here.
    EXPECT_FLOAT_EQ((*data.PlantPlaces)[0]->PlantHealth, 15.0f);

    // Subscribing after the plantings above keeps them out of the count, so the 0 at the end
    // speaks for RestoreSave alone. The lease must live through the loop for the same reason.
    int signalsSeen = 0;
    auto lease = signals->Subscribe<Runtime::GameSignals::PlantPlacedSignal>(
        [&](const Runtime::GameSignals::PlantPlacedSignal&) { ++signalsSeen; });
    for (std::size_t i = 0; i < 4; ++i) {
        PlantPlace& fresh = Place(1, static_cast<int>(i), {5, 0, 1.8f * static_cast<float>(i)});
        const PlantPlaceSaveData& record = *(*data.PlantPlaces)[i];
        fresh.RestoreSave(&record, Item(species[i]).get());
        ASSERT_NE(fresh.CurrentPlant(), nullptr) << species[i];
        EXPECT_FLOAT_EQ(fresh.CurrentPlant()->CurrentHealth, record.PlantHealth) << species[i];
        EXPECT_EQ(static_cast<int>(fresh.CurrentPlantQuality()), record.PlantQuality);
    }
    EXPECT_EQ(signalsSeen, 0);
}

} // namespace
