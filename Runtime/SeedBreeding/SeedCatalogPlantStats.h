#pragma once

namespace Config::Inventory::Item {
struct ItemQualityTierConfig;
}
namespace Config::SeedBreeding {
class SeedBreedingCatalogConfig;
class SeedCatalogEntryConfig;
} // namespace Config::SeedBreeding

namespace Runtime::SeedBreeding {

// The combat figures of a catalogue seed's plant, for the windows and the plant card.
// Never negative; the range never above MaximumRangeCells.
class SeedCatalogPlantStats {
public:
    using ItemQualityTierConfig = Config::Inventory::Item::ItemQualityTierConfig;
    using SeedBreedingCatalogConfig = Config::SeedBreeding::SeedBreedingCatalogConfig;
    using SeedCatalogEntryConfig = Config::SeedBreeding::SeedCatalogEntryConfig;

    static constexpr float MaximumRangeCells = 7.0f;

    SeedCatalogPlantStats() = default;
    SeedCatalogPlantStats(bool canAttack, float damage, float attackIntervalMilliseconds, float rangeCells,
                          float health);

    bool CanAttack() const { return canAttack_; }
    float Damage() const { return damage_; }
    float AttackIntervalMilliseconds() const { return attackIntervalMilliseconds_; }
    float RangeCells() const { return rangeCells_; }
    float Health() const { return health_; }

    // Read from the plant template's prototype: its first attack power (inactive children
    // included) and its plant's MaxHealth, times the plant item's and the tier's
    // multipliers (each at least 0.01). All zero and not attacking without an entry, a
    // plant or a template.
    static SeedCatalogPlantStats From(const SeedCatalogEntryConfig* entry);
    static SeedCatalogPlantStats From(const SeedCatalogEntryConfig* entry, const ItemQualityTierConfig* qualityTier);
    // The largest Health over the catalogue's entries, at least 1; 1 without a catalogue
    // or entries. The windows scale health bars by it.
    static float GetCatalogMaximumHealth(const SeedBreedingCatalogConfig* catalog);
    static float GetCatalogMaximumHealth(const SeedBreedingCatalogConfig* catalog,
                                         const ItemQualityTierConfig* qualityTier);

    bool operator==(const SeedCatalogPlantStats&) const = default;

private:
    bool canAttack_ = false;
    float damage_ = 0.0f;
    float attackIntervalMilliseconds_ = 0.0f;
    float rangeCells_ = 0.0f;
    float health_ = 0.0f;
};

} // namespace Runtime::SeedBreeding
