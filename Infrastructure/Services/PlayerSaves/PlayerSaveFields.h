/*
 * Describes the save records once, as compile-time walks over their members that serve both
 * reading and writing. A caller passes a record and a visitor to Visit, overload resolution picks
 * the list for the record's exact type, and the visitor is called member by member. Visit goes one
 * level deep: nested records and lists reach the visitor whole, and it has to call Visit again to
 * go further down. The Record concept at the end tells such types from plain values, and it has to
 * stay below the lists it is meant to find.
 */
#pragma once
#include <type_traits>

#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"

// The members of every save record, by their JSON name and in the order they are written.
// The serializer reads and writes through these lists and the validator takes from them
// which members must be present, so names, order and presence live in one place.
// A visitor is called as visitor("Name", record.Name) for each member, and as
// visitor("Name", record.Name, presence) for a member the validator requires.
namespace Infrastructure::Services::PlayerSaves::Fields {

// What a valid tree must hold in a member: the record or list itself, or a list without
// missing entries too. Other nullable members may be null.
enum class Presence { Required, RequiredWithEntries };
// Short names for the lists below. WithEntries asks all that Required asks and also that no entry
// is missing.
constexpr Presence Required = Presence::Required;
constexpr Presence WithEntries = Presence::RequiredWithEntries;

// Expands to the head of a Visit overload, whose body follows in braces. R is deduced as const for
// a const record, so one list gives a writer read-only members and a reader members it can assign
// to. The exact type test keeps a record out of the lists of other types, its base included. The
// visitor is taken as V&, so it must be a named object, and state it gathers lasts from call to
// call.
#define GARDEN_SAVE_FIELDS(Type)                                                                   \
    template <class R, class V>                                                                    \
        requires std::is_same_v<std::remove_const_t<R>, Type>                                     \
    void Visit(R& r, V& v)

// The strings are the keys in the file. Renaming a C++ member leaves old files readable as long as
// its string stays, while changing a string makes them miss that key.
GARDEN_SAVE_FIELDS(SerializableVector3) {
    v("X", r.X);
    v("Y", r.Y);
    v("Z", r.Z);
}

GARDEN_SAVE_FIELDS(SerializableQuaternion) {
    v("X", r.X);
    v("Y", r.Y);
    v("Z", r.Z);
    v("W", r.W);
}

GARDEN_SAVE_FIELDS(RunStateSaveData) {
    v("IsGameOver", r.IsGameOver);
    v("DefeatDayIndex", r.DefeatDayIndex);
    v("GardenGoalAcknowledged", r.GardenGoalAcknowledged);
    v("ShovelQuestUnlocked", r.ShovelQuestUnlocked);
    v("ShovelDelivered", r.ShovelDelivered);
    v("ShovelClaimed", r.ShovelClaimed);
    v("ShovelIntroAcknowledged", r.ShovelIntroAcknowledged);
    v("CrawlerQuestUnlocked", r.CrawlerQuestUnlocked);
    v("CrawlerGiftClaimed", r.CrawlerGiftClaimed);
    v("CrawlerEncounterSurvived", r.CrawlerEncounterSurvived);
    v("RatingPromptShown", r.RatingPromptShown);
    v("CommunityPromptShown", r.CommunityPromptShown);
}

GARDEN_SAVE_FIELDS(QuestProgressSaveData) {
    v("QuestId", r.QuestId);
    v("QuestName", r.QuestName);
    v("CurrentStepId", r.CurrentStepId);
    v("CurrentStepIndex", r.CurrentStepIndex);
    v("CurrentStepProgress", r.CurrentStepProgress);
    v("IsStarted", r.IsStarted);
    v("IsCompleted", r.IsCompleted);
}

GARDEN_SAVE_FIELDS(InventorySlotSaveData) {
    v("SlotIndex", r.SlotIndex);
    v("ItemId", r.ItemId);
    v("Amount", r.Amount);
    v("Quality", r.Quality);
}

GARDEN_SAVE_FIELDS(InventorySaveData) {
    v("SelectedSlotIndex", r.SelectedSlotIndex);
    // A list holding a slot and then a null is faulty under this mark; plain Required would not
    // object to it.
    v("Slots", r.Slots, WithEntries);
}

GARDEN_SAVE_FIELDS(PlantPotSaveData) {
    v("ObjectId", r.ObjectId);
    v("GrownPlantItemId", r.GrownPlantItemId);
    v("HasSoil", r.HasSoil);
    v("HasSeed", r.HasSeed);
    v("IsReadyToHarvest", r.IsReadyToHarvest);
    v("GrowthElapsedTime", r.GrowthElapsedTime);
    v("SeedQuality", r.SeedQuality);
}

GARDEN_SAVE_FIELDS(PlantPlaceSaveData) {
    v("ObjectId", r.ObjectId);
    v("PlantItemId", r.PlantItemId);
    v("IsOccupied", r.IsOccupied);
    v("PlantHealth", r.PlantHealth);
    v("PlantQuality", r.PlantQuality);
}

GARDEN_SAVE_FIELDS(WorldItemSaveData) {
    v("ObjectId", r.ObjectId);
    v("ItemId", r.ItemId);
    v("Amount", r.Amount);
    v("Quality", r.Quality);
    v("Exists", r.Exists);
    // Traced for one item: the visitor gets "Position" with the vector, calls Visit on it and gets
    // "X", "Y" and "Z", and only then does "Rotation" follow.
    v("Position", r.Position);
    v("Rotation", r.Rotation);
}

GARDEN_SAVE_FIELDS(GrassCutterSaveData) {
    v("ObjectId", r.ObjectId);
    v("LaneIndex", r.LaneIndex);
    v("IsConsumed", r.IsConsumed);
    v("IsMoving", r.IsMoving);
    v("Position", r.Position);
    v("Rotation", r.Rotation);
}

GARDEN_SAVE_FIELDS(BioRootProcessingJobSaveData) {
    v("ProcessLineIndex", r.ProcessLineIndex);
    v("CollectInWorkbench", r.CollectInWorkbench);
    v("MaterialItemId", r.MaterialItemId);
    v("InputAmount", r.InputAmount);
    v("Duration", r.Duration);
    v("RemainingTime", r.RemainingTime);
    v("IsReadyToStore", r.IsReadyToStore);
    // Carries no presence mark, unlike OutputStorage in the next record, so the presence rules
    // promise nothing about it.
    v("PendingOutputs", r.PendingOutputs);
}

GARDEN_SAVE_FIELDS(BioRootSaveData) {
    v("ObjectId", r.ObjectId);
    v("ProcessingCapacity", r.ProcessingCapacity);
    v("ProcessingJobs", r.ProcessingJobs, WithEntries);
    v("OutputStorage", r.OutputStorage, Required);
}

GARDEN_SAVE_FIELDS(BioRootDropPitySaveData) {
    v("MaterialItemId", r.MaterialItemId);
    v("RewardItemId", r.RewardItemId);
    v("Misses", r.Misses);
}

GARDEN_SAVE_FIELDS(BioRootProgressiveRewardSaveData) {
    v("MaterialItemId", r.MaterialItemId);
    v("RewardItemId", r.RewardItemId);
    v("Completed", r.Completed);
    v("Misses", r.Misses);
}

GARDEN_SAVE_FIELDS(EnemyDropPitySaveData) {
    v("EnemyTypeId", r.EnemyTypeId);
    v("RewardItemId", r.RewardItemId);
    v("Misses", r.Misses);
}

GARDEN_SAVE_FIELDS(SimpleDoorSaveData) {
    v("ObjectId", r.ObjectId);
    v("IsOpen", r.IsOpen);
}

GARDEN_SAVE_FIELDS(DoorSaveData) {
    v("HasState", r.HasState);
    v("IsOpen", r.IsOpen);
    v("IsBroken", r.IsBroken);
    v("CurrentHealth", r.CurrentHealth);
}

GARDEN_SAVE_FIELDS(WaveEntryProgressSaveData) {
    v("EntryIndex", r.EntryIndex);
    v("SpawnedCount", r.SpawnedCount);
}

GARDEN_SAVE_FIELDS(WaveDirectorSaveData) {
    v("HasState", r.HasState);
    v("CurrentWaveIndex", r.CurrentWaveIndex);
    v("ScheduledWaveId", r.ScheduledWaveId);
    v("Phase", r.Phase);
    v("CountdownRemainingTime", r.CountdownRemainingTime);
    v("WaveElapsedTime", r.WaveElapsedTime);
    v("RecoveryNotBeforeAbsoluteHour", r.RecoveryNotBeforeAbsoluteHour);
    v("CalendarDayOffset", r.CalendarDayOffset);
    v("EntryProgress", r.EntryProgress, WithEntries);
}

GARDEN_SAVE_FIELDS(EnemySaveData) {
    v("ObjectId", r.ObjectId);
    v("EnemyTypeId", r.EnemyTypeId);
    v("LaneIndex", r.LaneIndex);
    v("PathIndex", r.PathIndex);
    v("Health", r.Health);
    v("HasDoorDurability", r.HasDoorDurability);
    v("DoorDurability", r.DoorDurability);
    v("DoorHealthIncluded", r.DoorHealthIncluded);
    v("WindRecoveryDistanceRemaining", r.WindRecoveryDistanceRemaining);
    v("WindPushRemainingDistance", r.WindPushRemainingDistance);
    v("WindPushRemainingDuration", r.WindPushRemainingDuration);
    v("Position", r.Position);
    v("Rotation", r.Rotation);
}

GARDEN_SAVE_FIELDS(WaveSaveData) {
    v("HasState", r.HasState);
    v("CurrentWaveIndex", r.CurrentWaveIndex);
    v("CurrentWaveSpawned", r.CurrentWaveSpawned);
    v("CurrentWaveDefeated", r.CurrentWaveDefeated);
    v("CurrentWaveAlive", r.CurrentWaveAlive);
    v("IsWaveInProgress", r.IsWaveInProgress);
    v("IsCountdownInProgress", r.IsCountdownInProgress);
    v("CountdownRemainingTime", r.CountdownRemainingTime);
    v("Enemies", r.Enemies, WithEntries);
}

GARDEN_SAVE_FIELDS(PlayerTransformSaveData) {
    v("HasTransform", r.HasTransform);
    v("Position", r.Position);
    v("Rotation", r.Rotation);
}

GARDEN_SAVE_FIELDS(CalendarSaveData) {
    v("DayIndex", r.DayIndex);
    v("Hour", r.Hour);
}

GARDEN_SAVE_FIELDS(MerchantStockSaveData) {
    v("ItemId", r.ItemId);
    v("Remaining", r.Remaining);
}

GARDEN_SAVE_FIELDS(MerchantDeliveryItemSaveData) {
    v("ItemId", r.ItemId);
    v("Amount", r.Amount);
}

GARDEN_SAVE_FIELDS(ShopSaveData) {
    v("Coins", r.Coins);
    v("LastRestockDay", r.LastRestockDay);
    v("ScheduledDeliveryDay", r.ScheduledDeliveryDay);
    // No mark here, while the three lists after it must be present and free of missing entries.
    v("InitializedDayGatedItems", r.InitializedDayGatedItems);
    v("Stock", r.Stock, WithEntries);
    v("PendingDelivery", r.PendingDelivery, WithEntries);
    v("DeliveredCargo", r.DeliveredCargo, WithEntries);
}

GARDEN_SAVE_FIELDS(PlacedPotSaveData) {
    v("ObjectId", r.ObjectId);
    v("Position", r.Position);
    v("Rotation", r.Rotation);
    // The type can hold a null read from a file; the mark is what turns that null into a
    // validation fault.
    v("PotState", r.PotState, Required);
}

// The process members, shared by a process and the workbench record that derives from it.
template <class R, class V>
void VisitProcessFields(R& r, V& v) {
    // This helper lacks the macro's exact type test, so r may also be the workbench record, whose
    // inherited members are reached by name. Calling Visit(r, v) from that record's list instead
    // would pick the same list again and never end.
    v("Phase", r.Phase);
    v("RecipeId", r.RecipeId);
    v("ResultItemId", r.ResultItemId);
    v("ResultAmount", r.ResultAmount);
    v("ResultQuality", r.ResultQuality);
    v("Duration", r.Duration);
    v("RemainingTime", r.RemainingTime);
    v("BaseSeedId", r.BaseSeedId);
    v("GeneticMaterialId", r.GeneticMaterialId);
}

GARDEN_SAVE_FIELDS(SeedBreedingProcessSaveData) { VisitProcessFields(r, v); }

GARDEN_SAVE_FIELDS(SeedQualityDiscoverySaveData) {
    v("SeedId", r.SeedId);
    v("HighestQuality", r.HighestQuality);
}

GARDEN_SAVE_FIELDS(SeedBreedingSaveData) {
    // Runs first, so the process members lead the record and lie in the same object as
    // UnlockedSlots, not in a nested one. A member added to the helper appears in both kinds of
    // record.
    VisitProcessFields(r, v);
    v("UnlockedSlots", r.UnlockedSlots);
    // Processes and FailedPairs are unmarked, unlike the two discovery lists between them, so code
    // must not count on their presence.
    v("Processes", r.Processes);
    v("DiscoveredSeedIds", r.DiscoveredSeedIds, Required);
    v("DiscoveredSeedQualities", r.DiscoveredSeedQualities, Required);
    v("FailedPairs", r.FailedPairs);
}

// A member added to PlayerSaveData needs a line here, at its place in the struct. Without one it
// is neither written nor read nor checked for presence, and the code still compiles.
GARDEN_SAVE_FIELDS(PlayerSaveData) {
    v("Version", r.Version);
    // A null list is a fault, but this mark does not ask whether an id inside the list is missing.
    v("DiscoveredZombieIds", r.DiscoveredZombieIds, Required);
    v("RunState", r.RunState, Required);
    v("QuestProgress", r.QuestProgress, WithEntries);
    // Covers the inventory record alone; its Slots carry their own, stricter mark in the list for
    // InventorySaveData.
    v("Inventory", r.Inventory, Required);
    v("PlantPots", r.PlantPots, WithEntries);
    v("PlantPlaces", r.PlantPlaces, WithEntries);
    v("WorldItems", r.WorldItems, WithEntries);
    v("GrassCutters", r.GrassCutters, WithEntries);
    v("BioRoots", r.BioRoots, WithEntries);
    // Marking this or one of the next two lists would make saves that hold a null there fail
    // validation.
    v("BioRootDropPity", r.BioRootDropPity);
    v("BioRootProgressiveRewards", r.BioRootProgressiveRewards);
    v("EnemyDropPity", r.EnemyDropPity);
    v("SimpleDoors", r.SimpleDoors, WithEntries);
    v("MainDoor", r.MainDoor, Required);
    v("WaveDirector", r.WaveDirector, Required);
    v("Wave", r.Wave, Required);
    v("Player", r.Player, Required);
    v("Calendar", r.Calendar, Required);
    v("Shop", r.Shop, Required);
    v("PlacedPots", r.PlacedPots, WithEntries);
    v("SeedBreeding", r.SeedBreeding, Required);
}

#undef GARDEN_SAVE_FIELDS

// Records are the types with a member list above.
template <class T>
concept Record = requires(T& r, void (*v)(const char*, int&)) { Visit(r, v); };

} // namespace Infrastructure::Services::PlayerSaves::Fields
