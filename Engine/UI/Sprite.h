#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Engine/Render/Rect.h"
#include "Engine/UI/Texture.h"

namespace Engine::UI {

// A named region of a texture with optional 9-slice borders (in texture pixels:
// x = left, y = bottom, z = right, w = top) and its pixels-per-unit density.
class Sprite {
public:
    // A rect of zero size means the whole texture.
    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect = {}, glm::vec4 border = {},
           float pixelsPerUnit = 100.0f, glm::vec2 pivot = {0.5f, 0.5f});

    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture> texture, Rect rect = {},
                                          glm::vec4 border = {}, float pixelsPerUnit = 100.0f);

    const std::string& Name() const { return name_; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    const Rect& PixelRect() const { return rect_; }
    const glm::vec4& Border() const { return border_; }
    bool HasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    const glm::vec2& Pivot() const { return pivot_; }

    // Texture coordinates of the sprite's rect (x0, y0, x1, y1) and of the rect inset by
    // the borders.
    glm::vec4 OuterUv() const;
    glm::vec4 InnerUv() const;

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    glm::vec4 border_;
    float pixelsPerUnit_;
    glm::vec2 pivot_;
};

} // namespace Engine::UI
