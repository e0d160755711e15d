#pragma once
#include <glm/vec2.hpp>

#include "Engine/Render/Rect.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/Graphics/RawImage.h"

namespace Runtime::UI::Common {

// Scales a window laid out at DesignSize (on its layout root, whose parent is the
// full-screen canvas area) to fit the screen's safe area, centred in it, and stretches
// an optional full-screen background over the whole parent without distortion.
class GardenWindowFit final : public Engine::Behaviour {
public:
    glm::vec2 DesignSize{1600.0f, 900.0f};
    // Set by the scene builder; optional.
    Engine::WeakRef<Engine::UI::RawImage> FullscreenBackground;

    // Unforced, nothing happens while the safe area, the parent's size and the layout's
    // size are what the last fit was made for.
    void Fit(bool force);

    void OnEnable() override { Fit(true); }
    void LateUpdate() override { Fit(false); }

private:
    void FitBackground(const Engine::UI::RectTransform& layout, const Engine::UI::RectTransform& parent);

    Engine::Rect lastSafeArea_{};
    glm::vec2 lastParentSize_{-1.0f, -1.0f};
};

} // namespace Runtime::UI::Common
