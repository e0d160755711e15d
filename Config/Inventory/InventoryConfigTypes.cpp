/*
 * Ties each item asset class to the name an asset gives as its type. The names are literals, so
 * renaming a class leaves existing assets loadable as long as the string stays. A new asset class
 * needs both its include and a line here.
 */
#include "Config/Inventory/InventoryConfigTypes.h"

#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Config/Inventory/Item/GeneticSampleItemConfig.h"
#include "Config/Inventory/Item/GrassCutterInventoryItemConfig.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"
#include "Config/Inventory/Item/PlaceablePotItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Config/Inventory/Item/SeedBreedingEnhancerItemConfig.h"
#include "Config/Inventory/Item/ShovelItemConfig.h"
#include "Engine/Resources/AssetTypeRegistry.h"

namespace Config::Inventory {

void RegisterInventoryConfigTypes(Engine::AssetTypeRegistry& registry) {
    using namespace Config::Inventory::Item;
    // The base class is registered too, so an item without special fields needs no class of its
    // own.
    registry.Register<InventoryItemConfig>("InventoryItemConfig");
    registry.Register<PlantItemConfig>("PlantItemConfig");
    registry.Register<ProcessAcceleratorItemConfig>("ProcessAcceleratorItemConfig");
    registry.Register<SeedBreedingEnhancerItemConfig>("SeedBreedingEnhancerItemConfig");
    registry.Register<PlaceablePotItemConfig>("PlaceablePotItemConfig");
    // This class adds no fields, but its own registration gives the asset a distinct runtime type,
    // which IsExactly can tell from a plain item.
    registry.Register<GrassCutterInventoryItemConfig>("GrassCutterInventoryItemConfig");
    registry.Register<ShovelItemConfig>("ShovelItemConfig");
    registry.Register<GeneticSampleItemConfig>("GeneticSampleItemConfig");
    registry.Register<BioRootMaterialItemConfig>("BioRootMaterialItemConfig");
    registry.Register<ItemQualityBalanceConfig>("ItemQualityBalanceConfig");
}

} // namespace Config::Inventory
