#pragma once
#include "Engine/UI/Graphics/Graphic.h"

namespace Runtime::UI::Guidance {

// The edge badge: a ring, a dark disc inside it and an arrow pointing along +x; the
// overlay turns the badge toward its target. The graphic's own colour is not used.
class TutorialDirectionIndicatorGraphic final : public Engine::UI::Graphic {
public:
    static constexpr int DiscSegments = 32;

    Engine::UI::Color backgroundColor{0.035f, 0.09f, 0.16f, 0.94f};
    Engine::UI::Color arrowColor{1.0f, 0.86f, 0.12f, 1.0f};

    // Sets both colours and rebuilds the mesh.
    void SetColors(const Engine::UI::Color& background, const Engine::UI::Color& arrow);

protected:
    void OnPopulateMesh(Engine::UI::VertexHelper& vertexHelper) override;
};

} // namespace Runtime::UI::Guidance
