#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "Config/Inventory/Item/ItemQuality.h"

namespace Config::Inventory::Item {

// One quality tier: its label, the label's colour and the stat multipliers a plant of
// this quality gets.
struct ItemQualityTierConfig {
    ItemQuality Quality = ItemQuality::Common;
    std::string DisplayName;
    glm::vec4 Color{1.0f, 1.0f, 1.0f, 1.0f};
    float HealthMultiplier = 1.0f;
    float DamageMultiplier = 1.0f;
    float AttackSpeedMultiplier = 1.0f;
    float RangeMultiplier = 1.0f;
};

} // namespace Config::Inventory::Item
