#pragma once
#include <memory>

#include "Engine/Platform/IApplication.h"
#include "Engine/Scene/Behaviour.h"
#include "Runtime/UI/Theme/UiThemeAssetObserver.h"
#include "Runtime/UI/Theme/UiThemeConfig.h"

namespace Engine::DI {
class Container;
}

namespace Runtime::UI::Theme {

// Base of the components that bind one UI element to the theme. While enabled it
// re-applies the theme (or its own override) whenever the resolver or the override's
// assets change; Bind and the setters of the subclasses apply at once.
class UiThemeComponent : public Engine::Behaviour {
public:
    UiThemeComponent();
    ~UiThemeComponent() override;

    // Outside play, automatic re-application happens only with this on.
    static bool ApplyInEditMode();
    static void SetApplyInEditMode(bool value);

    const std::shared_ptr<const UiThemeConfig>& ThemeOverride() const { return themeOverride_; }
    void SetThemeOverride(std::shared_ptr<const UiThemeConfig> theme);

    // Applies the resolved theme now, enabled or not; nothing without a theme.
    void ApplyThemeNow();

    // Optional: without an application the game counts as playing.
    void Construct(Engine::IApplication* application) { application_ = application; }
    void OnEnable() override;
    void OnDisable() override;
    // After an edit of its fields: observe the override again and re-apply.
    virtual void OnValidate();

protected:
    virtual void ApplyTheme(const UiThemeConfig& theme) = 0;
    bool IsPlaying() const { return !application_ || application_->IsPlaying(); }

private:
    void ApplyAutomatically();
    void OnOverrideChanged();

    std::shared_ptr<const UiThemeConfig> themeOverride_;
    UiThemeAssetObserver observedOverride_;
    Engine::Subscription resolverHandler_;
    Engine::IApplication* application_ = nullptr;
};

} // namespace Runtime::UI::Theme
