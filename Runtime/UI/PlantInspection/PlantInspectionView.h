#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Runtime/UI/PlantInspection/IPlantInspectionService.h"

namespace Runtime::UI::PlantInspection {

// The plant card's place in the scene. Its figures come with seed breeding; until then
// it shows nothing and only remembers whether it was asked to show.
class PlantInspectionView final : public Engine::Behaviour, public IPlantInspectionService {
public:
    void Show(const Config::Inventory::Item::PlantItemConfig* plantItem, Config::Inventory::Item::ItemQuality quality,
              Plants::Core::BasePlant* plant) override;
    void Hide() override;

    bool IsShown() const { return shown_; }
    const Config::Inventory::Item::PlantItemConfig* ShownItem() const { return item_; }

private:
    bool shown_ = false;
    const Config::Inventory::Item::PlantItemConfig* item_ = nullptr;
};

} // namespace Runtime::UI::PlantInspection
