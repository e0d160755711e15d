/*
 * Loads the window entries from JSON, checks them as a whole and finds them by id. Load accepts
 * gaps and repeated ids; IsComplete is where these are reported, and TryGet copes with both.
 */
#include "Runtime/UI/Theme/UiWindowCatalogConfig.h"

#include <set>

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"
#include "Runtime/UI/Theme/UiThemeJson.h"

namespace Runtime::UI::Theme {

bool UiWindowCatalogConfig::IsComplete() const {
    if (windows_.empty()) return false;
    std::set<UiWindowId> seen;
    for (const Entry& entry : windows_) {
        // An entry is tested for presence before it is read. insert reports false for an id
        // already seen, so two Settings entries make the catalogue incomplete.
        if (!entry || !entry->WindowTemplate() || !seen.insert(entry->Id()).second) return false;
    }
    return true;
}

// On success entry points into windows_ and is good only until the next Configure or Load;
// otherwise it is set to null.
bool UiWindowCatalogConfig::TryGet(UiWindowId id, const UiWindowCatalogEntry*& entry) const {
    for (const Entry& candidate : windows_) {
        if (candidate && candidate->Id() == id) {
            entry = &*candidate;
            return true;
        }
    }
    entry = nullptr;
    return false;
}

void UiWindowCatalogConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // The value read is cast straight to UiWindowId, so the names must keep the enum's order:
    // "MainHud" stands at index 2, as MainHud = 2.
    static const char* const ids[] = {"Settings",      "BioRootWorkbench", "MainHud", "PlayerInventory",
                                      "MerchantShop",  "DeliveryChest",    "SeedBreeding", "Lose",
                                      "ZombieEncyclopedia", nullptr};
    // Cleared first, so data that yields no list leaves the catalogue empty.
    windows_.clear();
    const nlohmann::json* list = Engine::ReadArray(data, "Windows", context);
    if (!list) return;
    for (const auto& item : *list) {
        if (item.is_null()) {
            // A null item keeps its place as an absent entry.
            windows_.emplace_back();
            continue;
        }
        if (!item.is_object()) context.Fail("field 'Windows' must hold objects with Id, Template and Preload");
        if (!Engine::HasField(item, "Id")) context.Fail("field 'Windows': an entry has no 'Id'");
        const auto id = static_cast<UiWindowId>(Json::ReadEnumName(item, "Id", 0, ids, context));
        windows_.emplace_back(UiWindowCatalogEntry(id, Engine::ReadTemplate(item, "Template", context),
                                                   Engine::ReadBool(item, "Preload", false, context)));
    }
}

} // namespace Runtime::UI::Theme
