/*
 * Holds shared links to three read-only assets, filled either by Load from JSON or by Configure
 * from code. Neither checks the result, so IsComplete tells whether the set can be used.
 */
#pragma once
#include <memory>

#include "Runtime/UI/Theme/UiComponentLibraryConfig.h"
#include "Runtime/UI/Theme/UiThemeConfig.h"
#include "Runtime/UI/Theme/UiWindowCatalogConfig.h"

namespace Runtime::UI::Theme {

// Ties the theme, the control templates and the window catalogue together.
class UiBootstrapConfig final : public Engine::ConfigAsset {
public:
    // The accessors return references to the members, which Load and Configure overwrite; copy the
    // pointer to keep an asset.
    const std::shared_ptr<const UiThemeConfig>& Theme() const { return theme_; }
    const std::shared_ptr<const UiComponentLibraryConfig>& Components() const { return components_; }
    const std::shared_ptr<const UiWindowCatalogConfig>& Windows() const { return windows_; }

    // All three set and each complete.
    bool IsComplete() const {
        // The links are tested before the assets are asked, so a missing one gives false and is
        // not dereferenced.
        return theme_ && components_ && windows_ && theme_->IsComplete() && components_->IsComplete() &&
               windows_->IsComplete();
    }
    // Null links are accepted and leave the config incomplete.
    void Configure(std::shared_ptr<const UiThemeConfig> theme, std::shared_ptr<const UiComponentLibraryConfig> components,
                   std::shared_ptr<const UiWindowCatalogConfig> windows) {
        theme_ = std::move(theme);
        components_ = std::move(components);
        windows_ = std::move(windows);
    }

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

private:
    std::shared_ptr<const UiThemeConfig> theme_;
    std::shared_ptr<const UiComponentLibraryConfig> components_;
    std::shared_ptr<const UiWindowCatalogConfig> windows_;
};

} // namespace Runtime::UI::Theme
