/*
 * Fills a details pane from one catalogue entry and supplies the scaling and text helpers for its
 * stat bars. Awake and Bind both check the authored references and hook up the quality tabs,
 * whichever runs first. Bind then compares the selected quality with the highest discovered one
 * and shows either the stats or the locked block, while Clear returns to the no-selection state. A
 * click on a tab changes nothing here by itself: it is raised through QualitySelected, and the
 * pane changes when Bind is called again.
 */
#include "Runtime/UI/SeedBreeding/SeedCatalogDetailsView.h"

#include <algorithm>
#include <cmath>

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/SeedBreeding/SeedCatalogEntryConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Maths.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/SeedBreeding/SeedCatalogPlantStats.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingText.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogQualityTabView.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogStatView.h"

namespace Runtime::UI::SeedBreeding {

using Localization::TextFormat;

namespace {

// NaN reads as an empty bar.
using Engine::Math::Clamp01;

} // namespace

// A damage of 7.5 fills half the bar; 20 is over the maximum and is held at 1.
float SeedCatalogDetailsView::NormalizeDamage(float damage) { return Clamp01(damage / MaximumDamage); }

// 1500 ms gives 1 - 1500 / 3000 = 0.5, and 3000 ms or more gives an empty bar.
float SeedCatalogDetailsView::NormalizeAttackSpeed(float attackIntervalMilliseconds) {
    if (attackIntervalMilliseconds < 0.0f) return 1.0f;
    return Clamp01(1.0f - std::min(attackIntervalMilliseconds, MaximumAttackIntervalMilliseconds) /
                              MaximumAttackIntervalMilliseconds);
}

float SeedCatalogDetailsView::NormalizeRange(float rangeCells) { return Clamp01(rangeCells / MaximumRangeCells); }

std::string SeedCatalogDetailsView::FormatNumber(float value) {
    return TextFormat::Number(static_cast<double>(value), "0.##");
}

// Shows the value against the maximum that scales the bar, so 7.5 reads "7.5 / 15".
std::string SeedCatalogDetailsView::DamageText(float damage) {
    return TextFormat::Of("{0} / {1}", FormatNumber(damage),
                          TextFormat::Number(static_cast<double>(MaximumDamage), "0"));
}

// Whole milliseconds, with halves going to the even neighbour: 1500.5 is written as 1500 and
// 1501.5 as 1502.
std::string SeedCatalogDetailsView::IntervalText(float attackIntervalMilliseconds) {
    return TextFormat::Of("{0} мс", TextFormat::Number(static_cast<double>(attackIntervalMilliseconds), "0",
                                                       Localization::Rounding::HalfToEven));
}

std::string SeedCatalogDetailsView::RangeText(float rangeCells) {
    return TextFormat::Of("{0} клеток", FormatNumber(rangeCells));
}

void SeedCatalogDetailsView::Awake() {
    Validate();
    InitializeTabs();
}

// Throws if a reference is missing. Bind and Clear call this before changing the pane, because
// they dereference these fields without further checks.
void SeedCatalogDetailsView::Validate() const {
    if (Icon == nullptr || NameText == nullptr || FeatureText == nullptr || GrowthText == nullptr ||
        QualityTabsRoot == nullptr || UnlockedDetailsRoot == nullptr || LockedDetailsRoot == nullptr ||
        DamageStat == nullptr || AttackSpeedStat == nullptr || RangeStat == nullptr || HealthStat == nullptr) {
        throw Engine::InvalidOperationError("SeedCatalogDetailsView requires a complete authored layout.");
    }
    for (const auto* tab : QualityTabs) {
        if (tab == nullptr)
            throw Engine::InvalidOperationError("SeedCatalogDetailsView requires three authored quality tabs.");
    }
}

void SeedCatalogDetailsView::InitializeTabs() {
    // Awake and Bind both come here, and the flag keeps the tabs from being initialised twice. The
    // callback captures this, so the pane has to outlive its use by the tabs.
    if (qualityTabsInitialized_) return;
    qualityTabsInitialized_ = true;
    for (SeedCatalogQualityTabView* tab : QualityTabs) {
        tab->Initialize([this](ItemQuality quality) { QualitySelected.Raise(quality); });
    }
}

// Hides the unlocked and the locked block alike, since neither state applies without a plant. The
// tabs keep their callbacks, so a later Bind only has to show them again.
void SeedCatalogDetailsView::Clear() {
    Validate();
    NameText->SetText(NoSelectionName);
    Icon->SetSprite(nullptr);
    Icon->SetEnabled(false);
    FeatureText->SetText(NoSelectionHint);
    GrowthText->SetText("");
    QualityTabsRoot->SetActive(false);
    UnlockedDetailsRoot->SetActive(false);
    LockedDetailsRoot->SetActive(false);
    for (SeedCatalogStatView* bar : {DamageStat, AttackSpeedStat, RangeStat, HealthStat}) {
        bar->GetGameObject().SetActive(false);
    }
}

// The entry, its plant and the quality service are required, and a missing one throws before the
// pane is touched. A blank growthDurationText is allowed and leaves the growth line empty.
void SeedCatalogDetailsView::Bind(const Config::SeedBreeding::SeedCatalogEntryConfig* entry,
                                  ItemQuality selectedQuality, ItemQuality highestDiscoveredQuality,
                                  const ::Runtime::Inventory::ItemQualityService* qualityService,
                                  const Runtime::SeedBreeding::SeedCatalogPlantStats& stats, float catalogMaximumHealth,
                                  const std::string& growthDurationText) {
    if (entry == nullptr) throw Engine::ArgumentNullError("entry");
    if (entry->Plant == nullptr) throw Engine::ArgumentError("Catalog entry must reference a plant item. (entry)");
    if (qualityService == nullptr) throw Engine::ArgumentNullError("qualityService");
    Validate();
    InitializeTabs();
    QualityTabsRoot->SetActive(true);
    for (SeedCatalogQualityTabView* tab : QualityTabs) {
        // The comparison relies on ItemQuality values rising with quality: a tab is unlocked when
        // the highest discovered quality reaches it, so discovering one quality opens the lower
        // ones too.
        tab->Bind(&qualityService->GetTier(tab->Quality),
                  static_cast<int>(highestDiscoveredQuality) >= static_cast<int>(tab->Quality),
                  tab->Quality == selectedQuality);
    }
    const auto& plant = *entry->Plant;
    SetUpperText(NameText, plant.RuntimeDisplayName());
    Icon->SetSprite(plant.Icon);
    Icon->SetEnabled(plant.Icon != nullptr);

    // A quality above the highest discovered one can still be selected. The name and icon stay
    // visible, but the feature and growth texts are blanked so that nothing from an earlier Bind
    // remains.
    const bool locked = static_cast<int>(highestDiscoveredQuality) < static_cast<int>(selectedQuality);
    UnlockedDetailsRoot->SetActive(!locked);
    LockedDetailsRoot->SetActive(locked);
    for (SeedCatalogStatView* bar : {DamageStat, AttackSpeedStat, RangeStat, HealthStat}) {
        bar->GetGameObject().SetActive(!locked);
    }
    if (locked) {
        FeatureText->SetText("");
        GrowthText->SetText("");
        return;
    }
    FeatureText->SetText(entry->FeatureDescription);
    GrowthText->SetText(Config::Inventory::Item::IsBlank(growthDurationText)
                            ? std::string()
                            : TextFormat::Of("Рост: {0}", growthDurationText));
    // A plant that cannot attack has its three attack bars marked unavailable instead of showing
    // numbers. Health is bound in either case.
    if (stats.CanAttack()) {
        DamageStat->Bind(NormalizeDamage(stats.Damage()), DamageText(stats.Damage()));
        AttackSpeedStat->Bind(NormalizeAttackSpeed(stats.AttackIntervalMilliseconds()),
                              IntervalText(stats.AttackIntervalMilliseconds()));
        RangeStat->Bind(NormalizeRange(stats.RangeCells()), RangeText(stats.RangeCells()));
    } else {
        DamageStat->BindUnavailable();
        AttackSpeedStat->BindUnavailable();
        RangeStat->BindUnavailable();
    }
    // The lower limit of 1 prevents a division by zero when the catalogue maximum is 0. A health
    // of 150 against a maximum of 300 gives 0.5.
    HealthStat->Bind(stats.Health() / std::max(1.0f, catalogMaximumHealth),
                     TextFormat::Of("{0} HP", FormatNumber(stats.Health())));
}

} // namespace Runtime::UI::SeedBreeding
