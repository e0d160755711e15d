#pragma once
#include <array>
#include <string>

#include "Config/Inventory/Item/ItemQuality.h"
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"

namespace Config::SeedBreeding {
class SeedCatalogEntryConfig;
}
namespace Engine {
class GameObject;
} // namespace Engine
namespace Engine::UI {
class Image;
class TextLabel;
} // namespace Engine::UI
namespace Runtime::Inventory {
class ItemQualityService;
}
namespace Runtime::SeedBreeding {
class SeedCatalogPlantStats;
}

namespace Runtime::UI::SeedBreeding {

class SeedCatalogQualityTabView;
class SeedCatalogStatView;

// The catalogue page's details pane: the selected plant's name, feature, growth time,
// three quality tabs and four stat bars. Its stat normalisers and number format are shared
// with the plant card and the inventory's item details.
class SeedCatalogDetailsView final : public Engine::Behaviour {
public:
    using ItemQuality = Config::Inventory::Item::ItemQuality;

    static constexpr float MaximumDamage = 15.0f;
    static constexpr float MaximumAttackIntervalMilliseconds = 3000.0f;
    static constexpr float MaximumRangeCells = 7.0f;
    static constexpr const char* NoSelectionName = "ВЫБЕРИТЕ РАСТЕНИЕ";
    static constexpr const char* NoSelectionHint = "Открытые растения можно выбрать в каталоге.";

    // Set by the scene builder; all required.
    Engine::UI::Image* Icon = nullptr;
    Engine::UI::TextLabel* NameText = nullptr;
    Engine::UI::TextLabel* FeatureText = nullptr;
    Engine::UI::TextLabel* GrowthText = nullptr;
    Engine::GameObject* QualityTabsRoot = nullptr;
    std::array<SeedCatalogQualityTabView*, 3> QualityTabs{};
    Engine::GameObject* UnlockedDetailsRoot = nullptr;
    Engine::GameObject* LockedDetailsRoot = nullptr;
    SeedCatalogStatView* DamageStat = nullptr;
    SeedCatalogStatView* AttackSpeedStat = nullptr;
    SeedCatalogStatView* RangeStat = nullptr;
    SeedCatalogStatView* HealthStat = nullptr;

    Engine::Event<ItemQuality> QualitySelected;

    void Awake() override;
    void Bind(const Config::SeedBreeding::SeedCatalogEntryConfig* entry, ItemQuality selectedQuality,
              ItemQuality highestDiscoveredQuality, const ::Runtime::Inventory::ItemQualityService* qualityService,
              const Runtime::SeedBreeding::SeedCatalogPlantStats& stats, float catalogMaximumHealth,
              const std::string& growthDurationText);
    void Clear();

    // Damage over 15, within 0..1.
    static float NormalizeDamage(float damage);
    // A faster attack fills more: 1 for a negative interval, else 1 - min(ms, 3000) / 3000.
    static float NormalizeAttackSpeed(float attackIntervalMilliseconds);
    // Cells over 7, within 0..1.
    static float NormalizeRange(float rangeCells);
    // At most two decimals, no trailing zeros ("0.##"), with "."; the text catalogue turns
    // the separator for the language shown.
    static std::string FormatNumber(float value);
    // The three attack bars' values, the card's and the pane's alike.
    static std::string DamageText(float damage);
    static std::string IntervalText(float attackIntervalMilliseconds);
    static std::string RangeText(float rangeCells);

private:
    void Validate() const;
    void InitializeTabs();

    bool qualityTabsInitialized_ = false;
};

} // namespace Runtime::UI::SeedBreeding
