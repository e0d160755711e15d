#pragma once
#include <glm/vec2.hpp>

#include "Engine/Scene/Component.h"
#include "Engine/UI/ScreenInfo.h"

namespace Engine::UI {

class Canvas;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Sets the scale factor of the screen canvas on its object every frame: a constant
// factor, or the screen's size against a reference resolution (matching width, height
// or a blend of both on a log scale), or a physical size from the screen's DPI.
class CanvasScaler final : public Component {
public:
    ScaleMode UiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor > 0 ? factor : 1.0f; }
    glm::vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const glm::vec2& resolution);
    ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
    // 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value > 0 ? value : 100.0f; }
    // Constant physical size: UI units per inch and the DPI used when the screen reports none.
    float PhysicalUnitsPerInch() const { return unitsPerInch_; }
    void SetPhysicalUnitsPerInch(float value) { unitsPerInch_ = value > 0 ? value : 96.0f; }
    float FallbackScreenDpi() const { return fallbackDpi_; }
    void SetFallbackScreenDpi(float dpi) { fallbackDpi_ = dpi > 0 ? dpi : 96.0f; }

    // The factor for a screen area of this size in pixels.
    float ComputeScaleFactor(const glm::vec2& screenSize, float dpi) const;
    void Handle(Canvas& canvas, const ScreenInfo& screen);

private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    glm::vec2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float referencePixelsPerUnit_ = 100.0f;
    float unitsPerInch_ = 96.0f;
    float fallbackDpi_ = 96.0f;
};

} // namespace Engine::UI
