/*
 * Reads the chance of an Epic result and limits it to 0 through 1.
 */
#include "Config/Inventory/Item/SeedBreedingEnhancerItemConfig.h"

#include <algorithm>

#include "Engine/Resources/JsonFields.h"

namespace Config::Inventory::Item {

void SeedBreedingEnhancerItemConfig::OnValidate() {
    InventoryItemConfig::OnValidate();
    EpicResultChance = std::clamp(EpicResultChance, 0.0f, 1.0f);
}

void SeedBreedingEnhancerItemConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // Read before the base Load runs validation, so 1.5 is clamped to 1 within the same load.
    EpicResultChance = Engine::ReadFloat(data, "EpicResultChance", EpicResultChance, context);
    InventoryItemConfig::Load(data, context);
}

} // namespace Config::Inventory::Item
