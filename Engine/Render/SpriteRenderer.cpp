/*
 * Turns a sprite, its pivot and the object's transform into a world-space quad, and picks and
 * orders the sprites a camera draws. LocalBounds feeds WorldCorners, which feeds WorldBounds, so
 * all three agree on the shape. Setters report real changes through MarkRenderChanged;
 * CollectDrawn starts from the base class's list of enabled sprites.
 */
#include "Engine/Render/SpriteRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "Engine/Render/Camera.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Sprite.h"

namespace Engine {

SpriteRenderer::SpriteRenderer() : Renderer(RendererKind::Sprite) {
    SetShadowCasting(ShadowCastingMode::Off);
    SetReceiveShadows(false);
}

void SpriteRenderer::SetSprite(std::shared_ptr<const UI::Sprite> sprite) {
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    MarkRenderChanged();
}

void SpriteRenderer::SetColor(const glm::vec4& color) {
    if (color_ == color) return;
    color_ = color;
    MarkRenderChanged();
}

void SpriteRenderer::SetSortingOrder(int order) {
    if (sortingOrder_ == order) return;
    sortingOrder_ = order;
    MarkRenderChanged();
}

glm::vec2 SpriteRenderer::SpriteSize(const UI::Sprite& sprite) {
    const Rect& rect = sprite.PixelRect();
    return glm::vec2(rect.Width, rect.Height) / sprite.PixelsPerUnit();
}

// The pivot is a fraction of the size. A 64 x 32 pixel sprite at 32 pixels per unit measures 2 x
// 1; with pivot (0.5, 0) it spans x from -1 to 1 and y from 0 to 1.
Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite_) return Bounds{};
    const glm::vec2 size = SpriteSize(*sprite_);
    const glm::vec2 pivot = sprite_->Pivot();
    const glm::vec2 min = -pivot * size;
    return Bounds::FromMinMax({min, 0.0f}, {min + size, 0.0f});
}

std::array<glm::vec3, 4> SpriteRenderer::WorldCorners() const {
    const Bounds local = LocalBounds();
    const glm::vec3 lo = local.Min(), hi = local.Max();
    const Transform& transform = GetTransform();
    return {transform.TransformPoint({lo.x, lo.y, 0.0f}), transform.TransformPoint({lo.x, hi.y, 0.0f}),
            transform.TransformPoint({hi.x, hi.y, 0.0f}), transform.TransformPoint({hi.x, lo.y, 0.0f})};
}

Bounds SpriteRenderer::WorldBounds() const {
    const auto corners = WorldCorners();
    // Starts from a real corner, so the world origin is not pulled into the box. Using all four
    // corners keeps it right for rotated quads.
    Bounds bounds = Bounds::FromMinMax(corners[0], corners[0]);
    for (const glm::vec3& corner : corners) bounds.Encapsulate(corner);
    return bounds;
}

glm::vec4 SpriteRenderer::DrawColor() const { return color_ * EffectiveMainColor(0); }

void SpriteRenderer::CollectDrawn(const Camera& camera, std::vector<SpriteRenderer*>& out) {
    out.clear();
    for (Renderer* base : ActiveRenderers(RendererKind::Sprite)) {
        // Relies on each renderer registered under the Sprite kind being a SpriteRenderer.
        auto* sprite = static_cast<SpriteRenderer*>(base);
        if (!sprite->IsDrawn() || !sprite->sprite_) continue;
        if (!LayerMask::Contains(camera.CullingMask(), sprite->GetGameObject().Layer())) continue;
        out.push_back(sprite);
    }
    // Later draws blend over earlier ones: low orders first, then the far before the near.
    const glm::vec3 eye = camera.GetTransform().Position();
    const glm::vec3 forward = camera.GetTransform().Forward();
    // Distance along the view direction, not straight-line distance, measured at the object's
    // position rather than the quad's centre. It is negative behind the camera.
    auto depth = [&](const SpriteRenderer* s) { return glm::dot(s->GetTransform().Position() - eye, forward); };
    auto before = [&](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        return depth(a) > depth(b);
    };
    // Stable, and without the buffer a stable sort takes each frame.
    for (std::size_t i = 1; i < out.size(); ++i) {
        // Insertion sort: orders 2, 0, 1 become 0, 2, 1 and then 0, 1, 2. Equal sprites never swap
        // because before() is strict. Cost is near linear for an almost sorted list but quadratic
        // for a reversed one.
        for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
    }
}

} // namespace Engine
