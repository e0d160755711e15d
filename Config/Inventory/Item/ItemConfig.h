#pragma once
#include <memory>
#include <string>

#include "Engine/Resources/ConfigAsset.h"
#include "Engine/UI/Sprite.h"

namespace Config::Inventory::Item {

// Base of every item asset. Items are keyed by RuntimeId wherever they are named by text
// (saves, merchant stock, recipes, pity counters, analytics).
class ItemConfig : public Engine::ConfigAsset {
public:
    ~ItemConfig() override = default;

    std::string Id;
    std::string DisplayName;
    // The slot picture, named in the asset by sprite registry name; none when left out.
    std::shared_ptr<const Engine::UI::Sprite> Icon;

    // Id, or the asset's name when the id is blank.
    std::string RuntimeId() const;
    // DisplayName, or the asset's name when it is blank.
    std::string RuntimeDisplayName() const;

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

protected:
    ItemConfig() = default;
};

bool IsBlank(const std::string& text);

} // namespace Config::Inventory::Item
