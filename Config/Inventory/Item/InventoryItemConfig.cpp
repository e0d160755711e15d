/*
 * Reads the kind and stack rule shared by inventory items, on top of what ItemConfig loads, and
 * compares items by identity. Load ends by calling the virtual OnValidate, so a subclass must have
 * read its own fields by then.
 */
#include "Config/Inventory/Item/InventoryItemConfig.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"

namespace Config::Inventory::Item {

namespace {

// Listed in the numeric order of ItemType, because the index found is cast to it.
constexpr std::array<const char*, ItemTypeMax + 1> ItemTypeNames{
    "Plant", "Corpse", "Seed", "Resource", "GrowthBooster", "MutationMaterial", "Quest", "Tool"};

// The kind as its stored number or its name.
ItemType ReadItemType(const nlohmann::json& data, ItemType fallback, const Engine::AssetLoadContext& context) {
    const auto found = data.find("ItemType");
    if (found == data.end()) return fallback;
    if (found->is_string()) {
        const auto& text = found->get_ref<const std::string&>();
        for (std::size_t i = 0; i < ItemTypeNames.size(); ++i) {
            if (text == ItemTypeNames[i]) return static_cast<ItemType>(i);
        }
        context.Fail("unknown ItemType '" + text + "'");
    }
    const int value = Engine::ReadInt(data, "ItemType", static_cast<int>(fallback), context);
    if (value < 0 || value > ItemTypeMax) context.Fail("unknown ItemType " + std::to_string(value));
    return static_cast<ItemType>(value);
}

} // namespace

// A stackable item with MaxStack 0 gets 1; a non-stackable one with 20 also gets 1.
void InventoryItemConfig::OnValidate() { MaxStack = Stackable ? std::max(1, MaxStack) : 1; }

void InventoryItemConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    ItemConfig::Load(data, context);
    ItemType = ReadItemType(data, ItemType, context);
    Stackable = Engine::ReadBool(data, "Stackable", Stackable, context);
    MaxStack = Engine::ReadInt(data, "MaxStack", MaxStack, context);
    // Must come before OnValidate, which would quietly raise a negative number to 1.
    if (MaxStack < 0) context.Fail("MaxStack must not be negative (" + std::to_string(MaxStack) + ")");
    OnValidate();
}

bool SameItem(const InventoryItemConfig* a, const InventoryItemConfig* b) {
    // Two nulls are not the same item.
    if (a == nullptr || b == nullptr) return false;
    return a == b || a->RuntimeId() == b->RuntimeId();
}

} // namespace Config::Inventory::Item
