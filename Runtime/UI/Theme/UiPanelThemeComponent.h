#pragma once
#include "Engine/UI/Graphics/Image.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Theme/UiPanelStyle.h"
#include "Runtime/UI/Theme/UiThemeComponent.h"

namespace Runtime::UI::Theme {

// Binds a panel's background and border to the theme's panel style of its variant.
class UiPanelThemeComponent final : public UiThemeComponent {
public:
    void Bind(Engine::UI::Image* background, Common::UiInnerBorderGraphic* border, UiPanelVariant variant);
    UiPanelVariant Variant() const { return variant_; }
    void SetVariant(UiPanelVariant variant);

protected:
    void ApplyTheme(const UiThemeConfig& theme) override;

private:
    Engine::WeakRef<Engine::UI::Image> background_;
    Engine::WeakRef<Common::UiInnerBorderGraphic> border_;
    UiPanelVariant variant_ = UiPanelVariant::Primary;
};

} // namespace Runtime::UI::Theme
