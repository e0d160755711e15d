#pragma once
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Theme/UiProgressBarStyle.h"
#include "Runtime/UI/Theme/UiThemeComponent.h"

namespace Runtime::UI::Theme {

// Binds a progress bar to the theme's style of its variant and shows its value: the fill
// spans that fraction of the bar, the label reads the percentage.
class UiProgressBarThemeComponent final : public UiThemeComponent {
public:
    void Bind(Engine::UI::Image* track, Engine::UI::Image* fill, Common::UiInnerBorderGraphic* border,
              Engine::UI::TextLabel* label, UiProgressBarVariant variant);
    UiProgressBarVariant Variant() const { return variant_; }
    void SetVariant(UiProgressBarVariant variant);
    float NormalizedValue() const { return normalizedValue_; }
    // Clamped to 0..1.
    void SetNormalizedValue(float value);
    bool ShowPercentage() const { return showPercentage_; }
    void SetShowPercentage(bool show) { showPercentage_ = show; }

protected:
    void ApplyTheme(const UiThemeConfig& theme) override;

private:
    void ShowValue();

    Engine::WeakRef<Engine::UI::Image> track_;
    Engine::WeakRef<Engine::UI::Image> fill_;
    Engine::WeakRef<Common::UiInnerBorderGraphic> border_;
    Engine::WeakRef<Engine::UI::TextLabel> label_;
    UiProgressBarVariant variant_ = UiProgressBarVariant::Default;
    bool showPercentage_ = true;
    float normalizedValue_ = 0.0f;
};

} // namespace Runtime::UI::Theme
