/*
 * Keeps an ordered map from seed id to the best quality seen and answers discovery questions from
 * it. Entries are written only through Raise, which clamps the quality and never lowers a stored
 * one. The constructor and a restore both start the map from the catalogue's initial seeds, but
 * only the restore announces it. The catalogue is held by raw pointer and has to outlive the
 * service.
 */
#include "Runtime/SeedBreeding/SeedBreedingService.h"

#include <algorithm>

#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Engine/Core/Errors.h"

namespace Runtime::SeedBreeding {

using Config::Inventory::Item::ItemQuality;
using Config::Inventory::Item::ItemType;

ItemQuality ClampQuality(ItemQuality quality) {
    // Brings numbers cast from a save into range, relying on Common being the lowest value and
    // Epic the highest. Only the ends are checked; a number between them passes unchanged.
    const int value = std::clamp(static_cast<int>(quality), static_cast<int>(ItemQuality::Common),
                                 static_cast<int>(ItemQuality::Epic));
    return static_cast<ItemQuality>(value);
}

namespace {

bool IsSeed(const Config::Inventory::Item::InventoryItemConfig* item) {
    return item != nullptr && item->ItemType == ItemType::Seed;
}

} // namespace

SeedBreedingService::SeedBreedingService(const SeedBreedingCatalogConfig* catalog)
    : catalog_(&Engine::RequireNotNull(catalog, "catalog")) {
    // Runs before the catalogue is first read, so a throw here stops construction before any seed
    // is entered.
    catalog_->ValidateOrThrow();
    AddInitialSeeds();
}

void SeedBreedingService::AddInitialSeeds() {
    for (const auto& seed : catalog_->InitiallyDiscoveredSeeds) {
        // Null entries and items that are not seeds are skipped without an error.
        if (IsSeed(seed.get())) Raise(seed->RuntimeId(), ItemQuality::Common);
    }
}

bool SeedBreedingService::Raise(const std::string& seedId, ItemQuality quality) {
    quality = ClampQuality(quality);
    const auto found = highestDiscoveredQualityBySeedId_.find(seedId);
    if (found == highestDiscoveredQualityBySeedId_.end()) {
        highestDiscoveredQualityBySeedId_.emplace(seedId, quality);
        return true;
    }
    // An equal quality counts as no change, which keeps DiscoverSeed silent on repeats: with Epic
    // stored, Common and Epic both return false; with Common stored, Epic returns true.
    if (static_cast<int>(found->second) >= static_cast<int>(quality)) return false;
    found->second = quality;
    return true;
}

const Config::SeedBreeding::SeedCrossRecipeConfig*
SeedBreedingService::FindRecipe(const InventoryItemConfig* baseSeed, const InventoryItemConfig* geneticMaterial) const {
    return catalog_->FindRecipe(baseSeed, geneticMaterial);
}

bool SeedBreedingService::IsRecipeDiscovered(const SeedCrossRecipeConfig* recipe) const {
    return recipe != nullptr && IsSeedDiscovered(recipe->ResultSeed.get());
}

bool SeedBreedingService::IsSeedDiscovered(const InventoryItemConfig* seed) const {
    return seed != nullptr && highestDiscoveredQualityBySeedId_.count(seed->RuntimeId()) != 0;
}

bool SeedBreedingService::TryGetHighestDiscoveredQuality(const InventoryItemConfig* seed,
                                                         ItemQuality& highestQuality) const {
    highestQuality = ItemQuality::Common;
    if (seed == nullptr) return false;
    const auto found = highestDiscoveredQualityBySeedId_.find(seed->RuntimeId());
    if (found == highestDiscoveredQualityBySeedId_.end()) return false;
    highestQuality = found->second;
    return true;
}

bool SeedBreedingService::IsQualityDiscovered(const InventoryItemConfig* seed, ItemQuality quality) const {
    // Needs no initial value, because the call below sets it on every path before it is read.
    ItemQuality highest;
    return TryGetHighestDiscoveredQuality(seed, highest) &&
           static_cast<int>(highest) >= static_cast<int>(ClampQuality(quality));
}

bool SeedBreedingService::DiscoverSeed(const InventoryItemConfig* seed, ItemQuality quality) {
    if (!IsSeed(seed)) return false;
    if (!Raise(seed->RuntimeId(), quality)) return false;
    // Raised after the map is updated, so handlers that query the service see the new quality.
    CatalogChanged.Raise();
    return true;
}

std::vector<std::string> SeedBreedingService::CaptureDiscoveredSeeds() const {
    std::vector<std::string> ids;
    ids.reserve(highestDiscoveredQualityBySeedId_.size());
    // The map is ordered by byte order, the ordinal order.
    for (const auto& [id, quality] : highestDiscoveredQualityBySeedId_) ids.push_back(id);
    return ids;
}

std::vector<SeedQualityDiscovery> SeedBreedingService::CaptureDiscoveredSeedQualities() const {
    std::vector<SeedQualityDiscovery> records;
    records.reserve(highestDiscoveredQualityBySeedId_.size());
    for (const auto& [id, quality] : highestDiscoveredQualityBySeedId_) records.push_back({id, quality});
    return records;
}

void SeedBreedingService::RestoreDiscoveredSeeds(const std::vector<std::string>* seedIds,
                                                 const std::vector<SeedQualityDiscovery>* qualityDiscoveries) {
    // Discoveries made before the load are dropped, not merged with the saved ones.
    highestDiscoveredQualityBySeedId_.clear();
    AddInitialSeeds();
    if (seedIds != nullptr) {
        for (const std::string& id : *seedIds) {
            // Stores the id of the item that was found rather than the saved text, so the entry
            // has the key that later lookups by item use.
            if (const auto* item = catalog_->FindKnownItem(id)) Raise(item->RuntimeId(), ItemQuality::Common);
        }
    }
    if (qualityDiscoveries != nullptr) {
        // An id in both lists ends at its recorded quality, since Raise only goes up from the
        // Common entered above.
        for (const SeedQualityDiscovery& record : *qualityDiscoveries) {
            if (const auto* item = catalog_->FindKnownItem(record.SeedId))
                Raise(item->RuntimeId(), record.HighestQuality);
        }
    }
    CatalogChanged.Raise();
}

} // namespace Runtime::SeedBreeding
