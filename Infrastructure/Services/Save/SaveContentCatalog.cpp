/*
 * Turns the ids in a save into loaded items, and items into world templates. Configure fills the
 * lookups first; later calls only read them, apart from the record of unknown ids already
 * reported.
 */
#include "Infrastructure/Services/Save/SaveContentCatalog.h"

#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Engine/Core/Log.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"

namespace Infrastructure::Services::Save {

void SaveContentCatalog::Configure(std::vector<ItemPtr> knownItems, std::vector<WorldItemTemplateMapping> templates,
                                   std::shared_ptr<const Config::Inventory::Item::PlaceablePotItemConfig> placeablePotItem) {
    resolver_.Configure(std::move(knownItems));
    templates_ = std::move(templates);
    placeablePotItem_ = std::move(placeablePotItem);
}

SaveContentCatalog::ItemPtr SaveContentCatalog::ResolveSavedItem(const std::string& itemId,
                                                                 const std::string& section) const {
    ItemPtr item = resolver_.ResolveItem(itemId);
    // The order of the tests matters: only unresolved, non-blank ids enter the set, and emplace
    // reports true just the first time. One id missing from two sections is logged twice, once for
    // each.
    if (!item && !PlayerSaves::IsBlankText(itemId) && reportedUnknownItems_.emplace(section, itemId).second) {
        Engine::Log::Warning("Save: the item '" + itemId + "' in section '" + section +
                             "' is not a known item; its record is skipped.");
    }
    return item;
}

const Config::Inventory::Item::BioRootMaterialItemConfig* SaveContentCatalog::ResolveBioRootMaterial(
    const std::string& itemId) const {
    // A null or differently typed item both give null, and the result carries no ownership.
    return dynamic_cast<const Config::Inventory::Item::BioRootMaterialItemConfig*>(resolver_.ResolveItem(itemId).get());
}

bool SaveContentCatalog::TryGetWorldItemTemplate(const Config::Inventory::Item::InventoryItemConfig* item,
                                                 const Engine::Template*& itemTemplate) const {
    itemTemplate = nullptr;
    // Without this check a null item would match a mapping whose Item is null.
    if (item == nullptr) return false;
    for (const WorldItemTemplateMapping& pair : templates_) {
        // Compares object identity, not ids. A mapping without a template is passed over, so a
        // later one for the same item can still match.
        if (pair.Item.get() == item && pair.Template != nullptr) {
            itemTemplate = pair.Template;
            return true;
        }
    }
    return false;
}

} // namespace Infrastructure::Services::Save
