#pragma once
#include <map>
#include <memory>

#include "Runtime/Enemy/Core/IPlantFieldService.h"

namespace Runtime::Enemy::Core {

// The one index of the garden field: for each lane, its cells by ascending column. It
// owns no cell: a cell that is a scene object is watched, and reads as missing once the
// object is freed, so a place destroyed without unregistering never dangles. A lane
// entry exists only while it holds a cell. Main thread only; queries do not allocate.
class PlantFieldService final : public IPlantFieldService {
public:
    bool TryGetFirstPlantAhead(int verticalLaneIndex, int currentColumnIndex, IPlantTarget*& plant) override;
    void RegisterPlace(IPlantFieldSlot* place) override;
    void UnregisterPlace(IPlantFieldSlot* place) override;
    void NotifyPlaceChanged(IPlantFieldSlot* place) override;

    // Lanes that hold at least one cell.
    int LaneCount() const { return static_cast<int>(placesByLane_.size()); }

private:
    // A cell by reference. When the cell is a scene object, alive watches it; a cell that
    // is none is held as given, and its owner unregisters it before it goes.
    struct SlotRef {
        IPlantFieldSlot* Slot = nullptr;
        std::weak_ptr<void> Alive;
        bool Watched = false;

        IPlantFieldSlot* Get() const { return Watched && Alive.expired() ? nullptr : Slot; }
    };

    static SlotRef Watch(IPlantFieldSlot* place);

    std::map<int, std::map<int, SlotRef>> placesByLane_;
};

} // namespace Runtime::Enemy::Core
