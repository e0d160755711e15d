#pragma once
#include <string>

#include "Engine/Resources/ConfigAsset.h"

namespace Runtime::UI::Windows {

// The game's outside addresses: support mail, store listing and community channel. The
// community and store links must be https addresses and the support mail an address; a bad
// one fails the asset's load, naming its field.
class GardenLinksConfig final : public Engine::ConfigAsset {
public:
    static constexpr const char* ResourceName = "UI/GardenLinks";

    std::string SupportEmail;
    std::string StoreUrl;
    std::string CommunityUrl;

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Runtime::UI::Windows
