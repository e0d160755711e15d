/*
 * Keeps template pointers in one fixed array, which Configure or Load fills and the named getters
 * read by index. The slots start out null, so a getter can return null until one of the two has
 * run.
 */
#pragma once
#include <array>

#include "Engine/Resources/ConfigAsset.h"
#include "Engine/Scene/Template.h"

namespace Runtime::UI::Theme {

// The control templates every window builds its controls from, one per kind.
class UiComponentLibraryConfig final : public Engine::ConfigAsset {
public:
    // The indices below are tied to the argument order of Configure and the name list in Load;
    // moving one alone would hand out the wrong template.
    const Engine::Template* PrimaryButton() const { return templates_[0]; }
    const Engine::Template* SecondaryButton() const { return templates_[1]; }
    const Engine::Template* PurchaseButton() const { return templates_[2]; }
    const Engine::Template* DangerButton() const { return templates_[3]; }
    const Engine::Template* CloseButton() const { return templates_[4]; }
    const Engine::Template* NavigationButton() const { return templates_[5]; }
    const Engine::Template* PrimaryPanel() const { return templates_[6]; }
    const Engine::Template* SecondaryPanel() const { return templates_[7]; }
    const Engine::Template* InventorySlot() const { return templates_[8]; }
    const Engine::Template* ProgressBar() const { return templates_[9]; }
    const Engine::Template* ThemeProvider() const { return templates_[10]; }

    // All eleven are set.
    bool IsComplete() const;
    // All parameters share one type, so the compiler cannot notice two swapped arguments.
    void Configure(const Engine::Template* primaryButton, const Engine::Template* secondaryButton,
                   const Engine::Template* purchaseButton, const Engine::Template* dangerButton,
                   const Engine::Template* closeButton, const Engine::Template* navigationButton,
                   const Engine::Template* primaryPanel, const Engine::Template* secondaryPanel,
                   const Engine::Template* inventorySlot, const Engine::Template* progressBar,
                   const Engine::Template* themeProvider);

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

private:
    // The braces set every pointer to null, so IsComplete is false on a fresh object. The pointers
    // are plain and not owned: the templates must outlive their use here.
    std::array<const Engine::Template*, 11> templates_{};
};

} // namespace Runtime::UI::Theme
