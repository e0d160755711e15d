#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Runtime/UI/PlantInspection/IPlantInspectionService.h"

namespace Engine {
class GameObject;
} // namespace Engine
namespace Engine::UI {
class CanvasGroup;
class Image;
class TextLabel;
} // namespace Engine::UI
namespace Runtime::Inventory {
class ItemQualityService;
}
namespace Runtime::SeedBreeding {
class SeedBreedingService;
}
namespace Runtime::UI::SeedBreeding {
class SeedCatalogStatView;
}

namespace Runtime::UI::PlantInspection {

// The card of the planted defender the player aims at: icon, name, quality, feature text
// and four stat bars. A passive overlay: it never takes or blocks a click or a tap.
class PlantInspectionView final : public Engine::Behaviour, public IPlantInspectionService {
public:
    static constexpr const char* NoFeatureText = "Особых свойств нет.";

    // Set by the scene builder; each optional. Without a canvas group the card hides by
    // deactivating Root.
    Engine::UI::CanvasGroup* CanvasGroup = nullptr;
    Engine::GameObject* Root = nullptr;
    Engine::UI::Image* Icon = nullptr;
    Engine::UI::Image* QualityBar = nullptr;
    Engine::UI::TextLabel* NameText = nullptr;
    Engine::UI::TextLabel* QualityText = nullptr;
    Engine::UI::TextLabel* FeatureText = nullptr;
    SeedBreeding::SeedCatalogStatView* DamageStat = nullptr;
    SeedBreeding::SeedCatalogStatView* AttackSpeedStat = nullptr;
    SeedBreeding::SeedCatalogStatView* RangeStat = nullptr;
    SeedBreeding::SeedCatalogStatView* HealthStat = nullptr;

    // Argument-null naming "qualityService" or "seedBreedingService"; then hides the card.
    void Construct(::Runtime::Inventory::ItemQualityService* qualityService,
                   Runtime::SeedBreeding::SeedBreedingService* seedBreedingService);

    void Show(const Config::Inventory::Item::PlantItemConfig* plantItem, Config::Inventory::Item::ItemQuality quality,
              Plants::Core::BasePlant* plant) override;
    void Hide() override;
    void OnDisable() override;

    bool IsShown() const { return shown_; }
    const Config::Inventory::Item::PlantItemConfig* ShownItem() const { return item_; }

private:
    void SetVisible(bool visible);
    void BindCatalogue(const Config::Inventory::Item::PlantItemConfig& plantItem,
                       Config::Inventory::Item::ItemQuality quality, const Plants::Core::BasePlant& plant);

    ::Runtime::Inventory::ItemQualityService* qualityService_ = nullptr;
    Runtime::SeedBreeding::SeedBreedingService* seedBreedingService_ = nullptr;
    bool shown_ = false;
    const Config::Inventory::Item::PlantItemConfig* item_ = nullptr;
};

} // namespace Runtime::UI::PlantInspection
