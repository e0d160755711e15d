#pragma once

namespace Runtime::Enemy::Core {

class IPlantFieldSlot;
class IPlantTarget;

// The index of the garden field by lane and column. Zombies walk a lane from its
// highest column toward column 0 at the house, so "ahead" means a column not above theirs.
class IPlantFieldService {
public:
    // A zombie whose lane has no column points passes this: every cell qualifies.
    static constexpr int AnyColumn = 2147483647;
    // A zombie that has passed every column passes this: nothing qualifies.
    static constexpr int PastEveryColumn = -1;

    virtual ~IPlantFieldService() = default;

    // The living plant with the highest column not above currentColumnIndex in the lane;
    // false, with plant set to null, when there is none or the lane is below 0.
    virtual bool TryGetFirstPlantAhead(int verticalLaneIndex, int currentColumnIndex, IPlantTarget*& plant) = 0;
    // Adds or replaces a cell; places off the field (lane or column below 0) are ignored.
    virtual void RegisterPlace(IPlantFieldSlot* place) = 0;
    // Removes a cell, only when it is the one stored under its coordinates.
    virtual void UnregisterPlace(IPlantFieldSlot* place) = 0;
    // Registers the cell again after its plant or its coordinates changed.
    virtual void NotifyPlaceChanged(IPlantFieldSlot* place) = 0;
};

} // namespace Runtime::Enemy::Core
