/*
 * Keeps assets and texts in two in-memory maps keyed by name, so loading is a lookup. Both maps
 * can hold the same name, and removal clears it from both.
 */
#include "Engine/Resources/MemoryResources.h"

#include "Engine/Core/Errors.h"

namespace Engine {

void MemoryResources::AddAsset(const std::string& name, std::shared_ptr<ConfigAsset> asset) {
    if (!asset) throw ArgumentNullError("asset");
    // This renames the caller's own object, not a copy, so one asset added under two names carries
    // the later one.
    asset->SetName(name);
    assets_[name] = std::move(asset);
}

void MemoryResources::AddText(const std::string& name, std::string text) { texts_[name] = std::move(text); }

void MemoryResources::Remove(const std::string& name) {
    assets_.erase(name);
    texts_.erase(name);
}

std::optional<std::string> MemoryResources::LoadText(const std::string& name) const {
    const auto it = texts_.find(name);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

// Turns the null result of TryLoadAsset into an exception.
std::shared_ptr<const ConfigAsset> MemoryResources::LoadAsset(const std::string& name) {
    auto asset = TryLoadAsset(name);
    if (!asset) throw ConfigAssetError(name, "no such asset");
    return asset;
}

std::shared_ptr<const ConfigAsset> MemoryResources::TryLoadAsset(const std::string& name) {
    const auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second;
}

} // namespace Engine
