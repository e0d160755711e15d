#pragma once
#include "Runtime/Placement/PlacementVisualState.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }

namespace Runtime::Placement {

// A marker in the world where the selected item may be placed.
class IPlacementVisualizationTarget {
public:
    virtual ~IPlacementVisualizationTarget() = default;
    virtual bool SupportsPlacement(const Config::Inventory::Item::InventoryItemConfig* item) const = 0;
    virtual bool IsPlacementAvailable(const Config::Inventory::Item::InventoryItemConfig* item) const = 0;
    virtual void SetPlacementVisual(PlacementVisualState state) = 0;
};

} // namespace Runtime::Placement
