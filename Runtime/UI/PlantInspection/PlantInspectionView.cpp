#include "Runtime/UI/PlantInspection/PlantInspectionView.h"

namespace Runtime::UI::PlantInspection {

void PlantInspectionView::Show(const Config::Inventory::Item::PlantItemConfig* plantItem,
                               Config::Inventory::Item::ItemQuality, Plants::Core::BasePlant*) {
    shown_ = plantItem != nullptr;
    item_ = plantItem;
}

void PlantInspectionView::Hide() {
    shown_ = false;
    item_ = nullptr;
}

} // namespace Runtime::UI::PlantInspection
