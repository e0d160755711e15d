/*
 * Checks how the mapper turns an inventory into a save record and back. Capture writes the filled
 * slots with their index, item id, amount and quality, plus the selected index it is given.
 * Restore empties the target first, then looks up the ids through a resolver and places what it
 * can. The selection stays out of Restore, so its caller has to apply it.
 */
#include <gtest/gtest.h>

#include <map>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Runtime/Inventory/InventorySaveMapper.h"

namespace {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemQuality;
using Config::Inventory::Item::ItemType;
using Config::Inventory::Item::PlantItemConfig;
using Infrastructure::Services::PlayerSaves::InventorySaveData;
using Infrastructure::Services::PlayerSaves::InventorySlotSaveData;
using Runtime::Inventory::Inventory;
using Runtime::Inventory::InventorySaveMapper;
using Runtime::Inventory::InventorySlot;

class InventorySaveMapperTest : public ::testing::Test {
protected:
    InventorySaveMapperTest() {
        peaShooter.SetName("Items/Plants/PeaShooter");
        peaShooter.Id = "pea_shooter";
        peaShooter.Stackable = true;
        peaShooter.MaxStack = 10;
        soil.SetName("Items/Resources/FertileSoil"); // blank id: keyed by the asset name
        soil.ItemType = ItemType::Resource;
        soil.Stackable = true;
        soil.MaxStack = 20;
    }

    // Matches on RuntimeId, the key that Capture writes, and returns null for an unknown id. The
    // resolver points into the fixture, so it must not outlive it.
    InventorySaveMapper::ItemResolver Resolver() {
        return [this](const std::string& id) -> const InventoryItemConfig* {
            if (id == peaShooter.RuntimeId()) return &peaShooter;
            if (id == soil.RuntimeId()) return &soil;
            return nullptr;
        };
    }

    static InventorySlotSaveData Entry(int slot, const char* id, int amount, int quality = 0) {
        InventorySlotSaveData entry;
        entry.SlotIndex = slot;
        entry.ItemId = id;
        entry.Amount = amount;
        entry.Quality = quality;
        return entry;
    }

    PlantItemConfig peaShooter;
    InventoryItemConfig soil;
    InventorySaveMapper mapper;
};

TEST_F(InventorySaveMapperTest, RoundTripKeepsSlotsAmountsAndQualities) {
    Inventory original;
    original.RestoreSlot(0, &peaShooter, 3, ItemQuality::Epic);
    original.RestoreSlot(7, &peaShooter, 10, ItemQuality::Common);
    original.RestoreSlot(34, &soil, 12);
    original.SelectSlot(7);

    const InventorySaveData record = mapper.Capture(&original, original.SelectedSlotIndex());
    EXPECT_EQ(record.SelectedSlotIndex, 7);
    ASSERT_TRUE(record.Slots.has_value());
    ASSERT_EQ(record.Slots->size(), 3u);
    EXPECT_EQ((*record.Slots)[0], Entry(0, "pea_shooter", 3, 2));
    // Captured entries follow slot order without gaps, so index 2 holds slot 34. The soil has no
    // id of its own and is keyed by the last part of its asset name, FertileSoil.
    EXPECT_EQ((*record.Slots)[2], Entry(34, "FertileSoil", 12, 0));

    Inventory restored;
    restored.RestoreSlot(5, &soil, 1); // cleared by the restore
    mapper.Restore(&restored, &record, Resolver());
    for (int i = 0; i < original.SlotsLength(); ++i) {
        // Declared inside the loop so that an empty slot compares two fresh values and not
        // leftovers from the slot before. Slot 5 is empty in the original, so soil surviving there
        // would show up.
        InventorySlot a, b;
        original.TryGetSlot(i, a);
        restored.TryGetSlot(i, b);
        EXPECT_EQ(a, b) << "slot " << i;
    }
    EXPECT_EQ(restored.SelectedSlotIndex(), 0) << "the selection is the participant's to restore";
}

TEST_F(InventorySaveMapperTest, RestoreSkipsWhatItCannotPlace) {
    InventorySaveData record;
    record.Slots.emplace();
    record.Slots->push_back(Entry(1, "unknown_item", 4));
    record.Slots->push_back(std::nullopt);
    InventorySlotSaveData nullId = Entry(2, "pea_shooter", 1);
    nullId.ItemId.reset();
    record.Slots->push_back(nullId);
    record.Slots->push_back(Entry(40, "pea_shooter", 2));
    // The one good entry comes last, so a restore that stopped at a bad entry would never reach
    // it.
    record.Slots->push_back(Entry(3, "pea_shooter", 2, 1));

    Inventory inventory;
    mapper.Restore(&inventory, &record, Resolver());
    InventorySlot slot;
    EXPECT_FALSE(inventory.TryGetSlot(1, slot));
    EXPECT_FALSE(inventory.TryGetSlot(2, slot));
    ASSERT_TRUE(inventory.TryGetSlot(3, slot));
    EXPECT_EQ(slot.Stack().Quality(), ItemQuality::Rare);
    // Slot 3 alone accounts for the 2. The entry without an id would add 1 and the one for slot
    // 40, past the end, would add 2.
    EXPECT_EQ(inventory.CountItem(&peaShooter), 2);

    // Puts something in first, so that the empty result below proves the clearing happens even
    // when the record is null.
    inventory.RestoreSlot(0, &soil, 1);
    mapper.Restore(&inventory, nullptr, Resolver());
    EXPECT_FALSE(inventory.HasAnyItems()) << "no record leaves the inventory empty";

    // A null inventory still gives a usable record: the index passed in and a slot list that is
    // present but empty.
    const auto empty = mapper.Capture(nullptr, 4);
    EXPECT_EQ(empty.SelectedSlotIndex, 4);
    EXPECT_TRUE(empty.Slots.has_value() && empty.Slots->empty());
}

} // namespace
