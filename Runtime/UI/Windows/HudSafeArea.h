#pragma once
#include "Engine/Render/Rect.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine::UI { class RectTransform; }

namespace Runtime::UI::Windows {

// Keeps its HUD rectangle on the screen's safe area (clear of notches and system bars):
// its anchors follow the safe area and its offsets stay 0. Applied when enabled and
// again every frame, so a rotation or a new safe area takes effect in the next frame.
class HudSafeArea final : public Engine::Behaviour {
public:
    void OnEnable() override;
    void Update() override;

    void Apply();

private:
    Engine::WeakRef<Engine::UI::RectTransform> rectTransform_;
    Engine::Rect lastArea_{};
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

} // namespace Runtime::UI::Windows
