#pragma once
#include "Engine/UI/Graphics/Shadow.h"

namespace Engine::UI {

// Four shadows, one towards each diagonal, so the graphic gets an outline.
class Outline final : public Shadow {
public:
    void ModifyMesh(VertexHelper& vertexHelper) override;
};

} // namespace Engine::UI
