#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/RectTransform.h"

namespace Runtime::UI::Common {

// Sizes a progress bar's fill (this object's rectangle) inside its track by revealing it
// through a clipping rectangle that grows from the track's leading edge.
class GardenProgressFill final : public Engine::Behaviour, public Engine::UI::IRectTransformDimensionsListener {
public:
    // Set by the scene builder.
    Engine::WeakRef<Engine::UI::RectTransform> Track;
    Engine::WeakRef<Engine::UI::RectTransform> Clip;
    // Gap between track and fill on every side.
    float Inset = 4.0f;
    // The fill's leading end is rounded: it never gets narrower than two heights.
    bool RoundedLeadingEdge = false;

    float Value() const { return value_; }
    // Clamped to 0..1, then laid out.
    void SetValue(float progress);
    void Layout();

    void OnEnable() override { Layout(); }
    void OnRectTransformDimensionsChange() override;

private:
    float value_ = 0.0f;
    bool layingOut_ = false;
};

} // namespace Runtime::UI::Common
