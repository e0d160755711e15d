// The breeding window's seed catalogue page.
#include <algorithm>

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"
#include "Runtime/SeedBreeding/SeedBreedingService.h"
#include "Runtime/SeedBreeding/SeedCatalogPlantStats.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingText.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogDetailsView.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogItemView.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogStatView.h"

namespace Runtime::UI::SeedBreeding {

// Redraws the page in a fixed order: settle the selection, count the discovered seeds, paint the
// cells, then fill the details. The selection has to come first, because the cells are compared
// with it and the details are read from it.
void SeedBreedingWindow::RefreshCatalog() {
    if (breedingService_ == nullptr) return;
    const auto& catalog = breedingService_->Catalog();
    const auto seeds = catalog.GetCatalogSeeds();
    // A selection survives a refresh while its seed counts as discovered. Otherwise the first
    // discovered seed in catalogue order takes over, at its highest discovered quality; if there
    // is none, the selection stays null and the details show the no-selection hint.
    if (selectedCatalogSeed_ == nullptr || !breedingService_->IsSeedDiscovered(selectedCatalogSeed_)) {
        selectedCatalogSeed_ = nullptr;
        for (const auto* seed : seeds) {
            ItemQuality highest;
            if (breedingService_->TryGetHighestDiscoveredQuality(seed, highest)) {
                selectedCatalogSeed_ = seed;
                selectedCatalogQuality_ = highest;
                break;
            }
        }
    }
    int discovered = 0;
    for (const auto* seed : seeds) {
        if (breedingService_->IsSeedDiscovered(seed)) ++discovered;
    }
    // Cell i shows seed i. With 12 cells and 10 seeds, cells 10 and 11 are bound to no entry,
    // which leaves them visible but locked.
    for (std::size_t i = 0; i < CatalogViews.size(); ++i) {
        SeedCatalogItemView* view = CatalogViews[i];
        if (view == nullptr) continue;
        if (i < seeds.size()) {
            view->Bind(catalog.FindCatalogEntry(seeds[i]), breedingService_->IsSeedDiscovered(seeds[i]),
                       seeds[i] == selectedCatalogSeed_);
        } else {
            view->Bind(nullptr, false, false);
        }
    }
    // Seeds beyond the cells cannot be reached: the page should grow with the catalogue.
    if (seeds.size() > CatalogViews.size() && !catalogOverflowReported_) {
        // The flag limits the error to one log entry per window instead of one per refresh.
        catalogOverflowReported_ = true;
        Engine::Log::Error("SeedBreedingWindow: the catalogue lists " + std::to_string(seeds.size()) +
                           " seeds but the page has only " + std::to_string(CatalogViews.size()) +
                           " cells; the rest cannot be selected.");
    }
    const int shownCount = static_cast<int>(std::max(CatalogViews.size(), seeds.size()));
    CatalogProgressText->SetText(Localization::TextFormat::Of("{0} / {1} изучено", discovered, shownCount));
    RefreshCatalogDetails();
}

// Answers a click on a catalogue cell. An undiscovered seed is ignored; otherwise the whole page
// is refreshed so that the highlight moves between cells.
void SeedBreedingWindow::SelectCatalogSeed(const InventoryItemConfig* seed) {
    if (breedingService_ == nullptr || !breedingService_->IsSeedDiscovered(seed)) return;
    // Choosing another seed jumps to that seed's highest discovered quality. Clicking the selected
    // seed again keeps the quality tab the player had picked.
    if (seed != selectedCatalogSeed_) {
        ItemQuality highest;
        breedingService_->TryGetHighestDiscoveredQuality(seed, highest);
        selectedCatalogQuality_ = highest;
    }
    selectedCatalogSeed_ = seed;
    if (FeedbackText != nullptr) FeedbackText->SetText("");
    RefreshCatalog();
}

// Accepts a quality that is not discovered yet, for which the details pane shows its locked state.
// The cells do not depend on the quality, so only the details are redrawn.
void SeedBreedingWindow::SelectCatalogQuality(ItemQuality quality) {
    selectedCatalogQuality_ = quality;
    RefreshCatalogDetails();
}

void SeedBreedingWindow::RefreshCatalogDetails() {
    if (CatalogDetailsView == nullptr) {
        RefreshSimpleCatalogDetails();
        return;
    }
    if (selectedCatalogSeed_ == nullptr || breedingService_ == nullptr) {
        CatalogDetailsView->Clear();
        return;
    }
    const auto& catalog = breedingService_->Catalog();
    const auto* entry = catalog.FindCatalogEntry(selectedCatalogSeed_);
    ItemQuality highest;
    // Dropping the selection lets the next RefreshCatalog pick a discovered seed instead of trying
    // again with one that has nothing to show.
    if (entry == nullptr || !breedingService_->TryGetHighestDiscoveredQuality(selectedCatalogSeed_, highest)) {
        selectedCatalogSeed_ = nullptr;
        CatalogDetailsView->Clear();
        return;
    }
    const auto* tier = qualityService_ != nullptr ? &qualityService_->GetTier(selectedCatalogQuality_) : nullptr;
    // The maximum behind the health bar is worked out from the Epic tier whatever quality is
    // selected, so switching tabs changes the bar's fill but not its scale.
    const auto* epic = qualityService_ != nullptr ? &qualityService_->GetTier(ItemQuality::Epic) : nullptr;
    const auto stats = Runtime::SeedBreeding::SeedCatalogPlantStats::From(entry, tier);
    const float maximumHealth = Runtime::SeedBreeding::SeedCatalogPlantStats::GetCatalogMaximumHealth(&catalog, epic);
    // Without a growth recipe the text is empty, and the pane then leaves its growth line blank.
    const std::string growth = entry->GrowthRecipe != nullptr
                                   ? FormatGameDuration(entry->GrowthRecipe->GetTotalDuration(DayLength()))
                                   : std::string();
    CatalogDetailsView->Bind(entry, selectedCatalogQuality_, highest, qualityService_, stats, maximumHealth, growth);
}

void SeedBreedingWindow::RefreshSimpleCatalogDetails() {
    // Resets the loose labels and hides the bars; the loop at the end turns on those that get a
    // rating. With withSeed true it dereferences selectedCatalogSeed_, so a seed must be selected
    // at that moment.
    const auto show = [&](bool withSeed) {
        if (CatalogDetailsIcon != nullptr) CatalogDetailsIcon->GetGameObject().SetActive(withSeed);
        if (withSeed) {
            SetUpperText(CatalogDetailsNameText, selectedCatalogSeed_->RuntimeDisplayName());
        } else {
            SetUpperText(CatalogDetailsNameText, SeedCatalogDetailsView::NoSelectionName);
        }
        CatalogDetailsDescriptionText->SetText(withSeed ? std::string() : SeedCatalogDetailsView::NoSelectionHint);
        CatalogDetailsDurationText->SetText("");
        for (SeedCatalogStatView* bar : CatalogStatViews) {
            if (bar != nullptr) bar->GetGameObject().SetActive(false);
        }
    };
    show(selectedCatalogSeed_ != nullptr);
    if (selectedCatalogSeed_ == nullptr || breedingService_ == nullptr) return;
    const auto* entry = breedingService_->Catalog().FindCatalogEntry(selectedCatalogSeed_);
    if (entry == nullptr || entry->Plant == nullptr) {
        // A seed without an entry or plant falls back to the no-selection texts, undoing the show
        // call above.
        selectedCatalogSeed_ = nullptr;
        show(false);
        return;
    }
    const auto& plant = *entry->Plant;
    if (CatalogDetailsIcon != nullptr) {
        CatalogDetailsIcon->SetSprite(plant.Icon);
        CatalogDetailsIcon->SetEnabled(plant.Icon != nullptr);
    }
    SetUpperText(CatalogDetailsNameText, plant.RuntimeDisplayName());
    CatalogDetailsDescriptionText->SetText(
        Localization::TextFormat::Of("ТИП: {0}\nАТАКА: {1}\nОСОБЕННОСТЬ: {2}\nСЕМЕНА: {3}", entry->TypeLabel,
                                     entry->AttackDescription, entry->FeatureDescription, entry->SeedAcquisitionHint));
    // A missing recipe counts as a duration of 0 here and is still printed, unlike in the full
    // pane.
    const float growth = entry->GrowthRecipe != nullptr ? entry->GrowthRecipe->GetTotalDuration(DayLength()) : 0.0f;
    CatalogDetailsDurationText->SetText(Localization::TextFormat::Of("Рост: {0}", FormatGameDuration(growth)));
    // The order of this array decides which bar shows which rating. The bound of 4 in the loop
    // matches its length, so a fifth bar would stay hidden.
    const int ratings[] = {entry->DamageRating, entry->AttackSpeedRating, entry->RangeRating, entry->GrowthRating};
    for (std::size_t i = 0; i < CatalogStatViews.size() && i < 4; ++i) {
        if (CatalogStatViews[i] == nullptr) continue;
        CatalogStatViews[i]->GetGameObject().SetActive(true);
        CatalogStatViews[i]->Bind(ratings[i]);
    }
}

} // namespace Runtime::UI::SeedBreeding
