#pragma once
#include "Engine/UI/Controls/Slider.h"
#include "Engine/UI/Graphics/Image.h"
#include "Runtime/UI/Theme/UiThemeComponent.h"

namespace Runtime::UI::Theme {

// Styles a slider: a 10-unit track inset 14 units from both ends, an accent fill and a
// handle, drawn from the widget sprites when the palette tints masks.
class UiSliderThemeComponent final : public UiThemeComponent {
public:
    void Bind(Engine::UI::Slider* slider, Engine::UI::Image* track, Engine::UI::Image* fill,
              Engine::UI::Image* handle);

protected:
    void ApplyTheme(const UiThemeConfig& theme) override;

private:
    Engine::WeakRef<Engine::UI::Slider> slider_;
    Engine::WeakRef<Engine::UI::Image> track_;
    Engine::WeakRef<Engine::UI::Image> fill_;
    Engine::WeakRef<Engine::UI::Image> handle_;
};

} // namespace Runtime::UI::Theme
