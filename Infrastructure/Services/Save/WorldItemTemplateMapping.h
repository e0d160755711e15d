#pragma once
#include <memory>

#include "Config/Inventory/Item/InventoryItemConfig.h"

namespace Engine { class Template; }

namespace Infrastructure::Services::Save {

// An item and the template a lying copy of it is spawned from when a save re-creates it.
struct WorldItemTemplateMapping {
    std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> Item;
    const Engine::Template* Template = nullptr;
};

} // namespace Infrastructure::Services::Save
