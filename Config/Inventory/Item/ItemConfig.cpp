#include "Config/Inventory/Item/ItemConfig.h"

#include <algorithm>
#include <cctype>

#include "Engine/Resources/JsonFields.h"

namespace Config::Inventory::Item {

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string ItemConfig::RuntimeId() const { return IsBlank(Id) ? AssetName() : Id; }

std::string ItemConfig::RuntimeDisplayName() const { return IsBlank(DisplayName) ? AssetName() : DisplayName; }

void ItemConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // A blank id is allowed (the asset's name keys the item then), a forgotten one is not:
    // the id is what saves and the shop remember the item by.
    if (!Engine::HasField(data, "Id")) context.Fail("field 'Id' is missing (write \"\" to key the item by its name)");
    Id = Engine::ReadString(data, "Id", Id, context);
    DisplayName = Engine::ReadString(data, "DisplayName", DisplayName, context);
    Icon = Engine::ReadSprite(data, "Icon", context);
}

} // namespace Config::Inventory::Item
