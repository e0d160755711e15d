#pragma once
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/UI/Theme/UiThemeComponent.h"
#include "Runtime/UI/Theme/UiTypographyConfig.h"

namespace Runtime::UI::Theme {

// Binds a label to the theme's text style of its variant. Inside a themed button the
// button's label colour wins.
class UiTextThemeComponent final : public UiThemeComponent {
public:
    void Bind(Engine::UI::TextLabel* text, UiTextVariant variant);
    UiTextVariant Variant() const { return variant_; }
    void SetVariant(UiTextVariant variant);

protected:
    void ApplyTheme(const UiThemeConfig& theme) override;

private:
    Engine::WeakRef<Engine::UI::TextLabel> text_;
    UiTextVariant variant_ = UiTextVariant::Body;
};

} // namespace Runtime::UI::Theme
