/*
 * Lets callers show or hide the card without depending on the view that draws it.
 */
#pragma once
#include "Config/Inventory/Item/ItemQuality.h"

namespace Config::Inventory::Item {
class PlantItemConfig;
}
namespace Runtime::Plants::Core {
class BasePlant;
}

namespace Runtime::UI::PlantInspection {

// The hover card of a planted plant.
class IPlantInspectionService {
public:
    virtual ~IPlantInspectionService() = default;
    // PlantInspectionView treats a null item or plant as a call to Hide.
    virtual void Show(const Config::Inventory::Item::PlantItemConfig* plantItem,
                      Config::Inventory::Item::ItemQuality quality, Plants::Core::BasePlant* plant) = 0;
    virtual void Hide() = 0;
};

} // namespace Runtime::UI::PlantInspection
