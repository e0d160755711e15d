#pragma once
#include "Engine/UI/Color.h"

namespace Engine::UI {

// The tints of a selectable's states. Tints multiply the target graphic's colour (times
// the multiplier), so values above 1 brighten it; changes fade over fadeDuration
// seconds of real time.
struct ColorBlock {
    Color NormalColor = Color::White();
    Color HighlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color PressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color SelectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color DisabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float ColorMultiplier = 1.0f;
    float FadeDuration = 0.1f;

    // The toolkit's default tints.
    static constexpr ColorBlock Default() { return {}; }
    bool operator==(const ColorBlock&) const = default;
};

} // namespace Engine::UI
