#pragma once

namespace Runtime::Enemy::Core {

class IPlantTarget;

// One cell of the garden field.
class IPlantFieldSlot {
public:
    virtual ~IPlantFieldSlot() = default;

    // -1 each when the cell is off the field.
    virtual int LaneIndex() const = 0;
    virtual int ColumnIndex() const = 0;
    // The plant standing in the cell; false, with plant set to null, when it is empty.
    virtual bool TryGetPlant(IPlantTarget*& plant) = 0;
};

} // namespace Runtime::Enemy::Core
