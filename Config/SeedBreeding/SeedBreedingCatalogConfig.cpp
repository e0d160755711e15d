/*
 * Loads the breeding catalogue, checks it as a whole and answers lookups on it. Load fills the
 * lists from the asset names in the JSON and validates them last, because the checks compare
 * entries and recipes with one another. The lookups are linear scans that skip empty elements and
 * return raw pointers; ownership stays with the shared pointers held in the lists.
 */
#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"

#include <algorithm>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "Engine/Core/Errors.h"
#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/JsonFields.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"

namespace Config::SeedBreeding {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::IsBlank;
using Config::Inventory::Item::ItemType;

namespace {

bool IsOfType(const InventoryItemConfig* item, ItemType type) { return item != nullptr && item->ItemType == type; }

// Marked noreturn so that code after a failed check may count on the condition, such as
// dereferencing an entry after its null test.
[[noreturn]] void Fail(const std::string& message) { throw Engine::InvalidOperationError(message); }

} // namespace

std::string SeedBreedingPairKey(const InventoryItemConfig* baseSeed, const InventoryItemConfig* geneticMaterial) {
    // The empty key cannot equal a real one, which contains at least the bar.
    if (baseSeed == nullptr || geneticMaterial == nullptr) return {};
    return baseSeed->RuntimeId() + "|" + geneticMaterial->RuntimeId();
}

int SeedBreedingCatalogConfig::GetUnlockPrice(int index) const {
    // With the default prices, index 2 costs 1200 and index 5 is unpriced. Negative indices are
    // turned away before the cast to an unsigned type.
    if (index < 0 || index >= static_cast<int>(ProcessUnlockPrices.size())) return UnpricedSlot;
    return std::max(0, ProcessUnlockPrices[static_cast<std::size_t>(index)]);
}

const SeedCrossRecipeConfig* SeedBreedingCatalogConfig::FindRecipe(const InventoryItemConfig* baseSeed,
                                                                   const InventoryItemConfig* geneticMaterial) const {
    for (const auto& recipe : Recipes) {
        if (recipe && recipe->Matches(baseSeed, geneticMaterial)) return recipe.get();
    }
    return nullptr;
}

const SeedCrossRecipeConfig* SeedBreedingCatalogConfig::FindRecipe(const std::string& recipeId) const {
    if (IsBlank(recipeId)) return nullptr;
    for (const auto& recipe : Recipes) {
        if (recipe && recipe->MatchesSaveId(recipeId)) return recipe.get();
    }
    return nullptr;
}

const InventoryItemConfig* SeedBreedingCatalogConfig::FindKnownItem(const std::string& itemId) const {
    if (IsBlank(itemId)) return nullptr;
    // Compares runtime ids, so an item with a blank id is found by its asset name. If two assets
    // share an id, the search order decides: initial seeds, then entry seeds, then recipe items.
    const auto named = [&](const std::shared_ptr<const InventoryItemConfig>& item) {
        return item && item->RuntimeId() == itemId;
    };
    for (const auto& seed : InitiallyDiscoveredSeeds) {
        if (named(seed)) return seed.get();
    }
    if (CatalogEntries) {
        for (const auto& entry : *CatalogEntries) {
            if (entry && named(entry->Seed)) return entry->Seed.get();
        }
    }
    for (const auto& recipe : Recipes) {
        if (!recipe) continue;
        // The list holds addresses of the shared pointers, so the loop copies none of them.
        for (const auto* item : {&recipe->BaseSeed, &recipe->GeneticMaterial, &recipe->ResultSeed}) {
            if (named(*item)) return item->get();
        }
    }
    return nullptr;
}

std::vector<const InventoryItemConfig*> SeedBreedingCatalogConfig::GetCatalogSeeds() const {
    std::vector<const InventoryItemConfig*> seeds;
    const auto add = [&](const InventoryItemConfig* item) {
        // Null and non-seed items are dropped here, so callers may pass whatever they hold. A
        // repeated seed keeps its first position.
        if (!IsOfType(item, ItemType::Seed)) return;
        if (std::find(seeds.begin(), seeds.end(), item) == seeds.end()) seeds.push_back(item);
    };
    // An empty entry list counts as none. Then initial seeds A, B and recipe results B, C give A,
    // B, C; with entries present, neither of those lists is looked at.
    const bool hasEntries = CatalogEntries && !CatalogEntries->empty();
    if (hasEntries) {
        for (const auto& entry : *CatalogEntries) {
            if (entry) add(entry->Seed.get());
        }
        return seeds;
    }
    for (const auto& seed : InitiallyDiscoveredSeeds) add(seed.get());
    for (const auto& recipe : Recipes) {
        if (recipe) add(recipe->ResultSeed.get());
    }
    return seeds;
}

const SeedCatalogEntryConfig* SeedBreedingCatalogConfig::FindCatalogEntry(const InventoryItemConfig* seed) const {
    if (seed == nullptr || !CatalogEntries) return nullptr;
    for (const auto& entry : *CatalogEntries) {
        // Compared by address, so another asset with the same runtime id does not match.
        if (entry && entry->Seed.get() == seed) return entry.get();
    }
    return nullptr;
}

const SeedCatalogEntryConfig* SeedBreedingCatalogConfig::FindCatalogEntry(const PlantItemConfig* plant) const {
    if (plant == nullptr || !CatalogEntries) return nullptr;
    for (const auto& entry : *CatalogEntries) {
        if (entry && entry->Plant.get() == plant) return entry.get();
    }
    return nullptr;
}

void SeedBreedingCatalogConfig::ValidateOrThrow() const {
    const std::string c = AssetName();
    ValidateEntries(c);
    ValidateRecipes(c);
    // Must follow ValidateRecipes: the graph is built by dereferencing every recipe without a null
    // test.
    ValidateAcyclic(c);
}

void SeedBreedingCatalogConfig::ValidateEntries(const std::string& c) const {
    // Only a missing array is a fault; an empty one passes.
    if (!CatalogEntries) Fail(c + ": catalog entries array is missing.");
    const EntryList& entries = *CatalogEntries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (!entry) Fail(c + ": catalog entry " + std::to_string(i) + " is missing.");
        const std::string e = entry->AssetName();
        if (!IsOfType(entry->Seed.get(), ItemType::Seed)) Fail(e + ": catalog seed is missing or is not a seed.");
        if (!entry->Plant || !entry->GrowthRecipe) Fail(e + ": plant and growth recipe are required.");
        // The growth recipe must point at the very same seed and plant assets as the entry; equal
        // ids are not enough.
        if (entry->GrowthRecipe->SeedItem.get() != entry->Seed.get() ||
            entry->GrowthRecipe->GrownPlantItem.get() != entry->Plant.get()) {
            Fail(e + ": growth recipe does not match the catalog seed and plant.");
        }
        // Earlier entries have already passed the checks above, so they can be dereferenced. Only
        // seeds must be unique: if two entries share a plant, the lookup by plant returns the
        // first.
        for (std::size_t earlier = 0; earlier < i; ++earlier) {
            if (entries[earlier]->Seed.get() == entry->Seed.get()) {
                Fail(c + ": duplicate catalog seed '" + entry->Seed->RuntimeId() + "'.");
            }
        }
    }
}

