#pragma once
#include <memory>

#include "Engine/Scene/Behaviour.h"
#include "Runtime/UI/Theme/IUiThemeProvider.h"
#include "Runtime/UI/Theme/UiThemeAssetObserver.h"
#include "Runtime/UI/Theme/UiThemeResolver.h"

namespace Runtime::UI::Theme {

// Offers a theme to the resolver while it is active and enabled, and tells it when the
// theme, the priority or one of the theme's assets changes.
class UiThemeProvider final : public Engine::Behaviour, public IUiThemeProvider {
public:
    UiThemeProvider();
    ~UiThemeProvider() override;

    std::shared_ptr<const UiThemeConfig> CurrentTheme() const override { return theme_; }
    int Priority() const override { return priority_; }
    Engine::Event<>& ThemeChanged() override { return themeChanged_; }
    bool IsRegistered() const { return registration_ != nullptr; }

    // Nothing for the current theme; otherwise re-observes and raises ThemeChanged.
    void SetTheme(std::shared_ptr<const UiThemeConfig> theme);
    void SetPriority(int priority);
    void RefreshTheme() { themeChanged_.Raise(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnsureRegistered();
    void Unregister();
    void OnAssetChanged();

    std::shared_ptr<const UiThemeConfig> theme_;
    int priority_ = 0;
    UiThemeAssetObserver observed_;
    std::shared_ptr<UiThemeResolver::Registration> registration_;
    Engine::Event<> themeChanged_;
};

} // namespace Runtime::UI::Theme
