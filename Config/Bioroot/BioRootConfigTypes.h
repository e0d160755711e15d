#pragma once

namespace Engine { class AssetTypeRegistry; }

namespace Config::Bioroot {

// Registers the bioroot machine's asset classes under their class names as "$type".
void RegisterBioRootConfigTypes(Engine::AssetTypeRegistry& registry);

} // namespace Config::Bioroot