void SeedBreedingCatalogConfig::ValidateRecipes(const std::string& c) const {
    // Current and previous ids share this one set, so a saved id cannot belong to two recipes. If
    // one recipe has the id "a" and another lists "a" as a previous id, the later one fails; so
    // does a recipe that lists its own current id.
    std::set<std::string> usedIds;
    std::set<std::string> usedPairs;
    for (std::size_t i = 0; i < Recipes.size(); ++i) {
        const auto& recipe = Recipes[i];
        if (!recipe) Fail(c + ": recipe " + std::to_string(i) + " is missing.");
        const std::string r = recipe->AssetName();
        if (!IsOfType(recipe->BaseSeed.get(), ItemType::Seed)) Fail(r + ": base input must be a seed.");
        if (!IsOfType(recipe->GeneticMaterial.get(), ItemType::MutationMaterial)) {
            Fail(r + ": genetic material must be a mutation culture.");
        }
        if (!IsOfType(recipe->ResultSeed.get(), ItemType::Seed)) Fail(r + ": normal result must be a seed.");
        const std::string id = recipe->RuntimeId();
        if (!usedIds.insert(id).second) Fail(c + ": duplicate recipe id '" + id + "'.");
        if (recipe->PreviousSaveIds) {
            for (const std::string& previous : *recipe->PreviousSaveIds) {
                if (IsBlank(previous) || !usedIds.insert(previous).second) {
                    Fail(c + ": duplicate or empty previous recipe id '" + previous + "'.");
                }
            }
        }
        // Both inputs were proved present above, so the key is not empty. It is built from ids, so
        // two distinct seed assets with equal ids clash when crossed with the same material.
        const std::string key = SeedBreedingPairKey(recipe->BaseSeed.get(), recipe->GeneticMaterial.get());
        if (!usedPairs.insert(key).second) Fail(c + ": duplicate input pair '" + key + "'.");
    }
}

