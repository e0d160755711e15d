/*
 * Checks the save validator by damaging a valid tree in one small way and comparing the exact
 * error text. The tests are tables of cases: each loop builds a fresh base tree, applies the
 * case's change and compares the verdict with the expected message, where an empty message means
 * the tree must pass. Because the validator stops at the first fault, cases with two faults also
 * fix the order of its checks. The last tests cover non-finite numbers and show that validation
 * leaves the tree unchanged.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTreeBuilders.h"

namespace {

using namespace Infrastructure::Services::PlayerSaves;
using SaveTrees::ListOf;
using SaveTrees::Slot;

// Ordered comparisons with NaN are false, so a test such as "below 0" would not catch it. Cases
// using this value therefore expect a message about being finite instead of one about a range.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// One table row. The changes are written as generic lambdas, and storing them in this
// std::function fixes their parameter to PlayerSaveData, so each one edits the tree in place.
struct Case {
    const char* Name;
    std::function<void(PlayerSaveData&)> Change;
    // Empty when the changed tree must pass.
    std::string Message;
};

// Turns the outcome into text, so a single comparison handles both passing and failing cases. Only
// InvalidDataError is caught; a different exception escapes and fails the test instead of passing
// for a verdict.
std::string Verdict(const PlayerSaveData& data) {
    try {
        PlayerSaveValidator().ValidateOrThrow(data);
    } catch (const Engine::InvalidDataError& error) {
        return error.what();
    }
    return "";
}

// A big valid tree (see SaveTreeBuilders.h): quests quest_0..5, 35 inventory slots, pots
// Pot_0..7, places Place_<lane>_<column>, a wave in progress with 250 spawned, 50 defeated
// and 200 alive zombies Zombie_0..199, three breeding slots.
PlayerSaveData Base() { return SaveTrees::LargeValidTree(); }

// Dereferences both the list and the entry without checking either, so it may be used only while
// the wave, its list and the entry at that index are present.
EnemySaveData& Enemy(PlayerSaveData& d, std::size_t i) { return *(*d.Wave->Enemies)[i]; }

// Leaves the wave with the given counts and that many living zombies.
void WaveCounts(PlayerSaveData& d, int spawned, int defeated, int alive) {
    d.Wave->CurrentWaveSpawned = spawned;
    d.Wave->CurrentWaveDefeated = defeated;
    d.Wave->CurrentWaveAlive = alive;
    // The list length has to follow the alive count, or the mismatch between the two would be a
    // fault of its own. The base tree has 200 zombies, so the small counts used below cut the list
    // down to its first entries.
    d.Wave->Enemies->resize(static_cast<std::size_t>(alive));
}

TEST(PlayerSaveValidatorTest, FreshAndFullTreesPass) {
    // An untouched default tree must pass, since that is what a new game holds and saves.
    EXPECT_EQ(Verdict(PlayerSaveData{}), "");
    EXPECT_EQ(Verdict(Base()), "");
}

TEST(PlayerSaveValidatorTest, StructureFaultsNameTheMissingPart) {
    // Two rows break two things at once to fix the order of checks. With both QuestProgress and
    // DiscoveredZombieIds missing, the latter is named, as it is checked first. With pot 0 and
    // SeedBreeding missing, SeedBreeding is named, because required parts are all checked before
    // the entries inside lists. A missing part is reported as a field and a missing list element
    // as an entry with its index.
    const Case cases[] = {
        {"old version", [](auto& d) { d.Version = 8; }, "Player save field 'Version' must be 9, but was 8."},
        {"no quests", [](auto& d) { d.QuestProgress.reset(); }, "Player save required field 'QuestProgress' is null."},
        {"required parts are checked in the order they are written",
         [](auto& d) { d.QuestProgress.reset(); d.DiscoveredZombieIds.reset(); },
         "Player save required field 'DiscoveredZombieIds' is null."},
        {"entries are checked once every required part is there",
         [](auto& d) { (*d.PlantPots)[0].reset(); d.SeedBreeding.reset(); },
         "Player save required field 'SeedBreeding' is null."},
        {"no inventory", [](auto& d) { d.Inventory.reset(); }, "Player save required field 'Inventory' is null."},
        {"no slots", [](auto& d) { d.Inventory->Slots.reset(); },
         "Player save required field 'Inventory.Slots' is null."},
        {"no entry list", [](auto& d) { d.WaveDirector->EntryProgress.reset(); },
         "Player save required field 'WaveDirector.EntryProgress' is null."},
        {"no enemies", [](auto& d) { d.Wave->Enemies.reset(); }, "Player save required field 'Wave.Enemies' is null."},
        {"no calendar", [](auto& d) { d.Calendar.reset(); }, "Player save required field 'Calendar' is null."},
        {"no cargo", [](auto& d) { d.Shop->DeliveredCargo.reset(); },
         "Player save required field 'Shop.DeliveredCargo' is null."},
        {"no seed qualities", [](auto& d) { d.SeedBreeding->DiscoveredSeedQualities.reset(); },
         "Player save required field 'SeedBreeding.DiscoveredSeedQualities' is null."},
        {"missing pot", [](auto& d) { (*d.PlantPots)[3].reset(); },
         "Player save required entry 'PlantPots[3]' is null."},
        {"missing slot", [](auto& d) { (*d.Inventory->Slots)[0].reset(); },
         "Player save required entry 'Inventory.Slots[0]' is null."},
        {"missing cargo line", [](auto& d) { (*d.Shop->DeliveredCargo)[1].reset(); },
         "Player save required entry 'Shop.DeliveredCargo[1]' is null."},
        {"pity lists, gated items, failed pairs and processes are optional",
         [](auto& d) {
             // These parts may be absent altogether, and a pity list may also contain an empty
             // entry. All five changes are made to one tree, so the row passes only if none of
             // them is treated as required.
             d.BioRootDropPity.reset();
             d.EnemyDropPity->push_back(std::nullopt);
             d.Shop->InitializedDayGatedItems.reset();
             d.SeedBreeding->FailedPairs.reset();
             d.SeedBreeding->Processes.reset();
         },
         ""},
    };
    for (const auto& c : cases) {
        // A new base tree for each row keeps one row's damage from reaching the next, so rows can
        // be added or reordered freely.
        PlayerSaveData data = Base();
        c.Change(data);
        EXPECT_EQ(Verdict(data), c.Message) << c.Name;
    }
}

TEST(PlayerSaveValidatorTest, QuestInventoryAndWorldObjectFaultsNameTheirPath) {
    // Ids must be unique across pots, places, placed pots and doors together, not just within one
    // list. The fault is charged to the object checked later: when Pot_0 is reused by a place, the
    // message names PlantPlaces[0]. Zombies are outside this group, so one may carry a pot's id.
    // Whitespace-only, empty and absent ids give the same "cannot be empty" message. Optional
    // state is judged by its own flags, so a seeded pot needs a plant id, while a pot without a
    // seed must not be ripe.
    const Case cases[] = {
        {"duplicate quest", [](auto& d) { (*d.QuestProgress)[1]->QuestId = "quest_0"; },
         "Player save field 'QuestProgress[1].QuestId' duplicates id 'quest_0'."},
        {"blank quest id", [](auto& d) { (*d.QuestProgress)[2]->QuestId = " \t"; },
         "Player save field 'QuestProgress[2].QuestId' cannot be empty."},
        {"step before the first", [](auto& d) { (*d.QuestProgress)[0]->CurrentStepIndex = -2; },
         "Player save field 'QuestProgress[0].CurrentStepIndex' must be at least -1, but was -2."},
        {"completed unstarted", [](auto& d) { (*d.QuestProgress)[0]->IsStarted = false; },
         "Player save field 'QuestProgress[0]' cannot be completed when it was never started."},
        {"negative selection", [](auto& d) { d.Inventory->SelectedSlotIndex = -1; },
         "Player save field 'Inventory.SelectedSlotIndex' must be at least 0, but was -1."},
        {"repeated slot", [](auto& d) { (*d.Inventory->Slots)[1]->SlotIndex = 0; },
         "Player save field 'Inventory.Slots[1].SlotIndex' duplicates slot index 0."},
        {"empty stack", [](auto& d) { (*d.Inventory->Slots)[0]->Amount = 0; },
         "Player save field 'Inventory.Slots[0].Amount' must be at least 1, but was 0."},
        {"unknown quality", [](auto& d) { (*d.Inventory->Slots)[4]->Quality = 3; },
         "Player save field 'Inventory.Slots[4].Quality' must be between 0 and 2, but was 3."},
        {"pot and place share an id", [](auto& d) { (*d.PlantPlaces)[0]->ObjectId = "Pot_0"; },
         "Player save field 'PlantPlaces[0].ObjectId' duplicates id 'Pot_0'."},
        {"placed pot shares a door's id", [](auto& d) { (*d.PlacedPots)[0]->ObjectId = "Door_Shed"; },
         "Player save field 'PlacedPots[0].ObjectId' duplicates id 'Door_Shed'."},
        {"zombie shares a pot's id", [](auto& d) { Enemy(d, 0).ObjectId = "Pot_0"; }, ""},
        {"pot ripe without seed", [](auto& d) { (*d.PlantPots)[1]->IsReadyToHarvest = true; },
         "Player save field 'PlantPots[1]' cannot be ready to harvest without a seed."},
        {"seeded pot without plant", [](auto& d) { (*d.PlantPots)[0]->GrownPlantItemId.reset(); },
         "Player save field 'PlantPots[0].GrownPlantItemId' cannot be empty."},
        {"growth NaN", [](auto& d) { (*d.PlantPots)[2]->GrowthElapsedTime = NaN; },
         "Player save field 'PlantPots[2].GrowthElapsedTime' must be finite."},
        {"growth negative", [](auto& d) { (*d.PlantPots)[2]->GrowthElapsedTime = -1.5f; },
         "Player save field 'PlantPots[2].GrowthElapsedTime' cannot be negative, but was -1.5."},
        {"plant health infinite", [](auto& d) { (*d.PlantPlaces)[5]->PlantHealth = Inf; },
         "Player save field 'PlantPlaces[5].PlantHealth' must be finite."},
        {"occupied place without plant", [](auto& d) { (*d.PlantPlaces)[0]->PlantItemId = ""; },
         "Player save field 'PlantPlaces[0].PlantItemId' cannot be empty."},
        {"world item position", [](auto& d) { (*d.WorldItems)[0]->Position.Y = NaN; },
         "Player save field 'WorldItems[0].Position.Y' must be finite."},
        {"world item rotation", [](auto& d) { (*d.WorldItems)[2]->Rotation.W = -Inf; },
         "Player save field 'WorldItems[2].Rotation.W' must be finite."},
        {"world item without item", [](auto& d) { (*d.WorldItems)[1]->ItemId.reset(); },
         "Player save field 'WorldItems[1].ItemId' cannot be empty."},
        {"mower off the field", [](auto& d) { (*d.GrassCutters)[3]->LaneIndex = -1; },
         "Player save field 'GrassCutters[3].LaneIndex' must be at least 0, but was -1."},
        {"door without id", [](auto& d) { (*d.SimpleDoors)[0]->ObjectId.reset(); },
         "Player save field 'SimpleDoors[0].ObjectId' cannot be empty."},
        {"broken closed door", [](auto& d) { d.MainDoor->IsBroken = true; },
         "Player save field 'MainDoor' cannot be broken while closed."},
        {"door health negative", [](auto& d) { d.MainDoor->CurrentHealth = -3; },
         "Player save field 'MainDoor.CurrentHealth' cannot be negative, but was -3."},
        {"uncaptured door health is not judged", [](auto& d) {
             // With HasState off, the saved door values are not held to the door rules. Either the
             // negative health or the broken-while-closed combination would be refused if the flag
             // were still on, as the two rows before this show.
             d.MainDoor->HasState = false;
             d.MainDoor->CurrentHealth = -3;
             d.MainDoor->IsBroken = true;
         },
         ""},
        {"placed pot without state", [](auto& d) { (*d.PlacedPots)[1]->PotState.reset(); },
         "Player save required field 'PlacedPots[1].PotState' is null."},
        {"placed pot seed quality", [](auto& d) { (*d.PlacedPots)[0]->PotState->SeedQuality = -1; },
         "Player save field 'PlacedPots[0].PotState.SeedQuality' must be between 0 and 2, but was -1."},
    };
    for (const auto& c : cases) {
        // The tree is rebuilt here because many rows touch the same pots and doors, and validation
        // would stop at whichever fault came first.
        PlayerSaveData data = Base();
        c.Change(data);
        EXPECT_EQ(Verdict(data), c.Message) << c.Name;
    }
}

TEST(PlayerSaveValidatorTest, BioRootFaultsNameTheirPath) {
    // Paths grow with nesting, so a fault inside a job names the root, the job and the slot.
    // Pending outputs are reported under "PendingOutputs.Slots" although the list hangs directly
    // on the job; a search for that text in the data types would not find such a member. Capacity
    // is compared with the number of saved jobs: lowering BioRoots[1] to 2 leaves more jobs than
    // lines. Remaining time is compared with the job's own duration, so 90.5 is refused for being
    // longer than the job itself.
    const Case cases[] = {
        {"no lines", [](auto& d) { (*d.BioRoots)[0]->ProcessingCapacity = 0; },
         "Player save field 'BioRoots[0].ProcessingCapacity' must be at least 1, but was 0."},
        {"too many jobs", [](auto& d) { (*d.BioRoots)[1]->ProcessingCapacity = 2; },
         "Player save field 'BioRoots[1].ProcessingJobs' contains more jobs than the saved processing capacity."},
        {"no job list", [](auto& d) { (*d.BioRoots)[0]->ProcessingJobs.reset(); },
         "Player save required field 'BioRoots[0].ProcessingJobs' is null."},
        {"missing job", [](auto& d) { (*(*d.BioRoots)[0]->ProcessingJobs)[2].reset(); },
         "Player save required entry 'BioRoots[0].ProcessingJobs[2]' is null."},
        {"no output store", [](auto& d) { (*d.BioRoots)[0]->OutputStorage.reset(); },
         "Player save required field 'BioRoots[0].OutputStorage' is null."},
        {"output store slot", [](auto& d) { (*(*d.BioRoots)[1]->OutputStorage->Slots)[0]->ItemId = ""; },
         "Player save field 'BioRoots[1].OutputStorage.Slots[0].ItemId' cannot be empty."},
        {"job without material", [](auto& d) { (*(*d.BioRoots)[0]->ProcessingJobs)[0]->MaterialItemId.reset(); },
         "Player save field 'BioRoots[0].ProcessingJobs[0].MaterialItemId' cannot be empty."},
        {"job of no length", [](auto& d) { (*(*d.BioRoots)[0]->ProcessingJobs)[1]->Duration = 0; },
         "Player save field 'BioRoots[0].ProcessingJobs[1].Duration' must be positive, but was 0."},
        {"job overdue", [](auto& d) { (*(*d.BioRoots)[0]->ProcessingJobs)[1]->RemainingTime = 90.5f; },
         "Player save field 'BioRoots[0].ProcessingJobs[1].RemainingTime' cannot exceed the processing duration."},
        {"empty pending output", [](auto& d) { (*(*(*d.BioRoots)[0]->ProcessingJobs)[0]->PendingOutputs)[0]->Amount = 0; },
         "Player save field 'BioRoots[0].ProcessingJobs[0].PendingOutputs.Slots[0].Amount' must be at least 1, but was 0."},
        {"no pending outputs", [](auto& d) { (*(*d.BioRoots)[0]->ProcessingJobs)[0]->PendingOutputs.reset(); },
         "Player save required field 'BioRoots[0].ProcessingJobs[0].PendingOutputs.Slots' is null."},
    };
    for (const auto& c : cases) {
        // Capacity, jobs and outputs depend on each other, so every row starts from a tree where
        // they agree and upsets a single relation.
        PlayerSaveData data = Base();
        c.Change(data);
        EXPECT_EQ(Verdict(data), c.Message) << c.Name;
    }
}

TEST(PlayerSaveValidatorTest, WaveFaultsNameTheirPath) {
    // Defeated plus alive may not exceed spawned. With 5 spawned, 3 defeated and 3 alive the sum
    // is 6 and the tree is refused, while 2 and 3 give exactly 5 and pass. Each count is compared
    // with spawned before the sum is, so 6 defeated out of 5 gets its own message. The alive count
    // must also equal the length of the zombie list: dropping one entry leaves 199 against 200.
    // Director and spawner must agree on wave index, phase and countdown, but only if both have
    // saved state, as the last row shows.
    const Case cases[] = {
        {"unknown phase", [](auto& d) { d.WaveDirector->Phase = 15; },
         "Player save field 'WaveDirector.Phase' contains unknown phase 15."},
        {"state in phase None", [](auto& d) { d.WaveDirector->Phase = 0; },
         "Player save field 'WaveDirector.Phase' cannot be None."},
        {"state before the first wave", [](auto& d) { d.WaveDirector->CurrentWaveIndex = -1; },
         "Player save field 'WaveDirector.CurrentWaveIndex' must be at least 0, but was -1."},
        {"negative day offset", [](auto& d) { d.WaveDirector->CalendarDayOffset = -1; },
         "Player save field 'WaveDirector.CalendarDayOffset' must be at least 0, but was -1."},
        {"recovery hour negative", [](auto& d) { d.WaveDirector->RecoveryNotBeforeAbsoluteHour = -0.5; },
         "Player save field 'WaveDirector.RecoveryNotBeforeAbsoluteHour' must be finite and non-negative."},
        {"recovery hour NaN", [](auto& d) { d.WaveDirector->RecoveryNotBeforeAbsoluteHour = std::nan(""); },
         "Player save field 'WaveDirector.RecoveryNotBeforeAbsoluteHour' must be finite and non-negative."},
        {"repeated entry", [](auto& d) { (*d.WaveDirector->EntryProgress)[3]->EntryIndex = 1; },
         "Player save field 'WaveDirector.EntryProgress[3].EntryIndex' duplicates entry index 1."},
        {"countdown and wave at once", [](auto& d) { d.Wave->IsCountdownInProgress = true; },
         "Player save field 'Wave' cannot be in countdown and in progress simultaneously."},
        {"more defeated than spawned", [](auto& d) { WaveCounts(d, 5, 6, 0); },
         "Player save field 'Wave.CurrentWaveDefeated' cannot exceed the spawned count."},
        {"more alive than spawned", [](auto& d) { WaveCounts(d, 5, 0, 6); },
         "Player save field 'Wave.CurrentWaveAlive' cannot exceed the spawned count."},
        {"5 spawned, 3 defeated, 3 alive", [](auto& d) { WaveCounts(d, 5, 3, 3); },
         "Player save field 'Wave' defeated plus alive enemies cannot exceed the spawned count."},
        {"5 spawned, 2 defeated, 3 alive", [](auto& d) { WaveCounts(d, 5, 2, 3); }, ""},
        {"alive without zombies", [](auto& d) { d.Wave->Enemies->pop_back(); },
         "Player save field 'Wave.CurrentWaveAlive' does not match the saved enemy list."},
        {"two zombies, one id", [](auto& d) { Enemy(d, 7).ObjectId = "Zombie_3"; },
         "Player save field 'Wave.Enemies[7].ObjectId' duplicates id 'Zombie_3'."},
        {"dead zombie", [](auto& d) { Enemy(d, 2).Health = 0; },
         "Player save field 'Wave.Enemies[2].Health' must be positive, but was 0."},
        {"zombie off its path", [](auto& d) { Enemy(d, 2).PathIndex = -1; },
         "Player save field 'Wave.Enemies[2].PathIndex' must be at least 0, but was -1."},
        {"zombie position", [](auto& d) { Enemy(d, 9).Position.Z = Inf; },
         "Player save field 'Wave.Enemies[9].Position.Z' must be finite."},
        {"different waves", [](auto& d) { d.Wave->CurrentWaveIndex = 5; },
         "Player save field 'WaveDirector/Wave' contains different current wave indexes."},
        {"active phase, idle spawner", [](auto& d) { d.Wave->IsWaveInProgress = false; },
         "Player save field 'WaveDirector/Wave' active phase does not match the spawner state."},
        {"waiting director, busy spawner", [](auto& d) { d.WaveDirector->Phase = 10; },
         "Player save field 'WaveDirector/Wave' inactive director phase contains active spawner flags."},
        {"countdown phase, spawner in wave", [](auto& d) { d.WaveDirector->Phase = 20; },
         "Player save field 'WaveDirector/Wave' countdown phase does not match the spawner state."},
        {"countdowns 10.0 and 10.005",
         [](auto& d) {
             // Phase 20 is a countdown, so the spawner's flags have to switch from wave to
             // countdown as well. Without that, the phase mismatch would be reported and the times
             // would never be compared. The two times differ by 0.005 here, which is accepted.
             d.WaveDirector->Phase = 20;
             d.WaveDirector->CountdownRemainingTime = 10.0f;
             d.Wave->IsWaveInProgress = false;
             d.Wave->IsCountdownInProgress = true;
             d.Wave->CountdownRemainingTime = 10.005f;
         },
         ""},
        {"countdowns 10.0 and 10.02",
         [](auto& d) {
             // The same setup with a difference of 0.02, which is refused. The tolerance therefore
             // lies between 0.005 and 0.02; a change to it within that span would not be noticed
             // by these two rows.
             d.WaveDirector->Phase = 20;
             d.WaveDirector->CountdownRemainingTime = 10.0f;
             d.Wave->IsWaveInProgress = false;
             d.Wave->IsCountdownInProgress = true;
             d.Wave->CountdownRemainingTime = 10.02f;
         },
         "Player save field 'WaveDirector/Wave' contains different countdown times."},
        {"agreement only with both states", [](auto& d) { d.Wave->HasState = false; d.Wave->CurrentWaveIndex = 2; }, ""},
    };
    for (const auto& c : cases) {
        // Phase, flags and counts are checked against one another, so the base tree must be a
        // consistent wave in progress before each change.
        PlayerSaveData data = Base();
        c.Change(data);
        EXPECT_EQ(Verdict(data), c.Message) << c.Name;
    }
}

TEST(PlayerSaveValidatorTest, PlayerCalendarRunAndShopFaultsNameTheirPath) {
    // The hour range includes 0 and excludes 24: 23.99 passes and 24.0 does not. NaN gets the
    // "must be finite" text, which shows that this check comes before the range check. A defeat
    // day is demanded only once the run is lost, as the base tree passes with day 0. Stock and
    // cargo ids must be unique within their own list, yet an order and a cargo line may share an
    // item. A pending delivery and its day must be both present or both absent, so either one
    // alone is refused.
    const Case cases[] = {
        {"player position", [](auto& d) { d.Player->Position.X = NaN; },
         "Player save field 'Player.Position.X' must be finite."},
        {"hour 24", [](auto& d) { d.Calendar->Hour = 24.0f; }, "Player save field 'Calendar' hour must be in [0, 24)."},
        {"hour 23.99", [](auto& d) { d.Calendar->Hour = 23.99f; }, ""},
        {"hour below 0", [](auto& d) { d.Calendar->Hour = -0.25f; }, "Player save field 'Calendar' hour must be in [0, 24)."},
        {"hour NaN", [](auto& d) { d.Calendar->Hour = NaN; }, "Player save field 'Calendar.Hour' must be finite."},
        {"day 0", [](auto& d) { d.Calendar->DayIndex = 0; },
         "Player save field 'Calendar.DayIndex' must be at least 1, but was 0."},
        {"lost without a day", [](auto& d) { d.RunState->IsGameOver = true; },
         "Player save field 'RunState.DefeatDayIndex' must be at least 1, but was 0."},
        {"negative coins", [](auto& d) { d.Shop->Coins = -1; },
         "Player save field 'Shop.Coins' must be at least 0, but was -1."},
        {"repeated stock line", [](auto& d) { (*d.Shop->Stock)[5]->ItemId = "product_2"; },
         "Player save field 'Shop.Stock[5].ItemId' duplicates id 'product_2'."},
        {"negative stock", [](auto& d) { (*d.Shop->Stock)[0]->Remaining = -1; },
         "Player save field 'Shop.Stock[0].Remaining' must be at least 0, but was -1."},
        {"empty order line", [](auto& d) { (*d.Shop->PendingDelivery)[2]->Amount = 0; },
         "Player save field 'Shop.PendingDelivery[2].Amount' must be at least 1, but was 0."},
        {"order and cargo may share an item", [](auto& d) { (*d.Shop->DeliveredCargo)[0]->ItemId = "order_0"; }, ""},
        {"repeated cargo", [](auto& d) { (*d.Shop->DeliveredCargo)[1]->ItemId = "cargo_0"; },
         "Player save field 'Shop.DeliveredCargo[1].ItemId' duplicates id 'cargo_0'."},
        {"delivery day without order", [](auto& d) { d.Shop->PendingDelivery->clear(); d.Shop->ScheduledDeliveryDay = 4; },
         "Player save field 'Shop' pending delivery and scheduled delivery day must exist together."},
        {"order without delivery day", [](auto& d) { d.Shop->ScheduledDeliveryDay = 0; },
         "Player save field 'Shop' pending delivery and scheduled delivery day must exist together."},
        {"neither order nor day", [](auto& d) { d.Shop->PendingDelivery->clear(); d.Shop->ScheduledDeliveryDay = 0; }, ""},
    };
    for (const auto& c : cases) {
        PlayerSaveData data = Base();
        // The change may leave several related fields altered, as in the delivery rows, where
        // clearing the order and the day together keeps the tree valid.
        c.Change(data);
        EXPECT_EQ(Verdict(data), c.Message) << c.Name;
    }
}

TEST(PlayerSaveValidatorTest, SeedBreedingAndDiscoveryFaultsNameTheirPath) {
    // Process faults are reported under the plain "SeedBreeding" path, without an index, because
    // the workbench's own fields go through the same kind of check. A message such as the one for
    // ResultQuality therefore does not tell which of them was at fault. Quality records must refer
    // to a discovered seed and may not repeat, so "ghost" and a second "pea_seed" fail
    // differently. For zombie ids, an empty entry and a repeated one share one message.
    const Case cases[] = {
        {"six slots", [](auto& d) { d.SeedBreeding->UnlockedSlots = 6; d.SeedBreeding->Processes.reset(); },
         "Player save field 'SeedBreeding' invalid unlocked slot count."},
        {"process count checked before process fields",
         [](auto& d) {
             // One slot against two processes is a count fault, and phase 99 is a second fault
             // placed in the first process. The count message must win, which shows that process
             // fields are read only after the lengths agree.
             d.SeedBreeding->UnlockedSlots = 1;
             (*d.SeedBreeding->Processes)[0]->Phase = 99;
             d.SeedBreeding->Processes->resize(2);
         },
         "Player save field 'SeedBreeding' process count differs from unlocked slots."},
        {"missing process", [](auto& d) { (*d.SeedBreeding->Processes)[2].reset(); },
         "Player save required field 'SeedBreeding' is null."},
        {"process phase", [](auto& d) { (*d.SeedBreeding->Processes)[2]->Phase = 5; },
         "Player save field 'SeedBreeding.Phase' contains unknown phase 5."},
        {"process overdue", [](auto& d) { (*d.SeedBreeding->Processes)[1]->RemainingTime = 61; },
         "Player save field 'SeedBreeding.RemainingTime' cannot exceed the process duration."},
        {"running without length", [](auto& d) {
             // RemainingTime is set to 0 along with Duration, so it does not exceed the duration
             // and the missing length is the one rule broken.
             auto& p = *(*d.SeedBreeding->Processes)[1];
             p.Duration = 0;
             p.RemainingTime = 0;
         },
         "Player save field 'SeedBreeding.Duration' must be positive, but was 0."},
        {"attempt without recipe", [](auto& d) {
             // Recipe, result and amount are cleared together, which describes an attempt that
             // yields nothing. That is a valid state, so the tree passes.
             auto& p = *(*d.SeedBreeding->Processes)[1];
             p.RecipeId = "";
             p.ResultItemId = "";
             p.ResultAmount = 0;
         },
         ""},
        {"attempt without recipe yields something", [](auto& d) {
             // The same no-result attempt, but with an amount of 1. An absent result id is treated
             // like an empty one, so the pair of ids is accepted and the amount is what gets
             // refused.
             auto& p = *(*d.SeedBreeding->Processes)[1];
             p.RecipeId = "";
             p.ResultItemId.reset();
             p.ResultAmount = 1;
         },
         "Player save field 'SeedBreeding.ResultAmount' must be 0 for a no-result breeding attempt."},
        {"recipe without result", [](auto& d) { (*d.SeedBreeding->Processes)[1]->ResultItemId = " "; },
         "Player save field 'SeedBreeding.ResultItemId' must be set together with recipe id, or both must be empty "
         "for a no-result breeding attempt."},
        {"result of nothing", [](auto& d) { (*d.SeedBreeding->Processes)[1]->ResultAmount = 0; },
         "Player save field 'SeedBreeding.ResultAmount' must be at least 1, but was 0."},
        {"workbench's own process", [](auto& d) { d.SeedBreeding->ResultQuality = 3; },
         "Player save field 'SeedBreeding.ResultQuality' must be between 0 and 2, but was 3."},
        {"no processes yet", [](auto& d) { d.SeedBreeding->Processes.reset(); d.SeedBreeding->UnlockedSlots = 2; }, ""},
        {"repeated seed", [](auto& d) { (*d.SeedBreeding->DiscoveredSeedIds)[2] = "pea_seed"; },
         "Player save field 'SeedBreeding.DiscoveredSeedIds[2]' duplicates seed id 'pea_seed'."},
        {"blank seed", [](auto& d) { (*d.SeedBreeding->DiscoveredSeedIds)[2].reset(); },
         "Player save field 'SeedBreeding.DiscoveredSeedIds[2]' cannot be empty."},
        {"missing quality record", [](auto& d) { (*d.SeedBreeding->DiscoveredSeedQualities)[1].reset(); },
         "Player save required field 'SeedBreeding.DiscoveredSeedQualities[1]' is null."},
        {"quality of an unknown seed", [](auto& d) { (*d.SeedBreeding->DiscoveredSeedQualities)[1]->SeedId = "ghost"; },
         "Player save field 'SeedBreeding.DiscoveredSeedQualities[1]' references seed 'ghost' that is absent from "
         "discovered seed ids."},
        {"repeated quality record", [](auto& d) { (*d.SeedBreeding->DiscoveredSeedQualities)[1]->SeedId = "pea_seed"; },
         "Player save field 'SeedBreeding.DiscoveredSeedQualities[1]' duplicates seed quality discovery 'pea_seed'."},
        {"quality out of range", [](auto& d) { (*d.SeedBreeding->DiscoveredSeedQualities)[0]->HighestQuality = 9; },
         "Player save field 'SeedBreeding.DiscoveredSeedQualities[0].HighestQuality' must be between 0 and 2, but was 9."},
        {"empty zombie id", [](auto& d) { d.DiscoveredZombieIds->emplace_back(""); },
         "Player save field 'DiscoveredZombieIds' must contain unique nonempty type IDs."},
        {"repeated zombie id", [](auto& d) { d.DiscoveredZombieIds->emplace_back("cone_zombie"); },
         "Player save field 'DiscoveredZombieIds' must contain unique nonempty type IDs."},
    };
    for (const auto& c : cases) {
        // Slots and processes must match in number, so each row begins from the base tree's three
        // of both; rows that change the slot count alone also drop the process list, which is
        // optional.
        PlayerSaveData data = Base();
        c.Change(data);
        EXPECT_EQ(Verdict(data), c.Message) << c.Name;
    }
}

// Numbers no rule above looks at would still be written, and JSON cannot hold them.
TEST(PlayerSaveValidatorTest, EveryOtherNumberMustBeFinite) {
    // These fields have no range rule that applies in the given state, so the finite check is what
    // stops them. The last two rows switch off HasState and HasTransform: a door without state may
    // hold -3 health, as tested above, but not NaN, since the value would still be written to the
    // file.
    const Case cases[] = {
        {"zombie wind push", [](auto& d) { Enemy(d, 4).WindPushRemainingDistance = NaN; },
         "Player save field 'Wave.Enemies[4].WindPushRemainingDistance' must be finite."},
        {"zombie door durability", [](auto& d) { Enemy(d, 0).DoorDurability = Inf; },
         "Player save field 'Wave.Enemies[0].DoorDurability' must be finite."},
        {"uncaptured house door", [](auto& d) { d.MainDoor->HasState = false; d.MainDoor->CurrentHealth = NaN; },
         "Player save field 'MainDoor.CurrentHealth' must be finite."},
        {"player without transform", [](auto& d) { d.Player->HasTransform = false; d.Player->Rotation.Y = -Inf; },
         "Player save field 'Player.Rotation.Y' must be finite."},
    };
    for (const auto& c : cases) {
        PlayerSaveData data = Base();
        // The changed tree differs from a valid one in a single non-finite number, apart from the
        // flags that switch other rules off, so the path in the message must point at exactly that
        // number.
        c.Change(data);
        EXPECT_EQ(Verdict(data), c.Message) << c.Name;
    }
}

TEST(PlayerSaveValidatorTest, ChangesNothing) {
    // A second tree is kept for comparison, so that a validator which repaired or normalized
    // values while checking would be noticed. Saving depends on this: what is written should be
    // the tree the game holds, not one altered on the way.
    const PlayerSaveData before = Base();
    PlayerSaveData data = before;
    PlayerSaveValidator().ValidateOrThrow(data);
    EXPECT_TRUE(data == before);
}

} // namespace
