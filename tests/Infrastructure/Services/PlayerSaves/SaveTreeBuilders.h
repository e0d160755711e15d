/*
 * Two hand-built PlayerSaveData values: a small tree crowded with edge values, and a large one
 * whose regular content is computed in loops. Both start from a default-constructed PlayerSaveData
 * and fill its sections through -> and *, so they depend on the defaults already holding those
 * sections and lists. ListOf, Slot, Pose and Turn keep the literals short and are shared by both
 * builders. Nothing is random or read from a clock, so two calls with the same argument build the
 * same content. The trees are returned by value, and a caller may change its copy freely.
 */
#pragma once
// Save trees for tests and benchmarks (no test framework here, so bench/ can use it too).
#include <cfloat>
#include <string>

#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"

namespace SaveTrees {

using namespace Infrastructure::Services::PlayerSaves;

// Wraps the items in engaged optionals, because the save lists may also hold empty entries;
// callers append those afterwards with push_back(std::nullopt). T is deduced from a braced list
// such as ListOf({quest}), but string literals would be deduced as const char* and give a list of
// the wrong type, so text lists must spell out ListOf<std::string>.
template <class T>
std::vector<std::optional<T>> ListOf(std::initializer_list<T> items) {
    std::vector<std::optional<T>> list;
    for (const auto& item : items) list.emplace_back(item);
    return list;
}

// One number gives three different coordinates, so a swapped or lost axis shows in a comparison:
// Pose(3.25f) is {3.25, 3.75, -3.25}. For very large x the 0.5 is below float resolution and the
// first two coordinates become equal.
inline SerializableVector3 Pose(float x) { return {x, x + 0.5f, -x}; }
inline SerializableQuaternion Turn(float w) { return {0.1f, -0.2f, 0.3f, w}; }

// The slot index is stored in the entry and is independent of the entry's place in the list, so a
// list can be sparse.
inline InventorySlotSaveData Slot(int index, std::string item, int amount, int quality) {
    InventorySlotSaveData slot;
    slot.SlotIndex = index;
    slot.ItemId = std::move(item);
    slot.Amount = amount;
    slot.Quality = quality;
    return slot;
}

// Every member set away from its default, every list holding entries, awkward texts and
// numbers included. Not meant to pass the validator.
inline PlayerSaveData FullyPopulatedTree() {
    // The sections used below are dereferenced without a check. If the default of one of them were
    // changed to empty, this builder would have to create it first, as LargeValidTree does for the
    // breeding processes.
    PlayerSaveData data;
    data.Version = 9;
    data.DiscoveredZombieIds = ListOf<std::string>({"basic_zombie", "cone \"head\"", "путник"});
    // An empty entry is a different state from an entry whose members have their defaults, so code
    // that copies or compares the list has to keep the two apart.
    data.DiscoveredZombieIds->push_back(std::nullopt);

    auto& run = *data.RunState;
    run.IsGameOver = true;
    run.DefeatDayIndex = 7;
    // A chained assignment runs from right to left and passes the same value along, so a flag can
    // be added anywhere in the chain.
    run.GardenGoalAcknowledged = run.ShovelQuestUnlocked = run.ShovelDelivered = run.ShovelClaimed = true;
    run.ShovelIntroAcknowledged = run.CrawlerQuestUnlocked = run.CrawlerGiftClaimed = true;
    run.CrawlerEncounterSurvived = run.RatingPromptShown = run.CommunityPromptShown = true;

    QuestProgressSaveData quest;
    quest.QuestId = "Day1Tutorial";
    // Tab, newline, backslash and the control character 0x01 have to be escaped in a text format
    // such as JSON. The space after \x01 matters: a hex escape takes as many hex digits as follow,
    // so without the space the 'e' of "end" would become part of the character.
    quest.QuestName = "Day 1\ttutorial\n\\ \x01 end";
    quest.CurrentStepId = "Day1_09_BuyAccelerators";
    quest.CurrentStepIndex = 9;
    quest.CurrentStepProgress = 3;
    quest.IsStarted = true;
    quest.IsCompleted = true;
    // ListOf copies the record, so a later change to quest would not reach the tree; the members
    // have to be set before this line.
    data.QuestProgress = ListOf({quest});
    data.QuestProgress->push_back(std::nullopt);

    data.Inventory->SelectedSlotIndex = 4;
    // Two entries with indexes 0 and 34 leave a gap, so the position in the list cannot stand in
    // for SlotIndex. 34 is also the last index that LargeValidTree fills.
    data.Inventory->Slots = ListOf({Slot(0, "pea_seed", 12, 2), Slot(34, "shovel", 1, 0)});

    PlantPotSaveData pot;
    pot.ObjectId = "Pot_1";
    pot.GrownPlantItemId = "pea_shooter";
    pot.HasSoil = pot.HasSeed = pot.IsReadyToHarvest = true;
    pot.GrowthElapsedTime = 0.1f;
    pot.SeedQuality = 1;
    data.PlantPots = ListOf({pot});

    PlantPlaceSaveData place;
    place.ObjectId = "Place_0_0";
    place.PlantItemId = "watermelon";
    place.IsOccupied = true;
    place.PlantHealth = 7.038531e-26f; // reads back wrong through double unless written with care
    place.PlantQuality = 2;
    data.PlantPlaces = ListOf({place});

    WorldItemSaveData item;
    item.ObjectId = "WorldItem_letter";
    item.ItemId = "letter";
    item.Amount = 3;
    item.Quality = 1;
    item.Exists = true;
    // The largest finite float, its negative and the smallest normal float: a number format that
    // drops digits or range changes at least one of them.
    item.Position = {FLT_MAX, -FLT_MAX, FLT_MIN};
    // 1e-45f becomes the smallest subnormal float, which turns into zero if subnormals are
    // flushed. -0.0f compares equal to 0.0f, so a lost sign is visible only when the bits or the
    // written text are compared. 1e20f is beyond the range of a 64-bit integer.
    item.Rotation = {1e-45f, -0.0f, 1e20f, 0.70710677f};
    data.WorldItems = ListOf({item});

    GrassCutterSaveData cutter;
    cutter.ObjectId = "Mower_2";
    cutter.LaneIndex = 2;
    cutter.IsConsumed = cutter.IsMoving = true;
    cutter.Position = Pose(3.25f);
    cutter.Rotation = Turn(0.9f);
    data.GrassCutters = ListOf({cutter});

    BioRootProcessingJobSaveData job;
    job.ProcessLineIndex = 1;
    job.CollectInWorkbench = true;
    job.MaterialItemId = "corpse_basic";
    job.InputAmount = 2;
    job.Duration = 120.5f;
    job.RemainingTime = 33.333332f;
    job.IsReadyToStore = true;
    job.PendingOutputs = ListOf({Slot(0, "bone_meal", 4, 0)});
    // This puts an empty entry three lists deep: machine, job, pending output. Handling of empty
    // entries has to work at the nested levels too.
    job.PendingOutputs->push_back(std::nullopt);
    BioRootSaveData machine;
    machine.ObjectId = "BioRoot_A";
    machine.ProcessingCapacity = 3;
    machine.ProcessingJobs = ListOf({job});
    machine.OutputStorage->SelectedSlotIndex = 2;
    machine.OutputStorage->Slots = ListOf({Slot(5, "fertilizer", 9, 0)});
    data.BioRoots = ListOf({machine});
    // A second machine with its id, job list and storage absent. Absent differs from an empty text
    // or an empty list, and the full machine before it shows the other state in the same list.
    BioRootSaveData bareMachine;
    bareMachine.ObjectId = std::nullopt;
    bareMachine.ProcessingJobs = std::nullopt;
    bareMachine.OutputStorage = std::nullopt;
    data.BioRoots->push_back(bareMachine);

    // The braces give the values by position, so inserting or reordering members of these records
    // changes what the literals below mean, sometimes without a compile error.
    data.BioRootDropPity = ListOf({BioRootDropPitySaveData{"corpse_basic", "rare_seed", 4}});
    data.BioRootProgressiveRewards =
        ListOf({BioRootProgressiveRewardSaveData{"corpse_basic", "golden_pot", 2, 5}});
    data.EnemyDropPity = ListOf({EnemyDropPitySaveData{"cone_zombie", "cone", 11}});
    data.SimpleDoors = ListOf({SimpleDoorSaveData{"Door_Shed", true}});

    data.MainDoor->HasState = data.MainDoor->IsOpen = data.MainDoor->IsBroken = true;
    data.MainDoor->CurrentHealth = 250.75f;

    auto& director = *data.WaveDirector;
    director.HasState = true;
    director.CurrentWaveIndex = 4;
    director.ScheduledWaveId = "wave_day3_night";
    director.Phase = 20;
    director.CountdownRemainingTime = 10.005f;
    director.WaveElapsedTime = 1.5f;
    // The literal has more digits than a float can hold. Passed through a float it would come back
    // as about 77.12346, so a loss of precision on the way shows up.
    director.RecoveryNotBeforeAbsoluteHour = 77.12345678901234;
    director.CalendarDayOffset = 2;
    director.EntryProgress = ListOf({WaveEntryProgressSaveData{0, 5}, WaveEntryProgressSaveData{1, 2}});

    auto& wave = *data.Wave;
    wave.HasState = true;
    wave.CurrentWaveIndex = 4;
    wave.CurrentWaveSpawned = 7;
    wave.CurrentWaveDefeated = 5;
    wave.CurrentWaveAlive = 1;
    wave.IsWaveInProgress = wave.IsCountdownInProgress = true;
    wave.CountdownRemainingTime = 10.0f;
    EnemySaveData enemy;
    enemy.ObjectId = "Zombie_17";
    enemy.EnemyTypeId = "cone_zombie";
    enemy.LaneIndex = 3;
    enemy.PathIndex = 1;
    enemy.Health = 42.5f;
    enemy.HasDoorDurability = enemy.DoorHealthIncluded = true;
    enemy.DoorDurability = 12.25f;
    enemy.WindRecoveryDistanceRemaining = 0.3f;
    enemy.WindPushRemainingDistance = 1.75f;
    enemy.WindPushRemainingDuration = 0.2f;
    enemy.Position = Pose(-8.5f);
    enemy.Rotation = Turn(-1.0f);
    wave.Enemies = ListOf({enemy});

    data.Player->HasTransform = true;
    // One third has no exact binary form, so the value survives as text only if enough digits are
    // written.
    data.Player->Position = Pose(1.0f / 3.0f);
    data.Player->Rotation = Turn(0.25f);

    data.Calendar->DayIndex = 12;
    data.Calendar->Hour = 23.99f;

    auto& shop = *data.Shop;
    // The largest 32-bit signed integer: adding even one coin in an int would overflow.
    shop.Coins = 2147483647;
    shop.LastRestockDay = 12;
    shop.ScheduledDeliveryDay = 13;
    shop.InitializedDayGatedItems = ListOf<std::string>({"golden_pot", ""});
    shop.InitializedDayGatedItems->push_back(std::nullopt);
    shop.Stock = ListOf({MerchantStockSaveData{"pea_seed", 6}});
    shop.PendingDelivery = ListOf({MerchantDeliveryItemSaveData{"pot", 2}});
    shop.DeliveredCargo = ListOf({MerchantDeliveryItemSaveData{"soil", 5}});

    PlacedPotSaveData placed;
    placed.ObjectId = "PlacedPot_0";
    // This is exactly -2^31, which a float can hold. Adding 0.5 is lost in rounding, so x and y
    // are equal here, while z is +2^31.
    placed.Position = Pose(-2147483648.0f);
    placed.Rotation = Turn(1.0f);
    placed.PotState->ObjectId = "PlacedPot_0";
    placed.PotState->HasSoil = true;
    // The decimal spelling of FLT_MAX. Rounding it up to fewer digits, such as 3.403e38, would
    // give a value outside the float range.
    placed.PotState->GrowthElapsedTime = 3.4028235e38f;
    data.PlacedPots = ListOf({placed});
    // A placed pot whose inner pot state is absent, next to one where it is filled in, so readers
    // cannot count on PotState being there.
    PlacedPotSaveData emptyPlaced;
    emptyPlaced.PotState = std::nullopt;
    data.PlacedPots->push_back(emptyPlaced);

    auto& breeding = *data.SeedBreeding;
    breeding.Phase = 10;
    breeding.RecipeId = "cross_pea_frost";
    breeding.ResultItemId = "frost_pea_seed";
    breeding.ResultAmount = 1;
    breeding.ResultQuality = 2;
    breeding.Duration = 60.0f;
    breeding.RemainingTime = 59.999996f;
    breeding.BaseSeedId = "pea_seed";
    breeding.GeneticMaterialId = std::nullopt;
    breeding.UnlockedSlots = 2;
    SeedBreedingProcessSaveData second;
    second.Phase = 20;
    second.RecipeId = std::nullopt;
    // The cast copies only the process part of breeding, so the values set above appear both at
    // the top level and as the first process. It has to follow those assignments to pick them up.
    // Without the cast the braces would hold two different types and ListOf could not deduce T.
    breeding.Processes = ListOf({static_cast<SeedBreedingProcessSaveData>(breeding), second});
    breeding.Processes->push_back(std::nullopt);
    breeding.DiscoveredSeedIds = ListOf<std::string>({"pea_seed", "frost_pea_seed"});
    breeding.DiscoveredSeedQualities = ListOf({SeedQualityDiscoverySaveData{"pea_seed", 2}});
    breeding.FailedPairs = ListOf<std::string>({"pea_seed|mushroom_spores"});
    return data;
}

// A big, valid run: 35 inventory slots, 45 plant places, 200 zombies, a full shop.
inline PlayerSaveData LargeValidTree(int stamp = 0) {
    PlayerSaveData data;
    data.DiscoveredZombieIds = ListOf<std::string>({"basic_zombie", "cone_zombie", "crawler_zombie"});
    // Quests 0 and 1 are completed and the other four are still running, so both states occur.
    for (int q = 0; q < 6; ++q) {
        QuestProgressSaveData quest;
        quest.QuestId = "quest_" + std::to_string(q);
        quest.QuestName = "Quest " + std::to_string(q);
        quest.CurrentStepId = "step_" + std::to_string(q);
        quest.CurrentStepIndex = q;
        quest.CurrentStepProgress = q * 2;
        quest.IsStarted = true;
        quest.IsCompleted = q < 2;
        data.QuestProgress->emplace_back(quest);
    }
    data.Inventory->SelectedSlotIndex = 3;
    for (int i = 0; i < 35; ++i) {
        // Item names repeat after 12 slots, so item_0 is in slots 0, 12 and 24. Amounts run from 1
        // to 35 and are never zero, and the quality cycles through 0, 1 and 2.
        data.Inventory->Slots->emplace_back(Slot(i, "item_" + std::to_string(i % 12), 1 + i, i % 3));
    }
    for (int i = 0; i < 8; ++i) {
        PlantPotSaveData pot;
        pot.ObjectId = "Pot_" + std::to_string(i);
        pot.HasSoil = true;
        pot.HasSeed = i % 2 == 0;
        // The optional type is spelled out because a string literal and std::nullopt have no
        // common type for the conditional operator. Pots 0, 2, 4 and 6 have a seed, and only those
        // name a plant.
        pot.GrownPlantItemId = pot.HasSeed ? std::optional<std::string>("pea_shooter") : std::nullopt;
        pot.GrowthElapsedTime = 1.5f * static_cast<float>(i);
        data.PlantPots->emplace_back(pot);
    }
    for (int lane = 0; lane < 5; ++lane) {
        for (int column = 0; column < 9; ++column) {
            PlantPlaceSaveData place;
            place.ObjectId = "Place_" + std::to_string(lane) + "_" + std::to_string(column);
            // A checkerboard: 23 of the 45 places are occupied. The free ones keep the default
            // PlantItemId, so occupancy and plant id agree.
            place.IsOccupied = (lane + column) % 2 == 0;
            if (place.IsOccupied) place.PlantItemId = "pea_shooter";
            // Health falls with the column from 100 to 70.4 at column 8, so it stays positive.
            place.PlantHealth = 100.0f - static_cast<float>(column) * 3.7f;
            place.PlantQuality = column % 3;
            data.PlantPlaces->emplace_back(place);
        }
    }
    for (int i = 0; i < 10; ++i) {
        WorldItemSaveData item;
        item.ObjectId = "WorldItem_" + std::to_string(i);
        item.ItemId = "coin_bag";
        item.Amount = 1 + i;
        // Items 0, 3, 6 and 9 are recorded as no longer existing; the other six exist.
        item.Exists = i % 3 != 0;
        item.Position = Pose(static_cast<float>(i) * 1.1f);
        item.Rotation = Turn(0.5f);
        data.WorldItems->emplace_back(item);
    }
    for (int lane = 0; lane < 5; ++lane) {
        GrassCutterSaveData cutter;
        cutter.ObjectId = "Mower_" + std::to_string(lane);
        cutter.LaneIndex = lane;
        cutter.Position = Pose(static_cast<float>(lane));
        cutter.Rotation = Turn(1.0f);
        data.GrassCutters->emplace_back(cutter);
    }
    for (int m = 0; m < 2; ++m) {
        BioRootSaveData machine;
        machine.ObjectId = "BioRoot_" + std::to_string(m);
        machine.ProcessingCapacity = 3;
        for (int j = 0; j < 3; ++j) {
            BioRootProcessingJobSaveData job;
            job.ProcessLineIndex = j;
            job.MaterialItemId = "corpse_basic";
            job.InputAmount = 1 + j;
            job.Duration = 90.0f;
            // The remaining times are 0, 30 and 60, so they stay within the Duration of 90.
            job.RemainingTime = 30.0f * static_cast<float>(j);
            job.PendingOutputs->emplace_back(Slot(0, "bone_meal", 2, 0));
            machine.ProcessingJobs->emplace_back(job);
        }
        machine.OutputStorage->Slots->emplace_back(Slot(0, "fertilizer", 3, 0));
        data.BioRoots->emplace_back(machine);
    }
    data.BioRootDropPity->emplace_back(BioRootDropPitySaveData{"corpse_basic", "rare_seed", 3});
    data.BioRootProgressiveRewards->emplace_back(BioRootProgressiveRewardSaveData{"corpse_basic", "pot", 1, 2});
    data.EnemyDropPity->emplace_back(EnemyDropPitySaveData{"cone_zombie", "cone", 4});
    data.SimpleDoors->emplace_back(SimpleDoorSaveData{"Door_Shed", true});
    data.MainDoor->HasState = true;
    data.MainDoor->CurrentHealth = 180.0f;

    auto& director = *data.WaveDirector;
    director.HasState = true;
    director.CurrentWaveIndex = 6;
    director.ScheduledWaveId = "wave_6";
    director.Phase = 30;
    director.WaveElapsedTime = 42.0f;
    director.RecoveryNotBeforeAbsoluteHour = 130.25;
    for (int e = 0; e < 4; ++e) director.EntryProgress->emplace_back(WaveEntryProgressSaveData{e, 50});
    auto& wave = *data.Wave;
    wave.HasState = true;
    wave.CurrentWaveIndex = 6;
    // The three counts belong together: 250 spawned less 50 defeated leaves 200 alive, which is
    // also the number of enemies added below. Change them and the loop bound together.
    wave.CurrentWaveSpawned = 250;
    wave.CurrentWaveDefeated = 50;
    wave.CurrentWaveAlive = 200;
    wave.IsWaveInProgress = true;
    for (int z = 0; z < 200; ++z) {
        EnemySaveData enemy;
        enemy.ObjectId = "Zombie_" + std::to_string(z);
        enemy.EnemyTypeId = z % 3 == 0 ? "cone_zombie" : "basic_zombie";
        // Lanes repeat after 5 enemies and paths after 2, so each lane gets 40 enemies and both
        // paths occur in it.
        enemy.LaneIndex = z % 5;
        enemy.PathIndex = z % 2;
        // Seventeen different values from 10.0 to 15.92, most of them with fractions that have no
        // exact binary form, which keeps the written numbers realistically long.
        enemy.Health = 10.0f + static_cast<float>(z % 17) * 0.37f;
        enemy.HasDoorDurability = z % 4 == 0;
        enemy.DoorDurability = 5.5f;
        enemy.Position = Pose(static_cast<float>(z) * 0.173f);
        enemy.Rotation = Turn(0.966f);
        wave.Enemies->emplace_back(enemy);
    }
    data.Player->HasTransform = true;
    data.Player->Position = Pose(2.0f);
    data.Player->Rotation = Turn(0.8f);
    data.Calendar->DayIndex = 9;
    data.Calendar->Hour = 13.75f;

    auto& shop = *data.Shop;
    // The only use of stamp. Trees built with different stamps differ in this one number, for
    // example 1200 coins by default and 1205 for a stamp of 5.
    shop.Coins = 1200 + stamp;
    shop.LastRestockDay = 9;
    shop.ScheduledDeliveryDay = 10;
    for (int i = 0; i < 24; ++i) {
        // The amount equals the index, so product_0 is listed with a stock of zero.
        shop.Stock->emplace_back(MerchantStockSaveData{"product_" + std::to_string(i), i});
        shop.InitializedDayGatedItems->emplace_back("gated_" + std::to_string(i));
    }
    for (int i = 0; i < 6; ++i) {
        shop.PendingDelivery->emplace_back(MerchantDeliveryItemSaveData{"order_" + std::to_string(i), 1 + i});
        shop.DeliveredCargo->emplace_back(MerchantDeliveryItemSaveData{"cargo_" + std::to_string(i), 2 + i});
    }
    for (int i = 0; i < 4; ++i) {
        PlacedPotSaveData placed;
        placed.ObjectId = "PlacedPot_" + std::to_string(i);
        placed.Position = Pose(static_cast<float>(i) + 20.0f);
        placed.Rotation = Turn(1.0f);
        // The inner pot state repeats the id of the placed pot, as in FullyPopulatedTree, so the
        // two have to be changed together.
        placed.PotState->ObjectId = placed.ObjectId;
        placed.PotState->HasSoil = true;
        data.PlacedPots->emplace_back(placed);
    }
    auto& breeding = *data.SeedBreeding;
    breeding.UnlockedSlots = 3;
    // Creates the list before the loop uses it: calling -> on an empty optional is undefined
    // behaviour. The lists filled earlier are used as the defaults provide them.
    breeding.Processes.emplace();
    for (int i = 0; i < 3; ++i) {
        SeedBreedingProcessSaveData process;
        // Three processes match the three unlocked slots. Only the middle one is running, and the
        // other two keep their default members, so idle entries surround a busy one.
        if (i == 1) {
            process.Phase = 10;
            process.RecipeId = "cross_1";
            process.ResultItemId = "frost_pea_seed";
            process.ResultAmount = 1;
            process.Duration = 60.0f;
            process.RemainingTime = 12.5f;
        }
        breeding.Processes->emplace_back(process);
    }
    breeding.DiscoveredSeedIds = ListOf<std::string>({"pea_seed", "frost_pea_seed", "melon_seed"});
    breeding.DiscoveredSeedQualities = ListOf({SeedQualityDiscoverySaveData{"pea_seed", 2},
                                              SeedQualityDiscoverySaveData{"frost_pea_seed", 1}});
    breeding.FailedPairs = ListOf<std::string>({"pea_seed|melon_seed"});
    return data;
}

} // namespace SaveTrees
