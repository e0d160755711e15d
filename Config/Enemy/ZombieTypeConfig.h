#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Engine/Resources/ConfigAsset.h"

namespace Engine { class Template; }

namespace Config::Enemy {

// The numbers of one zombie kind (Content/Resources/Enemies/<Kind>.json), which its
// template sets on the zombie and its parts; the template keeps only the looks, so a balance
// change is a change of this file alone. Every field must be there and no other (a part's
// numbers exactly for a kind that carries the part). Numbers are kept as written, the drop
// chances within 0..1: the zombie and its parts clamp the rest as their editor does, so a
// bad number is neutralised there rather than reported here.
class ZombieTypeConfig : public Engine::ConfigAsset {
public:
    // The hat or bucket that falls off at a share of the health beyond any shield.
    struct AccessoryTunables {
        float remainingHealthFraction = 0.5f;
    };
    // The carried door, the first part of the zombie's health.
    struct DoorShieldTunables {
        float maxDurability = 5.0f;
    };
    struct DropOption {
        const Engine::Template* Template = nullptr;
        // Kept within 0..1, as the editor keeps it.
        float Chance = 1.0f;
    };
    struct ProgressiveDropOption {
        const Engine::Template* Template = nullptr;
        std::string RewardItemId;
        float BaseChance = 0.2f;
        float ChancePerMiss = 0.07f;
    };
    struct DropTunables {
        const Engine::Template* DropTemplate = nullptr;
        std::vector<const Engine::Template*> GuaranteedDropTemplates;
        std::vector<DropOption> RandomDropOptions;
        std::vector<ProgressiveDropOption> ProgressiveDropOptions;
    };

    // The kind's stable id; it must be the one its template carries.
    std::string EnemyTypeId;
    float MaxHealth = 10.0f;
    float MoveSpeed = 1.5f;
    float MovementTempo = 1.0f;
    float AttackTempo = 1.0f;
    float StopDistance = 0.25f;
    float PlantAttackDamage = 1.0f;
    float PlantAttackInterval = 1.5f;
    float PlantEatDistance = 0.5f;
    float PlantTargetRefreshInterval = 0.1f;
    float DoorContactDistance = 0.85f;
    float ElevationFollowSpeed = 4.0f;
    float MinimumSpawnSpacing = 0.0f;
    bool RequiresLobbedProjectiles = false;
    // Present exactly when the kind's template carries the part.
    std::optional<AccessoryTunables> BreakableEnemyAccessory;
    std::optional<DoorShieldTunables> EnemyDoorShield;
    DropTunables EnemyDeathDrop;

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

    // Checks the asset against the template it tunes: the same EnemyTypeId, and a part's
    // numbers exactly for the parts the template carries. Throws ConfigAssetError naming
    // this asset and the field.
    void RequireTemplate(const std::string& templateName, const std::string& typeId, bool carriesAccessory,
                         bool carriesDoorShield) const;
};

} // namespace Config::Enemy
