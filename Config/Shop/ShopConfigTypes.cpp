/*
 * Makes the merchant's asset classes loadable by name; asset files carry these exact strings, so
 * renaming one means changing every file that uses it.
 */
#include "Config/Shop/ShopConfigTypes.h"

#include "Config/Shop/MerchantCatalogConfig.h"
#include "Config/Shop/MerchantProductConfig.h"
#include "Config/Shop/MerchantScheduleConfig.h"
#include "Engine/Resources/AssetTypeRegistry.h"

namespace Config::Shop {

void RegisterShopConfigTypes(Engine::AssetTypeRegistry& registry) {
    registry.Register<MerchantProductConfig>("MerchantProductConfig");
    registry.Register<MerchantCatalogConfig>("MerchantCatalogConfig");
    registry.Register<MerchantScheduleConfig>("MerchantScheduleConfig");
}

} // namespace Config::Shop
