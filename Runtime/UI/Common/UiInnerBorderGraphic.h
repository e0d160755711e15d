#pragma once
#include "Engine/UI/Graphics/Graphic.h"

namespace Runtime::UI::Common {

// A rectangular frame of a given thickness drawn inside its own rectangle: the inner
// border of themed buttons, panels, slots and bars, and the quality mark of item slots.
// Never a ray-cast target.
class UiInnerBorderGraphic final : public Engine::UI::Graphic {
public:
    UiInnerBorderGraphic();

    float Thickness() const { return thickness_; }
    // Stores the colour and the thickness (at least 0), and is enabled only when both
    // the thickness and the colour's alpha are above 0.
    void SetStyle(const Engine::UI::Color& borderColor, float thickness);

protected:
    void OnPopulateMesh(Engine::UI::VertexHelper& vertexHelper) override;

private:
    float thickness_ = 1.0f;
};

} // namespace Runtime::UI::Common
