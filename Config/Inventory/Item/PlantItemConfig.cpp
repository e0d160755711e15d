/*
 * Reads a plant item's template and stat multipliers, then hands over to the base Load. That order
 * lets OnValidate, reached through the base, see the multipliers just read.
 */
#include "Config/Inventory/Item/PlantItemConfig.h"

#include <nlohmann/json.hpp>

#include "Config/Inventory/Item/IPlantDefender.h"
#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/JsonFields.h"
#include "Engine/Scene/Template.h"

namespace Config::Inventory::Item {

void PlantItemConfig::OnValidate() {
    InventoryItemConfig::OnValidate();
    // A multiplier of 0 or -2 from the asset becomes 0.01 here, while 0.5 is kept.
    StatModifiers.Normalize();
}

void PlantItemConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // An item without a template is accepted; only a template that is present has to pass the
    // check below.
    PlantTemplate = Engine::ReadTemplate(data, "PlantTemplate", context);
    // Whatever a place plants must be a defender the zombies can find and eat.
    if (PlantTemplate != nullptr && PlantTemplate->PrototypeComponent<IPlantDefender>() == nullptr) {
        context.Fail("plant template '" + PlantTemplate->Name() + "' has no BasePlant");
    }
    const auto found = data.find("StatModifiers");
    if (found != data.end() && !found->is_null()) {
        const nlohmann::json& modifiers = *Engine::ReadObject(data, "StatModifiers", context);
        // Each current value is passed as the fallback, so an object that names one multiplier
        // leaves the other three alone.
        auto& m = StatModifiers;
        m.HealthMultiplier = Engine::ReadFloat(modifiers, "HealthMultiplier", m.HealthMultiplier, context);
        m.DamageMultiplier = Engine::ReadFloat(modifiers, "DamageMultiplier", m.DamageMultiplier, context);
        m.AttackSpeedMultiplier =
            Engine::ReadFloat(modifiers, "AttackSpeedMultiplier", m.AttackSpeedMultiplier, context);
        m.RangeMultiplier = Engine::ReadFloat(modifiers, "RangeMultiplier", m.RangeMultiplier, context);
    }
    // Last: the base applies the validation hook, which normalises the modifiers too.
    InventoryItemConfig::Load(data, context);
}

} // namespace Config::Inventory::Item
