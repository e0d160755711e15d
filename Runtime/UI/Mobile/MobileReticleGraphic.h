#pragma once
#include "Engine/UI/Graphics/Graphic.h"

namespace Runtime::UI::Mobile {

// The touch aim's rings: a dark outer ring, a gold inner ring and a centre dot, brighter
// while the aim rests on something the player can act on. Fixed colours; the graphic's
// own colour is not used.
class MobileReticleGraphic final : public Engine::UI::Graphic {
public:
    static constexpr int Segments = 40;
    static constexpr Engine::UI::Color32 OuterColor{24, 45, 24, 245};
    static constexpr Engine::UI::Color32 FocusedColor{255, 216, 76, 255};
    static constexpr Engine::UI::Color32 IdleColor{243, 194, 70, 225};

    MobileReticleGraphic();

    bool Focused() const { return focused_; }
    // Redraws only on a change.
    void SetFocused(bool focused);

protected:
    void OnPopulateMesh(Engine::UI::VertexHelper& vertexHelper) override;

private:
    bool focused_ = false;
};

} // namespace Runtime::UI::Mobile
