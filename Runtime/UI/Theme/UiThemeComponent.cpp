/*
 * Decides when a themed element is restyled. Resolver changes and changes of the override's assets
 * pass through ApplyAutomatically, which does nothing outside play unless the edit-mode switch is
 * on; SetThemeOverride and ApplyThemeNow skip that gate.
 */
#include "Runtime/UI/Theme/UiThemeComponent.h"

#include "Engine/DI/Container.h"
#include "Runtime/UI/Theme/UiThemeResolver.h"

namespace Runtime::UI::Theme {

namespace {
bool applyInEditMode = false;
}

UiThemeComponent::UiThemeComponent() : observedOverride_([this] { OnOverrideChanged(); }) {}

UiThemeComponent::~UiThemeComponent() = default;

bool UiThemeComponent::ApplyInEditMode() { return applyInEditMode; }
void UiThemeComponent::SetApplyInEditMode(bool value) { applyInEditMode = value; }

void UiThemeComponent::SetThemeOverride(std::shared_ptr<const UiThemeConfig> theme) {
    observedOverride_.StopObserving();
    themeOverride_ = std::move(theme);
    // While inactive, only the pointer is stored; OnEnable starts the observing.
    if (IsActiveAndEnabled()) observedOverride_.Observe(themeOverride_);
    ApplyThemeNow();
}

void UiThemeComponent::ApplyThemeNow() {
    if (auto theme = UiThemeResolver::Resolve(themeOverride_)) ApplyTheme(*theme);
}

void UiThemeComponent::OnEnable() {
    // A repeated enable must not add a second handler, or each resolver change would apply the
    // theme twice.
    if (!resolverHandler_.IsActive())
        resolverHandler_ = UiThemeResolver::Changed().Add([this] { ApplyAutomatically(); });
    observedOverride_.Observe(themeOverride_);
    ApplyAutomatically();
}

void UiThemeComponent::OnDisable() {
    resolverHandler_.Reset();
    observedOverride_.StopObserving();
}

void UiThemeComponent::OnValidate() {
    observedOverride_.StopObserving();
    if (IsActiveAndEnabled()) observedOverride_.Observe(themeOverride_);
    if (Enabled()) ApplyAutomatically();
}

void UiThemeComponent::ApplyAutomatically() {
    if (IsPlaying() || applyInEditMode) ApplyThemeNow();
}

void UiThemeComponent::OnOverrideChanged() {
    // Observe alone would add new sub-assets but keep listening to replaced ones, so the list is
    // rebuilt from nothing.
    observedOverride_.StopObserving();
    observedOverride_.Observe(themeOverride_);
    ApplyAutomatically();
}

} // namespace Runtime::UI::Theme
