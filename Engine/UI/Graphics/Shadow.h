#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/UI/Graphics/BaseMeshEffect.h"

namespace Engine::UI {

// A copy of the graphic's mesh drawn behind it, offset by the distance, in the effect
// colour (times the graphic's own alpha when useGraphicAlpha).
class Shadow : public BaseMeshEffect {
public:
    Color EffectColor() const { return effectColor_; }
    void SetEffectColor(const Color& color);
    glm::vec2 EffectDistance() const { return effectDistance_; }
    // Each axis is capped at 600 units.
    void SetEffectDistance(const glm::vec2& distance);
    bool UseGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool value);

    void ModifyMesh(VertexHelper& vertexHelper) override;

protected:
    // Appends a shifted, recoloured copy of verts[start, end) to verts.
    void ApplyShadow(std::vector<UIVertex>& verts, std::size_t start, std::size_t end, float x, float y) const;

private:
    Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance_{1.0f, -1.0f};
    bool useGraphicAlpha_ = true;
};

} // namespace Engine::UI
