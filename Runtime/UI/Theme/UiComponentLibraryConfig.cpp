/*
 * Fills the template slots, either from arguments or from JSON, and checks them for gaps. Both
 * ways write in the order the header's getters index, so that order has to stay the same in all
 * three places.
 */
#include "Runtime/UI/Theme/UiComponentLibraryConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"

namespace Runtime::UI::Theme {

bool UiComponentLibraryConfig::IsComplete() const {
    return std::all_of(templates_.begin(), templates_.end(), [](const Engine::Template* t) { return t != nullptr; });
}

// Replaces all slots at once. A null argument is stored as it is and makes IsComplete return
// false.
void UiComponentLibraryConfig::Configure(const Engine::Template* primaryButton, const Engine::Template* secondaryButton,
                                         const Engine::Template* purchaseButton, const Engine::Template* dangerButton,
                                         const Engine::Template* closeButton, const Engine::Template* navigationButton,
                                         const Engine::Template* primaryPanel, const Engine::Template* secondaryPanel,
                                         const Engine::Template* inventorySlot, const Engine::Template* progressBar,
                                         const Engine::Template* themeProvider) {
    templates_ = {primaryButton, secondaryButton, purchaseButton, dangerButton, closeButton, navigationButton,
                  primaryPanel,  secondaryPanel,  inventorySlot,  progressBar,  themeProvider};
}

void UiComponentLibraryConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // The name at position i fills slot i: "NavigationButton" stands at 5, the index
    // NavigationButton() returns.
    static const char* const names[] = {"PrimaryButton",    "SecondaryButton", "PurchaseButton", "DangerButton",
                                        "CloseButton",      "NavigationButton", "PrimaryPanel",  "SecondaryPanel",
                                        "InventorySlot",    "ProgressBar",     "ThemeProvider"};
    // No earlier value is passed as a fallback, so each slot takes whatever ReadTemplate returns,
    // even after Configure.
    for (std::size_t i = 0; i < templates_.size(); ++i) templates_[i] = Engine::ReadTemplate(data, names[i], context);
}

} // namespace Runtime::UI::Theme