void SeedBreedingCatalogConfig::ValidateAcyclic(const std::string& c) const {
    // Base seeds in the order they first appear as a base, each with its results in recipe order.
    std::vector<std::pair<const InventoryItemConfig*, std::vector<const InventoryItemConfig*>>> graph;
    const auto resultsOf = [&](const InventoryItemConfig* seed) -> std::vector<const InventoryItemConfig*>* {
        for (auto& [base, results] : graph) {
            if (base == seed) return &results;
        }
        return nullptr;
    };
    for (const auto& recipe : Recipes) {
        auto* results = resultsOf(recipe->BaseSeed.get());
        if (results == nullptr) {
            graph.emplace_back(recipe->BaseSeed.get(), std::vector<const InventoryItemConfig*>{});
            // Taken after emplace_back, which may move the graph's storage and invalidate older
            // pointers into it.
            results = &graph.back().second;
        }
        results->push_back(recipe->ResultSeed.get());
    }
    // visited keeps each seed ever entered, path only those on the stack now. With A to B and B to
    // A, the walk enters A, then B, and finds A on the path: a cycle. With A to B, A to C and B to
    // C, C is entered and left through B, so A later finds it visited but off the path and skips
    // it.
    std::set<const InventoryItemConfig*> visited;
    std::set<const InventoryItemConfig*> path;
    // Explicit stack: a long chain of recipes must not run the call stack out.
    struct Frame {
        const InventoryItemConfig* seed;
        std::size_t next;
    };
    for (const auto& [start, startResults] : graph) {
        if (visited.count(start) != 0) continue;
        std::vector<Frame> stack{{start, 0}};
        visited.insert(start);
        path.insert(start);
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const auto* results = resultsOf(frame.seed);
            // A seed that is never a base has no results and is left at once. Leaving takes it off
            // the path but keeps it visited.
            if (results == nullptr || frame.next >= results->size()) {
                path.erase(frame.seed);
                stack.pop_back();
                continue;
            }
            // The position advances before the push below, which may move the frames and
            // invalidate this reference. The frame later resumes at its next result.
            const InventoryItemConfig* result = (*results)[frame.next++];
            // Tested before visited, because seeds on the path are visited too and the other order
            // would skip every cycle. A recipe whose result is its own base is caught here as
            // well.
            if (path.count(result) != 0) {
                Fail(c + ": breeding recipes contain a cycle at '" + start->RuntimeId() + "'.");
            }
            if (!visited.insert(result).second) continue;
            path.insert(result);
            stack.push_back({result, 0});
        }
    }
}

void SeedBreedingCatalogConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    if (const nlohmann::json* prices = Engine::ReadArray(data, "ProcessUnlockPrices", context)) {
        // A given list replaces the defaults as a whole: two prices leave index 2 and above
        // unpriced.
        ProcessUnlockPrices.clear();
        for (const nlohmann::json& price : *prices) {
            if (!price.is_number_integer()) context.Fail("every entry of ProcessUnlockPrices must be a whole number");
            ProcessUnlockPrices.push_back(price.get<int>());
        }
    }
    // Each list names assets by resource name; null is an element left empty.
    const auto names = [&](std::string_view field) {
        std::vector<std::string> result;
        if (const nlohmann::json* list = Engine::ReadArray(data, field, context)) {
            for (const nlohmann::json& entry : *list) {
                // A null entry keeps its place, so the index in a validation message matches the
                // asset.
                if (entry.is_null()) {
                    result.emplace_back();
                } else if (entry.is_string()) {
                    result.push_back(entry.get<std::string>());
                } else {
                    context.Fail("every entry of " + std::string(field) + " must be an asset name or null");
                }
            }
        }
        return result;
    };
    InitiallyDiscoveredSeeds.clear();
    for (const std::string& name : names("InitiallyDiscoveredSeeds")) {
        InitiallyDiscoveredSeeds.push_back(context.Asset<InventoryItemConfig>(name));
    }
    const auto entries = data.find("CatalogEntries");
    // Only an explicit null clears the optional, which ValidateEntries then reports; an absent
    // field is not reported there.
    if (entries != data.end() && entries->is_null()) {
        CatalogEntries.reset();
    } else {
        CatalogEntries.emplace();
        for (const std::string& name : names("CatalogEntries")) {
            CatalogEntries->push_back(context.Asset<SeedCatalogEntryConfig>(name));
        }
    }
    Recipes.clear();
    for (const std::string& name : names("Recipes")) Recipes.push_back(context.Asset<SeedCrossRecipeConfig>(name));
    if (const nlohmann::json* duration = Engine::ReadObject(data, "NoResultDuration", context)) {
        NoResultDuration = Runtime::Environment::GameDuration::Read(*duration, context);
    }
    try {
        ValidateOrThrow();
    } catch (const Engine::InvalidOperationError& error) {
        // An entry's or recipe's fault begins with that asset's name; the catalogue is named first.
        const std::string message = error.what();
        const std::string c = AssetName();
        // Searching from position 0 tests for a prefix only. In a catalogue named "Main", "Main:
        // recipe 2 is missing." passes unchanged, while "Cross: base input must be a seed."
        // becomes "Main: Cross: base input must be a seed."
        if (message.rfind(c + ":", 0) == 0) throw Engine::ConfigAssetError(message);
        throw Engine::ConfigAssetError(c + ": " + message);
    }
}

} // namespace Config::SeedBreeding
