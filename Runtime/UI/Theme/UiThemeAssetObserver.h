#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Runtime/UI/Theme/UiThemeConfig.h"

namespace Runtime::UI::Theme {

// Listens to Changed of a theme and of each of its sub-assets, keeping them alive while
// it listens. Providers and components observe through one of these.
class UiThemeAssetObserver {
public:
    explicit UiThemeAssetObserver(std::function<void()> onChanged) : onChanged_(std::move(onChanged)) {}
    ~UiThemeAssetObserver() { StopObserving(); }
    UiThemeAssetObserver(const UiThemeAssetObserver&) = delete;
    UiThemeAssetObserver& operator=(const UiThemeAssetObserver&) = delete;

    // The theme, then its sub-assets in order; nothing for no theme. An asset already
    // observed is not observed twice.
    void Observe(const std::shared_ptr<const UiThemeConfig>& theme);
    void StopObserving();
    std::size_t ObservedCount() const { return entries_.size(); }

private:
    void ObserveAsset(std::shared_ptr<const UiThemeAsset> asset);

    struct Entry {
        std::shared_ptr<const UiThemeAsset> Asset;
        Engine::Subscription Handler;
    };
    std::function<void()> onChanged_;
    std::vector<Entry> entries_;
};

} // namespace Runtime::UI::Theme
