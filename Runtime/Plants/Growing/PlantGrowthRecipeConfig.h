#pragma once
#include <memory>
#include <vector>

#include "Engine/Resources/ConfigAsset.h"
#include "Runtime/Environment/GameDuration.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Engine { class Template; }

namespace Runtime::Plants::Growing {

// What one seed species grows into in a pot: its soil, seed and grown plant, a visual per
// stage and each stage's length. Durations are in progression seconds for the given real
// length of a game day.
class PlantGrowthRecipeConfig : public Engine::ConfigAsset {
public:
    using InventoryItemConfig = Config::Inventory::Item::InventoryItemConfig;
    static constexpr float MinimumStageDuration = 0.01f;

    std::shared_ptr<const InventoryItemConfig> SoilItem;
    std::shared_ptr<const InventoryItemConfig> SeedItem;
    std::shared_ptr<const InventoryItemConfig> GrownPlantItem;
    std::vector<const Engine::Template*> StageTemplates;
    // Three stages of 8 game hours unless the asset says otherwise.
    std::vector<Environment::GameDuration> StageDurations = DefaultStageDurations();

    static std::vector<Environment::GameDuration> DefaultStageDurations();

    int StageCount() const { return static_cast<int>(StageDurations.size()); }
    // At least 0.01; 0 for an index outside the stages.
    float ResolveStageDuration(int index, float realSecondsPerGameDay) const;
    float GetTotalDuration(float realSecondsPerGameDay) const;
    // -1 during the first stage (and without stages), j - 1 during stage j, the last once grown.
    int GetVisibleStageIndex(float elapsedTime, float realSecondsPerGameDay) const;
    float GetCurrentStageElapsedTime(float elapsedTime, float realSecondsPerGameDay) const;
    float GetCurrentStageDuration(float elapsedTime, float realSecondsPerGameDay) const;
    // Null for a negative index or one past the templates.
    const Engine::Template* GetStageTemplate(int stageIndex) const;

    // Soil, seed and grown plant are required; an unknown stage template fails the asset.
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Runtime::Plants::Growing
