#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Enemy/Core/IPlantFieldSlot.h"

namespace Engine { class Transform; }

namespace Runtime::Interactable::Target::PlantPlace {

// One slot of the garden field: the player plants a defender here from the hotbar and
// removes it with the shovel; it keeps the plant field told of its plant.
class PlantPlace : public Engine::Behaviour, public Enemy::Core::IPlantFieldSlot {
public:
    // Set by the scene builder: where plants go.
    Engine::Transform* PlantParent = nullptr;

    // The cell, set by the scene builder; -1 means off the field.
    int LaneIndex() const override { return laneIndex_; }
    int ColumnIndex() const override { return columnIndex_; }
    void SetLaneIndex(int lane) { laneIndex_ = lane; }
    void SetColumnIndex(int column) { columnIndex_ = column; }
    bool TryGetPlant(Enemy::Core::IPlantTarget*& plant) override;

private:
    int laneIndex_ = -1;
    int columnIndex_ = -1;
};

} // namespace Runtime::Interactable::Target::PlantPlace
