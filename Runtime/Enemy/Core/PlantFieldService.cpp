/*
 * Answers which living plant a zombie in a lane meets first, from a two-level map that the
 * register and unregister calls maintain. Cells go in through Watch and are read back through
 * SlotRef::Get, so a freed scene object is skipped rather than followed. Its entry stays in the
 * map until it is replaced or unregistered.
 */
#include "Runtime/Enemy/Core/PlantFieldService.h"

#include "Engine/Scene/Object.h"
#include "Runtime/Enemy/Core/IPlantFieldSlot.h"
#include "Runtime/Enemy/Core/IPlantTarget.h"

namespace Runtime::Enemy::Core {
namespace {

bool IsValid(const IPlantFieldSlot* place) {
    return place != nullptr && place->LaneIndex() >= 0 && place->ColumnIndex() >= 0;
}

} // namespace

PlantFieldService::SlotRef PlantFieldService::Watch(IPlantFieldSlot* place) {
    SlotRef ref;
    ref.Slot = place;
    // A cell that is no Object keeps Watched false. Without that flag its empty weak_ptr would
    // count as expired and Get would return null.
    if (const auto* object = dynamic_cast<const Engine::Object*>(place)) {
        ref.Alive = object->AliveToken();
        ref.Watched = true;
    }
    return ref;
}

// With living plants in columns 2, 4 and 7 and currentColumnIndex 5, the loop takes 2, then 4, and
// stops at 7. A plant in the current column itself counts.
bool PlantFieldService::TryGetFirstPlantAhead(int verticalLaneIndex, int currentColumnIndex, IPlantTarget*& plant) {
    plant = nullptr;
    if (verticalLaneIndex < 0) return false;
    const auto lane = placesByLane_.find(verticalLaneIndex);
    if (lane == placesByLane_.end()) return false;
    // Ascending: the last living plant taken is the one nearest the zombie.
    for (const auto& [column, ref] : lane->second) {
        if (column > currentColumnIndex) break;
        IPlantFieldSlot* slot = ref.Get();
        if (slot == nullptr) continue;
        IPlantTarget* candidate = nullptr;
        if (slot->TryGetPlant(candidate) && candidate != nullptr && candidate->IsAlive()) plant = candidate;
    }
    return plant != nullptr;
}

void PlantFieldService::RegisterPlace(IPlantFieldSlot* place) {
    if (!IsValid(place)) return;
    // The later registration wins a cell.
    placesByLane_[place->LaneIndex()][place->ColumnIndex()] = Watch(place);
}

// Looks the cell up by the indices the place reports now, so it must still be alive when this is
// called.
void PlantFieldService::UnregisterPlace(IPlantFieldSlot* place) {
    if (place == nullptr) return;
    const auto lane = placesByLane_.find(place->LaneIndex());
    if (lane == placesByLane_.end()) return;
    auto& columns = lane->second;
    const auto cell = columns.find(place->ColumnIndex());
    // Only this very place: another registered at the same cell stays.
    if (cell != columns.end() && cell->second.Slot == place) columns.erase(cell);
    if (columns.empty()) placesByLane_.erase(lane);
}

void PlantFieldService::NotifyPlaceChanged(IPlantFieldSlot* place) { RegisterPlace(place); }

} // namespace Runtime::Enemy::Core
