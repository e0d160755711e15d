#pragma once
#include "Engine/UI/Graphics/Graphic.h"

namespace Runtime::UI::Mobile {

// The stick figure on the jump or run button, drawn in the graphic's colour from discs
// and round-ended lines laid out in fractions of its rectangle.
class MovementIconGraphic final : public Engine::UI::Graphic {
public:
    MovementIconGraphic();

    // Set by the scene builder: the jump figure when true, the runner when false.
    bool IsJump = false;

protected:
    void OnPopulateMesh(Engine::UI::VertexHelper& vertexHelper) override;
};

} // namespace Runtime::UI::Mobile
