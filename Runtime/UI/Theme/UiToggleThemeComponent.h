#pragma once
#include "Engine/UI/Controls/Toggle.h"
#include "Engine/UI/Graphics/Image.h"
#include "Runtime/UI/Theme/UiThemeComponent.h"

namespace Runtime::UI::Theme {

// Styles a checkbox toggle: its box and checkmark, drawn from the widget sprites when
// the palette tints masks, with a soft green-white hover.
class UiToggleThemeComponent final : public UiThemeComponent {
public:
    void Bind(Engine::UI::Toggle* toggle, Engine::UI::Image* background, Engine::UI::Image* checkmark);

protected:
    void ApplyTheme(const UiThemeConfig& theme) override;

private:
    Engine::WeakRef<Engine::UI::Toggle> toggle_;
    Engine::WeakRef<Engine::UI::Image> background_;
    Engine::WeakRef<Engine::UI::Image> checkmark_;
};

} // namespace Runtime::UI::Theme
