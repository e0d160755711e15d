#pragma once
#include <array>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Render/Renderer.h"

namespace Engine {

class Camera;
namespace UI {
class Sprite;
}

// A sprite from the sprite registry drawn as a flat quad in the 3D view: in its object's
// XY plane, sized by the sprite's pixels per unit around its pivot, tinted by Color times
// the optional material's main colour. Sprites draw after the opaque geometry, blended,
// depth-tested without writing depth, in ascending SortingOrder (far to near within an
// order). Unlit, no shadows; both faces show.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    const std::shared_ptr<const UI::Sprite>& GetSprite() const { return sprite_; }
    // Null draws nothing.
    void SetSprite(std::shared_ptr<const UI::Sprite> sprite);
    glm::vec4 Color() const { return color_; }
    void SetColor(const glm::vec4& color);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    // The sprite's size in world units before the transform's scale; zero without a sprite.
    static glm::vec2 SpriteSize(const UI::Sprite& sprite);
    // The quad in the object's space (zero depth); a point at the origin without a sprite.
    Bounds LocalBounds() const;
    Bounds WorldBounds() const override;
    // The quad's world corners: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // Color times the material's main colour (white without a material).
    glm::vec4 DrawColor() const;

    // The sprites a camera draws, in drawing order: drawn, with a sprite, in the camera's
    // culling mask. Fills out (cleared first) so a caller can keep its storage.
    static void CollectDrawn(const Camera& camera, std::vector<SpriteRenderer*>& out);

private:
    std::shared_ptr<const UI::Sprite> sprite_;
    glm::vec4 color_{1.0f};
    int sortingOrder_ = 0;
};

} // namespace Engine
