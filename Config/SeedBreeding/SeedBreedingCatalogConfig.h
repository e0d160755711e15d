#pragma once
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/SeedBreeding/SeedCatalogEntryConfig.h"
#include "Config/SeedBreeding/SeedCrossRecipeConfig.h"
#include "Engine/Resources/ConfigAsset.h"
#include "Runtime/Environment/GameDuration.h"

namespace Config::SeedBreeding {

// Everything the breeding workbench and its window know: the cross recipes, the seeds of
// the catalogue page, the seeds known from the start, the slot prices and how long a cross
// without a recipe runs.
class SeedBreedingCatalogConfig : public Engine::ConfigAsset {
public:
    using InventoryItemConfig = Config::Inventory::Item::InventoryItemConfig;
    using PlantItemConfig = Config::Inventory::Item::PlantItemConfig;
    using EntryList = std::vector<std::shared_ptr<const SeedCatalogEntryConfig>>;

    // The price of a slot the catalogue does not price: never affordable.
    static constexpr int UnpricedSlot = INT_MAX;

    // Coins per workbench slot by index; slot 0 is open from the start.
    std::vector<int> ProcessUnlockPrices{0, 500, 1200, 2500, 5000};
    // Known at Common from the start; an element may be empty.
    std::vector<std::shared_ptr<const InventoryItemConfig>> InitiallyDiscoveredSeeds;
    // In display order; an element may be empty. No array at all is kept apart for validation.
    std::optional<EntryList> CatalogEntries{std::in_place};
    // In lookup order; an element may be empty.
    std::vector<std::shared_ptr<const SeedCrossRecipeConfig>> Recipes;
    Runtime::Environment::GameDuration NoResultDuration{Runtime::Environment::GameDurationMode::GameTime,
                                                        Runtime::Environment::GameDurationUnit::Hours, 4.0f};

    // UnpricedSlot outside the price list, else the price raised to at least 0.
    int GetUnlockPrice(int index) const;
    // The first recipe of exactly this base seed and this material, in this order.
    const SeedCrossRecipeConfig* FindRecipe(const InventoryItemConfig* baseSeed,
                                            const InventoryItemConfig* geneticMaterial) const;
    // By current or previous id; none for a blank id.
    const SeedCrossRecipeConfig* FindRecipe(const std::string& recipeId) const;
    // Any item the catalogue names (initial seeds, entry seeds, recipe inputs and
    // results) by runtime id; none for a blank id.
    const InventoryItemConfig* FindKnownItem(const std::string& itemId) const;
    // The seeds of the catalogue page: the entries' seeds, or without entries the initial
    // seeds then the recipe results; only seeds, each once.
    std::vector<const InventoryItemConfig*> GetCatalogSeeds() const;
    const SeedCatalogEntryConfig* FindCatalogEntry(const InventoryItemConfig* seed) const;
    const SeedCatalogEntryConfig* FindCatalogEntry(const PlantItemConfig* plant) const;

    // Stops at the first fault with an invalid-operation error whose message begins with
    // this catalogue's name: entries, then recipes, then chains of recipes that lead back.
    void ValidateOrThrow() const;

    // A missing entry array is left for validation to report.
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

private:
    void ValidateEntries(const std::string& c) const;
    void ValidateRecipes(const std::string& c) const;
    void ValidateAcyclic(const std::string& c) const;
};

// The key of an ordered pair: the base seed's runtime id, "|", the material's; empty when
// either is missing.
std::string SeedBreedingPairKey(const Config::Inventory::Item::InventoryItemConfig* baseSeed,
                                const Config::Inventory::Item::InventoryItemConfig* geneticMaterial);

} // namespace Config::SeedBreeding
