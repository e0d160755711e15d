/*
 * Keeps a theme registered with UiThemeResolver while the component is active. The registration
 * listens to ThemeChanged, so raising that event is how a new theme, priority or asset change
 * reaches the resolver and its listeners.
 */
#include "Runtime/UI/Theme/UiThemeProvider.h"

namespace Runtime::UI::Theme {

UiThemeProvider::UiThemeProvider() : observed_([this] { OnAssetChanged(); }) {}

UiThemeProvider::~UiThemeProvider() { Unregister(); }

void UiThemeProvider::SetTheme(std::shared_ptr<const UiThemeConfig> theme) {
    if (theme == theme_) return;
    observed_.StopObserving();
    theme_ = std::move(theme);
    if (IsActiveAndEnabled()) {
        observed_.Observe(theme_);
        EnsureRegistered();
    }
    // Raised while inactive too, but without a registration the resolver does not hear it.
    themeChanged_.Raise();
}

void UiThemeProvider::SetPriority(int priority) {
    if (priority == priority_) return;
    priority_ = priority;
    EnsureRegistered();
    themeChanged_.Raise();
}

void UiThemeProvider::OnEnable() {
    observed_.Observe(theme_);
    EnsureRegistered();
}

void UiThemeProvider::OnDisable() { Unregister(); }

void UiThemeProvider::OnDestroy() { Unregister(); }

void UiThemeProvider::EnsureRegistered() {
    // An existing registration is kept, so it retains its order number and callers may repeat this
    // freely.
    if (!registration_ && IsActiveAndEnabled()) registration_ = UiThemeResolver::Register(this);
}

void UiThemeProvider::Unregister() {
    // Moving the pointer out empties registration_ before Dispose raises Changed, so listeners
    // already see IsRegistered as false, and a second call from OnDestroy or the destructor finds
    // nothing to dispose.
    if (auto registration = std::move(registration_)) registration->Dispose();
    observed_.StopObserving();
}

void UiThemeProvider::OnAssetChanged() {
    // Observe again, so a sub-asset added to or replaced in the theme is picked up.
    observed_.StopObserving();
    observed_.Observe(theme_);
    EnsureRegistered();
    themeChanged_.Raise();
}

} // namespace Runtime::UI::Theme
