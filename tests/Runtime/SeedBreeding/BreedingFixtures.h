/*
 * Builds breeding items, cross recipes, plant species and catalogues in memory, so a test can set
 * up its assets without loading any. The pieces are made bottom-up: items first, then recipes or
 * species that refer to them, then a catalogue that takes lists of both. The id passed in is also
 * what the asset name is formed from, and for items it is the display name too. Each call makes
 * new objects, so a test has to keep one pointer and pass it around where two places must refer to
 * the same item.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Inventory/Item/SeedBreedingEnhancerItemConfig.h"
#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"

// Small breeding assets made in code: items named "Items/<id>", recipes "Recipes/<id>",
// entries "Entries/<id>", the catalogue "SeedBreeding/SeedBreedingCatalog".
namespace BreedingFixtures {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemType;
using ItemPtr = std::shared_ptr<InventoryItemConfig>;

// Whether the item stacks follows from the limit: the default 20 gives a stackable item, while a
// limit of 1 gives one that is not. The two fields therefore agree for items made here.
inline ItemPtr MakeItem(const std::string& id, ItemType type, int maxStack = 20) {
    auto item = std::make_shared<InventoryItemConfig>();
    item->SetName("Items/" + id);
    item->Id = id;
    item->DisplayName = id;
    item->ItemType = type;
    item->Stackable = maxStack > 1;
    item->MaxStack = maxStack;
    return item;
}
inline ItemPtr MakeSeed(const std::string& id) { return MakeItem(id, ItemType::Seed); }
inline ItemPtr MakeMaterial(const std::string& id) { return MakeItem(id, ItemType::MutationMaterial); }

// The item type is plain Resource, so what sets an enhancer apart is its class and the chance it
// carries, not its type. Fields are filled in by hand because MakeItem creates the base class.
inline std::shared_ptr<Config::Inventory::Item::SeedBreedingEnhancerItemConfig> MakeEnhancer(const std::string& id,
                                                                                             float epicChance) {
    auto item = std::make_shared<Config::Inventory::Item::SeedBreedingEnhancerItemConfig>();
    item->SetName("Items/" + id);
    item->Id = id;
    item->DisplayName = id;
    item->ItemType = ItemType::Resource;
    item->Stackable = true;
    item->MaxStack = 20;
    item->EpicResultChance = epicChance;
    return item;
}

// Inputs are stored as given, with no check of their types, so a test can also build recipes that
// a service will refuse. With the default amount one cross yields one seed.
inline std::shared_ptr<Config::SeedBreeding::SeedCrossRecipeConfig>
MakeRecipe(const std::string& id, const ItemPtr& base, const ItemPtr& material, const ItemPtr& result, int amount = 1) {
    auto recipe = std::make_shared<Config::SeedBreeding::SeedCrossRecipeConfig>();
    recipe->SetName("Recipes/" + id);
    recipe->Id = id;
    recipe->BaseSeed = base;
    recipe->GeneticMaterial = material;
    recipe->ResultSeed = result;
    recipe->ResultAmount = amount;
    return recipe;
}

// A seed with its plant (on the template given) and a growth recipe that matches.
struct Species {
    ItemPtr Seed;
    std::shared_ptr<Config::Inventory::Item::PlantItemConfig> Plant;
    std::shared_ptr<Runtime::Plants::Growing::PlantGrowthRecipeConfig> Growth;
    std::shared_ptr<Config::SeedBreeding::SeedCatalogEntryConfig> Entry;
};

inline Species MakeSpecies(const std::string& id, const Engine::Template* plantTemplate = nullptr) {
    Species species;
    species.Seed = MakeSeed(id + "_seed");
    species.Plant = std::make_shared<Config::Inventory::Item::PlantItemConfig>();
    species.Plant->SetName("Items/" + id);
    species.Plant->Id = id;
    species.Plant->DisplayName = id;
    species.Plant->ItemType = ItemType::Plant;
    // A raw pointer that this helper does not own: the template has to outlive the use of the
    // plant. By default it is null and the plant has no template.
    species.Plant->PlantTemplate = plantTemplate;
    species.Growth = std::make_shared<Runtime::Plants::Growing::PlantGrowthRecipeConfig>();
    species.Growth->SetName("Growing/" + id);
    // Growth recipe and catalogue entry below share this very seed and plant, so the three
    // descriptions of the species agree by pointer as well as by id.
    species.Growth->SeedItem = species.Seed;
    species.Growth->GrownPlantItem = species.Plant;
    species.Entry = std::make_shared<Config::SeedBreeding::SeedCatalogEntryConfig>();
    species.Entry->SetName("Entries/" + id);
    species.Entry->Seed = species.Seed;
    species.Entry->Plant = species.Plant;
    species.Entry->GrowthRecipe = species.Growth;
    return species;
}

// With no arguments the catalogue is empty in its three lists. It comes back as a pointer to a
// non-const object, which lets a test add recipes after a service has been built on it.
inline std::shared_ptr<Config::SeedBreeding::SeedBreedingCatalogConfig>
MakeCatalog(std::vector<std::shared_ptr<const Config::SeedBreeding::SeedCrossRecipeConfig>> recipes = {},
            std::vector<std::shared_ptr<const InventoryItemConfig>> initial = {},
            Config::SeedBreeding::SeedBreedingCatalogConfig::EntryList entries = {}) {
    auto catalog = std::make_shared<Config::SeedBreeding::SeedBreedingCatalogConfig>();
    catalog->SetName("SeedBreeding/SeedBreedingCatalog");
    catalog->Recipes = std::move(recipes);
    catalog->InitiallyDiscoveredSeeds = std::move(initial);
    catalog->CatalogEntries = std::move(entries);
    return catalog;
}

} // namespace BreedingFixtures
