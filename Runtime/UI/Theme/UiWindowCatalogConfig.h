#pragma once
#include <optional>
#include <span>
#include <vector>

#include "Engine/Resources/ConfigAsset.h"
#include "Runtime/UI/Theme/UiWindowCatalogEntry.h"

namespace Runtime::UI::Theme {

// The window templates by id. An entry may be absent (null in the asset).
class UiWindowCatalogConfig final : public Engine::ConfigAsset {
public:
    using Entry = std::optional<UiWindowCatalogEntry>;

    std::span<const Entry> Windows() const { return windows_; }
    // At least one entry, and every entry present, with a template and an id no earlier
    // entry has.
    bool IsComplete() const;
    // The first present entry of the id.
    bool TryGet(UiWindowId id, const UiWindowCatalogEntry*& entry) const;
    // A copy of the entries (none gives an empty list).
    void Configure(std::vector<Entry> windows = {}) { windows_ = std::move(windows); }

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

private:
    std::vector<Entry> windows_;
};

} // namespace Runtime::UI::Theme
