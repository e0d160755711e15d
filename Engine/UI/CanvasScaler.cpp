/*
 * Turns a screen size and DPI into one scale factor and stores it, with the pixels per unit, on a
 * canvas. Handle chooses the area to measure and passes it to ComputeScaleFactor, which changes no
 * state. World-space canvases are left untouched.
 */
#include "Engine/UI/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "Engine/UI/Canvas.h"
#include "Engine/Render/Camera.h"

namespace Engine::UI {

void CanvasScaler::SetReferenceResolution(const glm::vec2& resolution) {
    // At least 1 per axis, because ComputeScaleFactor divides by both.
    referenceResolution_ = {std::max(1.0f, resolution.x), std::max(1.0f, resolution.y)};
}

void CanvasScaler::SetMatchWidthOrHeight(float match) { match_ = std::clamp(match, 0.0f, 1.0f); }

float CanvasScaler::ComputeScaleFactor(const glm::vec2& screenSize, float dpi) const {
    switch (mode_) {
    case ScaleMode::ConstantPixelSize:
        return scaleFactor_;
    case ScaleMode::ConstantPhysicalSize: {
        // A DPI of zero or less selects the fallback; 192 DPI at 96 units per inch gives 2.
        const float screenDpi = dpi > 0 ? dpi : fallbackDpi_;
        return screenDpi / unitsPerInch_;
    }
    case ScaleMode::ScaleWithScreenSize:
        break;
    }
    // The floor of 1 keeps the logarithms below finite for an empty screen.
    const float w = std::max(1.0f, screenSize.x), h = std::max(1.0f, screenSize.y);
    switch (matchMode_) {
    case ScreenMatchMode::Expand:
        // For 1600x600 against 800x600 the ratios are 2 and 1: Expand takes 1, Shrink 2.
        return std::min(w / referenceResolution_.x, h / referenceResolution_.y);
    case ScreenMatchMode::Shrink:
        return std::max(w / referenceResolution_.x, h / referenceResolution_.y);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // A log-scale blend, so matching halfway between a wider and a taller screen is fair.
    const float logWidth = std::log2(w / referenceResolution_.x);
    const float logHeight = std::log2(h / referenceResolution_.y);
    // With those ratios the logs are 1 and 0, so a match of 0.5 gives about 1.41.
    return std::pow(2.0f, logWidth + (logHeight - logWidth) * match_);
}

void CanvasScaler::Handle(Canvas& canvas, const ScreenInfo& screen) {
    if (canvas.GetRenderMode() == RenderMode::WorldSpace) return;
    glm::vec2 size(static_cast<float>(screen.Width), static_cast<float>(screen.Height));
    if (canvas.GetRenderMode() == RenderMode::ScreenSpaceCamera && canvas.WorldCamera())
        size = canvas.WorldCamera()->PixelRect().Size();
    canvas.SetScaleFactor(ComputeScaleFactor(size, screen.Dpi));
    canvas.SetReferencePixelsPerUnit(referencePixelsPerUnit_);
}

} // namespace Engine::UI
