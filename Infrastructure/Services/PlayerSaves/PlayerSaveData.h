/*
 * Gathers the saved state of a run into one plain tree, with single records for parts that exist
 * once and lists for things that come in numbers. It has no logic beyond comparison:
 * PlayerSaveFields.h names the members for the serializer and the validator, so a member added
 * here reaches the file only when it is listed there too.
 */
#pragma once
#include <string>

#include "Infrastructure/Services/PlayerSaves/BioRootDropPitySaveData.h"
#include "Infrastructure/Services/PlayerSaves/BioRootProgressiveRewardSaveData.h"
#include "Infrastructure/Services/PlayerSaves/BioRootSaveData.h"
#include "Infrastructure/Services/PlayerSaves/CalendarSaveData.h"
#include "Infrastructure/Services/PlayerSaves/DoorSaveData.h"
#include "Infrastructure/Services/PlayerSaves/EnemyDropPitySaveData.h"
#include "Infrastructure/Services/PlayerSaves/GrassCutterSaveData.h"
#include "Infrastructure/Services/PlayerSaves/InventorySaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlacedPotSaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlantPlaceSaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlantPotSaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlayerTransformSaveData.h"
#include "Infrastructure/Services/PlayerSaves/QuestProgressSaveData.h"
#include "Infrastructure/Services/PlayerSaves/RunStateSaveData.h"
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"
#include "Infrastructure/Services/PlayerSaves/SeedBreedingSaveData.h"
#include "Infrastructure/Services/PlayerSaves/ShopSaveData.h"
#include "Infrastructure/Services/PlayerSaves/SimpleDoorSaveData.h"
#include "Infrastructure/Services/PlayerSaves/WaveDirectorSaveData.h"
#include "Infrastructure/Services/PlayerSaves/WaveSaveData.h"
#include "Infrastructure/Services/PlayerSaves/WorldItemSaveData.h"

namespace Infrastructure::Services::PlayerSaves {

// The whole persistent state of a run. One instance lives in the player save service and
// is shared by reference; members are written to the file in this order.
struct PlayerSaveData {
    // A tree built in memory says 9 from the start, and the value is saved like the other members.
    int Version = 9;
    // Enemy type ids the player has met.
    NullableList<std::string> DiscoveredZombieIds{std::in_place};
    // std::in_place makes this and the members below start as present records or empty lists
    // instead of null, so a new tree already holds what PlayerSaveFields.h requires at this level.
    Nullable<RunStateSaveData> RunState{std::in_place};
    NullableList<QuestProgressSaveData> QuestProgress{std::in_place};
    Nullable<InventorySaveData> Inventory{std::in_place};
    NullableList<PlantPotSaveData> PlantPots{std::in_place};
    NullableList<PlantPlaceSaveData> PlantPlaces{std::in_place};
    NullableList<WorldItemSaveData> WorldItems{std::in_place};
    NullableList<GrassCutterSaveData> GrassCutters{std::in_place};
    NullableList<BioRootSaveData> BioRoots{std::in_place};
    // This list and the next two carry no presence mark in PlayerSaveFields.h, so they may be null
    // and must be checked before use.
    NullableList<BioRootDropPitySaveData> BioRootDropPity{std::in_place};
    NullableList<BioRootProgressiveRewardSaveData> BioRootProgressiveRewards{std::in_place};
    NullableList<EnemyDropPitySaveData> EnemyDropPity{std::in_place};
    NullableList<SimpleDoorSaveData> SimpleDoors{std::in_place};
    Nullable<DoorSaveData> MainDoor{std::in_place};
    Nullable<WaveDirectorSaveData> WaveDirector{std::in_place};
    Nullable<WaveSaveData> Wave{std::in_place};
    Nullable<PlayerTransformSaveData> Player{std::in_place};
    Nullable<CalendarSaveData> Calendar{std::in_place};
    Nullable<ShopSaveData> Shop{std::in_place};
    // A placed pot carries its pot state inside its own record, apart from the PlantPots list
    // above.
    NullableList<PlacedPotSaveData> PlacedPots{std::in_place};
    Nullable<SeedBreedingSaveData> SeedBreeding{std::in_place};

    // Compares the whole tree, nested records included. A new member joins by itself, but its type
    // needs an equality operator or this one is deleted. A NaN in a float makes a tree unequal
    // even to itself.
    bool operator==(const PlayerSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
