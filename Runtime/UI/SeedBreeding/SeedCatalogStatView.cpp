/*
 * Shows one stat as a bar with a text, either in its authored colours or in a grey unavailable
 * look. Both kinds of bind first go through EnsureReady, so the authored colours and fill width
 * are captured before anything is repainted. They then pass the amount to SetFillAmount, which
 * draws it by image fill, themed bar or anchors, whichever the layout supports.
 */
#include "Runtime/UI/SeedBreeding/SeedCatalogStatView.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Maths.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/UI/Theme/UiProgressBarThemeComponent.h"

namespace Runtime::UI::SeedBreeding {

namespace {

using Engine::Math::Clamp01;

} // namespace

void SeedCatalogStatView::Awake() { EnsureReady(); }

void SeedCatalogStatView::EnsureReady() {
    if (Fill == nullptr || ValueText == nullptr) {
        throw Engine::InvalidOperationError("SeedCatalogStatView requires an authored layout.");
    }
    // Captured once only: a second capture after BindUnavailable would take the grey for the
    // authored colours.
    if (!visualStateCaptured_) Capture();
}

void SeedCatalogStatView::Capture() {
    availableFillColor_ = Fill->GetColor();
    availableTrackColor_ = Track != nullptr ? Track->GetColor() : Engine::UI::Color::Clear();
    availableTextColor_ = ValueText->GetColor();
    if (auto* rect = Fill->GetGameObject().GetComponent<Engine::UI::RectTransform>()) {
        // The authored right anchor stands for a full bar. It has to be read before SetFillAmount
        // moves it; without a rectangle it stays 1.
        fullAnchorMaxX_ = rect->AnchorMax().x;
    }
    visualStateCaptured_ = true;
}

void SeedCatalogStatView::Bind(float normalizedValue, const std::string& valueText) {
    EnsureReady();
    available_ = true;
    normalizedValue_ = Clamp01(normalizedValue);
    // Puts back the authored colours, which an earlier BindUnavailable may have replaced.
    Fill->SetColor(availableFillColor_);
    if (Track != nullptr) Track->SetColor(availableTrackColor_);
    ValueText->SetColor(availableTextColor_);
    ValueText->SetText(valueText);
    SetFillAmount(normalizedValue_);
}

void SeedCatalogStatView::Bind(int value) {
    // Clamped before both uses, so bar and text agree: 3 gives 0.6 and "3/5", 7 gives 1.0 and
    // "5/5".
    const int rating = std::clamp(value, 0, 5);
    Bind(static_cast<float>(rating) / 5.0f, Localization::TextFormat::Of("{0}/5", rating));
}

void SeedCatalogStatView::BindUnavailable() {
    EnsureReady();
    available_ = false;
    // The stored value is 0 although the bar is drawn full below.
    normalizedValue_ = 0.0f;
    Fill->SetColor(DisabledFillColor);
    if (Track != nullptr) Track->SetColor(DisabledFillColor);
    ValueText->SetColor(DisabledTextColor);
    ValueText->SetText(UnavailableText);
    SetFillAmount(1.0f);
}

void SeedCatalogStatView::SetFillAmount(float normalizedValue) {
    if (Fill == nullptr) return;
    Fill->SetFillAmount(normalizedValue);
    if (Fill->GetType() == Engine::UI::Image::Type::Filled && Fill->GetSprite() != nullptr) return;
    // A themed bar keeps the value itself, so a change of theme redraws it where it was.
    Engine::GameObject* parent = Fill->GetGameObject().Parent();
    if (auto* themed = parent != nullptr ? parent->GetComponent<Theme::UiProgressBarThemeComponent>() : nullptr) {
        themed->SetShowPercentage(false);
        // Scaled to the authored width: 0.5 with a full anchor of 0.8 is passed on as 0.4.
        themed->SetNormalizedValue(Clamp01(normalizedValue) * fullAnchorMaxX_);
        return;
    }
    // Without a filled sprite the bar is the fill's rectangle, cut at its right anchor.
    auto* rect = Fill->GetGameObject().GetComponent<Engine::UI::RectTransform>();
    if (rect == nullptr) return;
    // With zero offsets the edges sit exactly on the anchors, so the anchors alone set the width.
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    const float left = rect->AnchorMin().x;
    // With left at 0.1 and full at 0.9, a value of 0.5 puts the right anchor at 0.5; a value of 0
    // leaves no width.
    rect->SetAnchorMax({left + Clamp01(normalizedValue) * (fullAnchorMaxX_ - left), rect->AnchorMax().y});
}

} // namespace Runtime::UI::SeedBreeding
