/*
 * Turns a region of a texture and its 9-slice borders into texture coordinates. The constructor
 * settles the rect first and then fits the borders to it, so the order of those steps matters. The
 * UV methods divide the stored pixels by the texture's size at the time of the call.
 */
#include "Engine/UI/Sprite.h"

#include <algorithm>

#include <glm/common.hpp>

#include "Engine/Core/Errors.h"

namespace Engine::UI {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, glm::vec4 border, float pixelsPerUnit,
               glm::vec2 pivot)
    : name_(std::move(name)), texture_(std::move(texture)), rect_(rect), border_(border),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f), pivot_(pivot) {
    if (!texture_) throw ArgumentNullError("texture");
    // One side of zero or less is enough to discard the whole rect, its position included.
    if (rect_.Width <= 0 || rect_.Height <= 0)
        rect_ = Rect(0, 0, static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height()));
    // Borders never overlap: each pair is capped at the sprite's size.
    border_ = glm::max(border_, glm::vec4(0.0f));
    if (border_.x + border_.z > rect_.Width) {
        // Both borders shrink by one factor, which keeps their ratio: left 30 and right 10 in a
        // rect 20 wide give k = 0.5, so 15 and 5, with no centre left.
        const float k = rect_.Width / (border_.x + border_.z);
        border_.x *= k;
        border_.z *= k;
    }
    if (border_.y + border_.w > rect_.Height) {
        const float k = rect_.Height / (border_.y + border_.w);
        border_.y *= k;
        border_.w *= k;
    }
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture> texture, Rect rect,
                                       glm::vec4 border, float pixelsPerUnit) {
    return std::make_shared<Sprite>(std::move(name), std::move(texture), rect, border, pixelsPerUnit);
}

glm::vec4 Sprite::OuterUv() const {
    const float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
    return {rect_.XMin() / w, rect_.YMin() / h, rect_.XMax() / w, rect_.YMax() / h};
}

glm::vec4 Sprite::InnerUv() const {
    const float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
    // The far edges move inwards, so right and top are subtracted.
    return {(rect_.XMin() + border_.x) / w, (rect_.YMin() + border_.y) / h, (rect_.XMax() - border_.z) / w,
            (rect_.YMax() - border_.w) / h};
}

} // namespace Engine::UI
