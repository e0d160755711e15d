#pragma once
#include "Engine/UI/Graphics/Image.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Theme/UiSlotStyle.h"
#include "Runtime/UI/Theme/UiThemeComponent.h"

namespace Runtime::UI::Theme {

// Binds an inventory cell to the theme's slot style of its state.
class UiSlotThemeComponent final : public UiThemeComponent {
public:
    void Bind(Engine::UI::Image* background, Engine::UI::Image* icon, Common::UiInnerBorderGraphic* border,
              UiSlotState state);
    UiSlotState State() const { return state_; }
    // Restyles only when the state changes.
    void SetState(UiSlotState state);

protected:
    void ApplyTheme(const UiThemeConfig& theme) override;

private:
    Engine::WeakRef<Engine::UI::Image> background_;
    Engine::WeakRef<Engine::UI::Image> icon_;
    Engine::WeakRef<Common::UiInnerBorderGraphic> border_;
    UiSlotState state_ = UiSlotState::Normal;
};

} // namespace Runtime::UI::Theme
