/*
 * Turns a catalogue entry into display figures by scaling its plant template's base values with
 * two sets of multipliers, the plant item's own and an optional quality tier's. Multipliers are
 * floored before use, and the constructor then clamps the finished products, so both ends of the
 * calculation are bounded. The catalogue maximum runs the same calculation over the entries, which
 * keeps it comparable with single results computed for the same tier.
 */
#include "Runtime/SeedBreeding/SeedCatalogPlantStats.h"

#include <algorithm>
#include <cmath>

#include "Config/Inventory/Item/ItemQualityTierConfig.h"
#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Engine/Scene/Template.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Power/IPlantAttackPower.h"

namespace Runtime::SeedBreeding {

namespace {

constexpr float MinimumMultiplier = 0.01f;

// Negative and NaN figures read as 0, so a broken asset never shows a negative bar.
float NotNegative(float value) { return value > 0.0f ? value : 0.0f; }

// The floor comes first on purpose: std::max returns its first argument when the comparison is
// false, so a NaN multiplier also becomes 0.01.
float Multiplier(float value) { return std::max(MinimumMultiplier, value); }

// The defaults of 1 are neutral, so a missing tier leaves the plant's figures unchanged.
struct Multipliers {
    float Health = 1.0f, Damage = 1.0f, AttackSpeed = 1.0f, Range = 1.0f;
};

} // namespace

// Clamping here covers direct construction as well as From; a range of 9 cells, for example, is
// stored as 7.
SeedCatalogPlantStats::SeedCatalogPlantStats(bool canAttack, float damage, float attackIntervalMilliseconds,
                                             float rangeCells, float health)
    : canAttack_(canAttack),
      damage_(NotNegative(damage)),
      attackIntervalMilliseconds_(NotNegative(attackIntervalMilliseconds)),
      rangeCells_(std::min(NotNegative(rangeCells), MaximumRangeCells)),
      health_(NotNegative(health)) {}

SeedCatalogPlantStats SeedCatalogPlantStats::From(const SeedCatalogEntryConfig* entry) { return From(entry, nullptr); }

SeedCatalogPlantStats SeedCatalogPlantStats::From(const SeedCatalogEntryConfig* entry,
                                                  const ItemQualityTierConfig* qualityTier) {
    if (entry == nullptr || !entry->Plant || entry->Plant->PlantTemplate == nullptr) return {};
    const auto& modifiers = entry->Plant->StatModifiers;
    const Multipliers plant{Multiplier(modifiers.HealthMultiplier), Multiplier(modifiers.DamageMultiplier),
                            Multiplier(modifiers.AttackSpeedMultiplier), Multiplier(modifiers.RangeMultiplier)};
    Multipliers tier;
    if (qualityTier != nullptr) {
        tier = {Multiplier(qualityTier->HealthMultiplier), Multiplier(qualityTier->DamageMultiplier),
                Multiplier(qualityTier->AttackSpeedMultiplier), Multiplier(qualityTier->RangeMultiplier)};
    }
    const Engine::Template& plantTemplate = *entry->Plant->PlantTemplate;
    const auto* power = plantTemplate.PrototypeComponent<Plants::Power::IPlantAttackPower>();
    const auto* basePlant = plantTemplate.PrototypeComponent<Plants::Core::BasePlant>();
    // Health is worked out before the attack check, so a plant without attack power still reports
    // it.
    const float health = basePlant != nullptr ? basePlant->MaxHealth * plant.Health * tier.Health : 0.0f;
    if (power == nullptr) return {false, 0.0f, 0.0f, 0.0f, health};
    const float damage = power->Damage() * plant.Damage * tier.Damage;
    // Attack speed divides the interval, and the floors keep the divisor above zero. An interval
    // of 2 with speeds 1.25 and 1.6 gives 2 / 2 * 1000 = 1000 milliseconds.
    const float interval = power->AttackInterval() / (plant.AttackSpeed * tier.AttackSpeed) * 1000.0f;
    const float range = static_cast<float>(entry->RangeCells) * plant.Range * tier.Range;
    return {true, damage, interval, range, health};
}

float SeedCatalogPlantStats::GetCatalogMaximumHealth(const SeedBreedingCatalogConfig* catalog) {
    return GetCatalogMaximumHealth(catalog, nullptr);
}

float SeedCatalogPlantStats::GetCatalogMaximumHealth(const SeedBreedingCatalogConfig* catalog,
                                                     const ItemQualityTierConfig* qualityTier) {
    if (catalog == nullptr || !catalog->CatalogEntries) return 1.0f;
    // Starting at 1 keeps the result usable as a divisor when no entry has any health.
    float maximum = 1.0f;
    for (const auto& entry : *catalog->CatalogEntries) {
        if (entry) maximum = std::max(maximum, From(entry.get(), qualityTier).Health());
    }
    return maximum;
}

} // namespace Runtime::SeedBreeding
