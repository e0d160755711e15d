/*
 * Attaches one callback to the theme and to each of its sub-assets, storing every asset beside its
 * subscription until StopObserving.
 */
#include "Runtime/UI/Theme/UiThemeAssetObserver.h"

#include <algorithm>

namespace Runtime::UI::Theme {

void UiThemeAssetObserver::Observe(const std::shared_ptr<const UiThemeConfig>& theme) {
    if (!theme) return;
    ObserveAsset(theme);
    for (auto& asset : theme->EnumerateDependencies()) ObserveAsset(std::move(asset));
}

void UiThemeAssetObserver::ObserveAsset(std::shared_ptr<const UiThemeAsset> asset) {
    if (!asset) return;
    // Pointer identity decides: a sub-asset met again would otherwise run the callback twice for a
    // single change.
    if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.Asset == asset; })) return;
    auto handler = asset->Changed().Add([this] { onChanged_(); });
    entries_.push_back({std::move(asset), std::move(handler)});
}

void UiThemeAssetObserver::StopObserving() {
    // Handlers go before the assets they listen to.
    for (Entry& entry : entries_) entry.Handler.Reset();
    entries_.clear();
}

} // namespace Runtime::UI::Theme
