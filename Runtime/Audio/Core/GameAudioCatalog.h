#pragma once
#include <memory>
#include <vector>

#include "Engine/Resources/ConfigAsset.h"
#include "Runtime/Audio/Core/SoundEvent.h"

namespace Engine {
class AssetTypeRegistry;
}

namespace Runtime::Audio {

// Every sound of the game by id ("GameAudioCatalog"). In the asset file each clip is a
// synthesis recipe (see SoundRecipe), made into a clip when the catalogue loads.
class GameAudioCatalog final : public Engine::ConfigAsset {
public:
    static constexpr const char* ResourceName = "GameAudioCatalog";

    // Null entries are allowed (skipped by the service).
    std::vector<std::shared_ptr<SoundEvent>> Events;

    // Fails on a repeated id, an unknown bus or a recipe that cannot be made; numbers are
    // kept in range (volume 0..1, distances at least 0 with the maximum not below the
    // minimum, priority 0..256, a voice limit of at least 1, a cooldown of at least 0).
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

// Registers "GameAudioCatalog" as an asset type (once; a second call does nothing).
void RegisterAudioConfigTypes(Engine::AssetTypeRegistry& registry);

} // namespace Runtime::Audio
