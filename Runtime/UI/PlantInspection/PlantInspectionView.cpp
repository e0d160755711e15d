/*
 * Fills and shows the card for one planted plant. Show sets the icon and name, BindCatalogue adds
 * quality, feature text and stat bars, and only then does the card become visible. Attack figures
 * come from the seed catalogue at the given quality, while health is read from the plant itself.
 * The values are copied into the widgets once per Show, so a later change in health appears only
 * after another call.
 */
#include "Runtime/UI/PlantInspection/PlantInspectionView.h"

#include <algorithm>
#include <cmath>

#include "Config/Inventory/Item/ItemQualityTierConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/SeedBreeding/SeedBreedingService.h"
#include "Runtime/SeedBreeding/SeedCatalogPlantStats.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogDetailsView.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogStatView.h"

namespace Runtime::UI::PlantInspection {

using Runtime::UI::SeedBreeding::SeedCatalogDetailsView;
using Runtime::UI::SeedBreeding::SeedCatalogStatView;

namespace {

Engine::UI::Color ToColor(const glm::vec4& c) { return {c.r, c.g, c.b, c.a}; }

// An item without an icon disables the image, and the next item that has one enables it again.
void SetIcon(Engine::UI::Image* image, const Config::Inventory::Item::ItemConfig& item) {
    if (image == nullptr) return;
    image->SetSprite(item.Icon);
    image->SetEnabled(item.Icon != nullptr);
}

} // namespace

// Both services are required here, yet BindCatalogue still checks them, so a Show before Construct
// leaves the quality widgets as they were and finds no catalogue entry.
void PlantInspectionView::Construct(::Runtime::Inventory::ItemQualityService* qualityService,
                                    Runtime::SeedBreeding::SeedBreedingService* seedBreedingService) {
    qualityService_ = &Engine::RequireNotNull(qualityService, "qualityService");
    seedBreedingService_ = &Engine::RequireNotNull(seedBreedingService, "seedBreedingService");
    Hide();
}

// The canvas group takes precedence: when it is set, Root stays active and only the alpha changes.
void PlantInspectionView::SetVisible(bool visible) {
    if (CanvasGroup != nullptr) {
        CanvasGroup->SetAlpha(visible ? 1.0f : 0.0f);
        // Passive either way: aiming and tapping go through the card.
        CanvasGroup->SetInteractable(false);
        CanvasGroup->SetBlocksRaycasts(false);
    } else if (Root != nullptr) {
        Root->SetActive(visible);
    }
}

void PlantInspectionView::Hide() {
    // The state is cleared before SetVisible, which may deactivate Root and so bring on OnDisable.
    shown_ = false;
    item_ = nullptr;
    SetVisible(false);
}

void PlantInspectionView::OnDisable() {
    // Deactivating Root to hide must not reenter.
    shown_ = false;
    item_ = nullptr;
    // With a canvas group only the alpha changes, so the card is still hidden when the object is
    // enabled again.
    if (CanvasGroup != nullptr) SetVisible(false);
}

void PlantInspectionView::Show(const Config::Inventory::Item::PlantItemConfig* plantItem,
                               Config::Inventory::Item::ItemQuality quality, Plants::Core::BasePlant* plant) {
    // Both are needed: the item gives the name, icon and catalogue entry, the plant gives the
    // health.
    if (plantItem == nullptr || plant == nullptr) {
        Hide();
        return;
    }
    SetIcon(Icon, *plantItem);
    if (NameText != nullptr) NameText->SetText(plantItem->RuntimeDisplayName());
    BindCatalogue(*plantItem, quality, *plant);
    shown_ = true;
    item_ = plantItem;
    SetVisible(true);
}

// Each widget is optional and checked by itself. Values missing from the catalogue get a
// replacement, so that nothing from the previously shown plant remains in the feature text or
// attack bars.
void PlantInspectionView::BindCatalogue(const Config::Inventory::Item::PlantItemConfig& plantItem,
                                        Config::Inventory::Item::ItemQuality quality,
                                        const Plants::Core::BasePlant& plant) {
    const Config::Inventory::Item::ItemQualityTierConfig* tier =
        qualityService_ != nullptr ? &qualityService_->GetTier(quality) : nullptr;
    if (tier != nullptr) {
        if (QualityBar != nullptr) QualityBar->SetColor(ToColor(tier->Color));
        if (QualityText != nullptr) {
            QualityText->SetText(tier->DisplayName);
            QualityText->SetColor(ToColor(tier->Color));
        }
    }
    const Config::SeedBreeding::SeedCatalogEntryConfig* entry =
        seedBreedingService_ != nullptr ? seedBreedingService_->Catalog().FindCatalogEntry(&plantItem) : nullptr;
    if (FeatureText != nullptr) {
        // A plant outside the catalogue and one with a blank description both get the standard
        // text.
        const bool blank = entry == nullptr || Config::Inventory::Item::IsBlank(entry->FeatureDescription);
        FeatureText->SetText(blank ? std::string(NoFeatureText) : entry->FeatureDescription);
    }
    // The catalogue's figures at this quality, not the live plant's.
    const auto stats = Runtime::SeedBreeding::SeedCatalogPlantStats::From(entry, tier);
    using Localization::TextFormat;
    // Each bar takes a normalized value for its length and a separate text for the actual figure.
    if (entry != nullptr && stats.CanAttack()) {
        if (DamageStat != nullptr) {
            DamageStat->Bind(SeedCatalogDetailsView::NormalizeDamage(stats.Damage()),
                             SeedCatalogDetailsView::DamageText(stats.Damage()));
        }
        if (AttackSpeedStat != nullptr) {
            AttackSpeedStat->Bind(SeedCatalogDetailsView::NormalizeAttackSpeed(stats.AttackIntervalMilliseconds()),
                                  SeedCatalogDetailsView::IntervalText(stats.AttackIntervalMilliseconds()));
        }
        if (RangeStat != nullptr) {
            RangeStat->Bind(SeedCatalogDetailsView::NormalizeRange(stats.RangeCells()),
                            SeedCatalogDetailsView::RangeText(stats.RangeCells()));
        }
    } else {
        // A plant that cannot attack, or has no entry, marks all three attack bars as unavailable
        // instead of showing zeros.
        for (SeedCatalogStatView* bar : {DamageStat, AttackSpeedStat, RangeStat}) {
            if (bar != nullptr) bar->BindUnavailable();
        }
    }
    if (HealthStat != nullptr) {
        // A maximum of at least 1 prevents division by zero. 45 health of 60 fills 0.75 of the
        // bar; with a MaxHealth of 0 the text shows a maximum of 1.
        const float maximum = std::max(1.0f, plant.MaxHealth);
        HealthStat->Bind(plant.CurrentHealth / maximum,
                         TextFormat::Of("{0} / {1} HP", SeedCatalogDetailsView::FormatNumber(plant.CurrentHealth),
                                        SeedCatalogDetailsView::FormatNumber(maximum)));
    }
}

} // namespace Runtime::UI::PlantInspection
