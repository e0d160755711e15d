/*
 * Answers growth questions for one recipe by walking its stage lengths from the start and adding
 * them up until the running sum passes the elapsed time. Every timing query goes through
 * ResolveStageDuration, so totals, stage indices and stage times agree as long as callers pass the
 * same day length. Nothing about a particular plant is kept here: elapsed time comes in as an
 * argument. Load fills the fields from JSON and reports missing items through the context.
 */
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/JsonFields.h"

namespace Runtime::Plants::Growing {

using Environment::GameDuration;
using Environment::GameDurationMode;
using Environment::GameDurationUnit;

std::vector<GameDuration> PlantGrowthRecipeConfig::DefaultStageDurations() {
    const GameDuration stage(GameDurationMode::GameTime, GameDurationUnit::Hours, 8.0f);
    return {stage, stage, stage};
}

// The floor keeps each existing stage longer than zero, so a recipe with stages has a positive
// total. With the minimum as first argument, std::max also turns a NaN length into 0.01.
float PlantGrowthRecipeConfig::ResolveStageDuration(int index, float realSecondsPerGameDay) const {
    if (index < 0 || index >= StageCount()) return 0.0f;
    return std::max(MinimumStageDuration,
                    StageDurations[static_cast<std::size_t>(index)].ToProgressionSeconds(realSecondsPerGameDay));
}

float PlantGrowthRecipeConfig::GetTotalDuration(float realSecondsPerGameDay) const {
    float total = 0.0f;
    for (int i = 0; i < StageCount(); ++i) total += ResolveStageDuration(i, realSecondsPerGameDay);
    return total;
}

// With three stages of 10 seconds, 5 gives -1, 10 gives 0, 25 gives 1 and 30 gives 2: a boundary
// already belongs to the next stage.
int PlantGrowthRecipeConfig::GetVisibleStageIndex(float elapsedTime, float realSecondsPerGameDay) const {
    if (StageCount() == 0) return -1;
    float end = 0.0f;
    for (int j = 0; j < StageCount(); ++j) {
        end += ResolveStageDuration(j, realSecondsPerGameDay);
        if (elapsedTime < end) return j - 1;
    }
    return StageCount() - 1;
}

// Three stages of 10 seconds at 25 give 5, as the third starts at 20. A negative time is clamped
// to 0, and a time past the end yields the last stage's full length.
float PlantGrowthRecipeConfig::GetCurrentStageElapsedTime(float elapsedTime, float realSecondsPerGameDay) const {
    float start = 0.0f;
    for (int j = 0; j < StageCount(); ++j) {
        const float duration = ResolveStageDuration(j, realSecondsPerGameDay);
        if (elapsedTime < start + duration) return std::clamp(elapsedTime - start, 0.0f, duration);
        start += duration;
    }
    return StageCount() == 0 ? 0.0f : ResolveStageDuration(StageCount() - 1, realSecondsPerGameDay);
}

float PlantGrowthRecipeConfig::GetCurrentStageDuration(float elapsedTime, float realSecondsPerGameDay) const {
    float start = 0.0f;
    for (int j = 0; j < StageCount(); ++j) {
        const float duration = ResolveStageDuration(j, realSecondsPerGameDay);
        if (elapsedTime < start + duration) return duration;
        start += duration;
    }
    return StageCount() == 0 ? 0.0f : ResolveStageDuration(StageCount() - 1, realSecondsPerGameDay);
}

const Engine::Template* PlantGrowthRecipeConfig::GetStageTemplate(int stageIndex) const {
    if (stageIndex < 0 || stageIndex >= static_cast<int>(StageTemplates.size())) return nullptr;
    return StageTemplates[static_cast<std::size_t>(stageIndex)];
}

void PlantGrowthRecipeConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // A pot saves the grown item's id beside its seed: a recipe without one could never be saved.
    const auto required = [&](const char* field) {
        auto item = Engine::ReadAsset<InventoryItemConfig>(data, field, context);
        if (!item) context.Fail(std::string("the recipe needs a ") + field);
        return item;
    };
    SoilItem = required("SoilItem");
    SeedItem = required("SeedItem");
    GrownPlantItem = required("GrownPlantItem");

    StageTemplates.clear();
    if (const nlohmann::json* templates = Engine::ReadArray(data, "StageTemplates", context)) {
        for (const nlohmann::json& entry : *templates) {
            if (!entry.is_string()) context.Fail("StageTemplates holds an entry that is not a template name");
            StageTemplates.push_back(context.TemplateRef(entry.get<std::string>()));
        }
    }
    // The list is cleared only when an array was read; otherwise the default stages stay.
    if (const nlohmann::json* durations = Engine::ReadArray(data, "StageDurations", context)) {
        StageDurations.clear();
        for (const nlohmann::json& entry : *durations) StageDurations.push_back(GameDuration::Read(entry, context));
    }
}

} // namespace Runtime::Plants::Growing
