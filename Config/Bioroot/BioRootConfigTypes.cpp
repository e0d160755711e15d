/*
 * Ties the type name "BioRootEconomyConfig" to its class in the asset registry, the only type
 * registered here.
 */
#include "Config/Bioroot/BioRootConfigTypes.h"

#include "Config/Bioroot/BioRootEconomyConfig.h"
#include "Engine/Resources/AssetTypeRegistry.h"

namespace Config::Bioroot {

void RegisterBioRootConfigTypes(Engine::AssetTypeRegistry& registry) {
    registry.Register<BioRootEconomyConfig>("BioRootEconomyConfig");
}

} // namespace Config::Bioroot
