/*
 * Maps type names to factories that make assets: Add fills the map, and Create looks a name up and
 * runs the factory stored under it.
 */
#include "Engine/Resources/AssetTypeRegistry.h"

#include "Engine/Core/Errors.h"

namespace Engine {

void AssetTypeRegistry::Add(const std::string& typeName, Factory factory) {
    if (typeName.empty()) throw ArgumentError("Asset type name cannot be empty.");
    if (!factory) throw ArgumentNullError("factory");
    // emplace leaves an existing entry alone and reports false, so the first registration stays in
    // force after the throw.
    if (!factories_.emplace(typeName, std::move(factory)).second) {
        throw ArgumentError("The asset type '" + typeName + "' is already registered.");
    }
}

bool AssetTypeRegistry::Contains(const std::string& typeName) const {
    return factories_.find(typeName) != factories_.end();
}

std::shared_ptr<ConfigAsset> AssetTypeRegistry::Create(const std::string& typeName) const {
    const auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> AssetTypeRegistry::TypeNames() const {
    std::vector<std::string> names;
    names.reserve(factories_.size());
    // std::map iterates in key order, so the names come out sorted.
    for (const auto& [name, factory] : factories_) names.push_back(name);
    return names;
}

} // namespace Engine
