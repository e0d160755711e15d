/*
 * Joins the themed look of a progress bar with its current value. Bind stores the parts and the
 * variant, then styles the bar and shows the value. A theme change comes in through ApplyTheme,
 * which hands the live parts to UiThemeApplier and then shows the value again. SetNormalizedValue
 * skips the styling and only moves the fill and rewrites the label.
 */
#include "Runtime/UI/Theme/UiProgressBarThemeComponent.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Maths.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/RectTransform.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"

namespace Runtime::UI::Theme {

namespace {
using Engine::Math::Clamp01;
} // namespace

void UiProgressBarThemeComponent::Bind(Engine::UI::Image* track, Engine::UI::Image* fill,
                                       Common::UiInnerBorderGraphic* border, Engine::UI::TextLabel* label,
                                       UiProgressBarVariant variant) {
    track_ = track;
    fill_ = fill;
    border_ = border;
    label_ = label;
    variant_ = variant;
    ApplyThemeNow();
    // Shows the value even when ApplyTheme returned early for want of styles or a palette.
    ShowValue();
}

void UiProgressBarThemeComponent::SetVariant(UiProgressBarVariant variant) {
    variant_ = variant;
    ApplyThemeNow();
}

void UiProgressBarThemeComponent::SetNormalizedValue(float value) {
    normalizedValue_ = Clamp01(value);
    ShowValue();
}

void UiProgressBarThemeComponent::ApplyTheme(const UiThemeConfig& theme) {
    // Only the track and the border have a fallback lookup. An unbound fill or label stays empty
    // and is skipped.
    if (!track_) track_ = GetComponent<Engine::UI::Image>();
    if (!border_) border_ = GetComponentInChildren<Common::UiInnerBorderGraphic>(true);
    if (!theme.ProgressBars() || !theme.Palette()) return;
    UiThemeApplier::ApplyProgressBar(track_.GetLive(), fill_.GetLive(), border_.GetLive(), label_.GetLive(),
                                     &theme.ProgressBars()->Get(variant_), theme.Palette().get());
    ShowValue();
}

void UiProgressBarThemeComponent::ShowValue() {
    const float value = Clamp01(normalizedValue_);
    if (auto* fill = fill_.GetLive()) {
        auto& rect = *fill->GetComponent<Engine::UI::RectTransform>();
        // The right anchor carries the value and zero offsets pin the edge to it: with the left
        // anchor at 0, a value of 0.25 fills a quarter of the parent's width at any size.
        rect.SetAnchorMax({value, rect.AnchorMax().y});
        rect.SetOffsetMin({0, 0});
        rect.SetOffsetMax({0, 0});
    }
    // With the default rounding mode nearbyint sends halves to the even number, so 0.125 reads
    // "12%" and 0.375 reads "38%".
    if (auto* label = label_.GetLive(); label && showPercentage_)
        label->SetText(std::to_string(static_cast<int>(std::nearbyint(value * 100.0f))) + "%");
}

} // namespace Runtime::UI::Theme
