#pragma once
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "Config/Inventory/Item/PlaceablePotItemConfig.h"
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/SaveItemResolver.h"
#include "Infrastructure/Services/Save/WorldItemTemplateMapping.h"

namespace Config::Inventory::Item { class BioRootMaterialItemConfig; }

namespace Infrastructure::Services::Save {

// Everything a save names by text: the known items, the template of each item that can
// lie in the world, and the bought pot item. Configured by the save coordinator at start.
class SaveContentCatalog {
public:
    using ItemPtr = SaveItemResolver::ItemPtr;
    using Inject = Engine::DI::Inject<>;

    SaveContentCatalog() = default;

    void Configure(std::vector<ItemPtr> knownItems, std::vector<WorldItemTemplateMapping> templates,
                   std::shared_ptr<const Config::Inventory::Item::PlaceablePotItemConfig> placeablePotItem);

    ItemPtr ResolveItem(const std::string& itemId) const { return resolver_.ResolveItem(itemId); }
    // ResolveItem for a restore: an id that no longer resolves is logged once per section
    // and id for the scene's life, so a skipped record is never silent. Blank ids pass quietly.
    ItemPtr ResolveSavedItem(const std::string& itemId, const std::string& section) const;
    // The item when it is a bioroot material (or derives from one), else none.
    const Config::Inventory::Item::BioRootMaterialItemConfig* ResolveBioRootMaterial(const std::string& itemId) const;
    // The first pair for that very item that has a template; false for no item.
    bool TryGetWorldItemTemplate(const Config::Inventory::Item::InventoryItemConfig* item,
                                 const Engine::Template*& itemTemplate) const;

    const std::shared_ptr<const Config::Inventory::Item::PlaceablePotItemConfig>& PlaceablePotItem() const {
        return placeablePotItem_;
    }
    void SetPlaceablePotItem(std::shared_ptr<const Config::Inventory::Item::PlaceablePotItemConfig> item) {
        placeablePotItem_ = std::move(item);
    }
    const SaveItemResolver& Resolver() const { return resolver_; }
    const std::vector<WorldItemTemplateMapping>& WorldItemTemplates() const { return templates_; }

private:
    SaveItemResolver resolver_;
    std::vector<WorldItemTemplateMapping> templates_;
    std::shared_ptr<const Config::Inventory::Item::PlaceablePotItemConfig> placeablePotItem_;
    mutable std::set<std::pair<std::string, std::string>> reportedUnknownItems_;
};

} // namespace Infrastructure::Services::Save
