/*
 * Reads one breeding cross from JSON and answers lookups on it, either by the two item assets
 * being crossed or by the id kept in a save. Load reads over the defaults and finishes with
 * OnValidate, so a loaded recipe has a usable amount and id list. Saves go by the runtime id first
 * and by the older ids after it.
 */
#include "Config/SeedBreeding/SeedCrossRecipeConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/JsonFields.h"

namespace Config::SeedBreeding {

using Config::Inventory::Item::IsBlank;

std::string SeedCrossRecipeConfig::RuntimeId() const { return IsBlank(Id) ? AssetName() : Id; }

bool SeedCrossRecipeConfig::Matches(const InventoryItemConfig* baseSeed,
                                    const InventoryItemConfig* geneticMaterial) const {
    // Assets are compared by address, so an equal copy does not match, nor does the pair in
    // swapped order. The null checks keep a recipe with an unset reference from matching a null
    // argument.
    return baseSeed != nullptr && geneticMaterial != nullptr && BaseSeed.get() == baseSeed &&
           GeneticMaterial.get() == geneticMaterial;
}

bool SeedCrossRecipeConfig::MatchesSaveId(const std::string& recipeId) const {
    if (IsBlank(recipeId)) return false;
    if (RuntimeId() == recipeId) return true;
    // The list can still be absent on a recipe built in code before OnValidate has run.
    if (!PreviousSaveIds) return false;
    return std::find(PreviousSaveIds->begin(), PreviousSaveIds->end(), recipeId) != PreviousSaveIds->end();
}

void SeedCrossRecipeConfig::OnValidate() {
    ResultAmount = std::max(1, ResultAmount);
    if (!PreviousSaveIds) PreviousSaveIds.emplace();
}

void SeedCrossRecipeConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    Id = Engine::ReadString(data, "Id", Id, context);
    const auto previous = data.find("PreviousSaveIds");
    // An explicit null is kept apart here only until OnValidate below replaces it.
    if (previous != data.end() && previous->is_null()) {
        PreviousSaveIds.reset();
    } else {
        PreviousSaveIds = Engine::ReadStringList(data, "PreviousSaveIds", {}, context);
    }
    BaseSeed = Engine::ReadAsset<InventoryItemConfig>(data, "BaseSeed", context);
    GeneticMaterial = Engine::ReadAsset<InventoryItemConfig>(data, "GeneticMaterial", context);
    ResultSeed = Engine::ReadAsset<InventoryItemConfig>(data, "ResultSeed", context);
    ResultAmount = Engine::ReadInt(data, "ResultAmount", ResultAmount, context);
    if (const nlohmann::json* duration = Engine::ReadObject(data, "Duration", context)) {
        Duration = Runtime::Environment::GameDuration::Read(*duration, context);
    }
    // The clamps run at load too: a result of 0 would be a save the validator refuses.
    OnValidate();
}

} // namespace Config::SeedBreeding
