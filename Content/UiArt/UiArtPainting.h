#pragma once
// Shared by the UI art painters; not part of the art's interface.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine/UI/Painter.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/SpriteRegistry.h"

namespace Content::UiArt {

inline Engine::UI::Color Grey(float value, float alpha = 1.0f) { return {value, value, value, alpha}; }

// A leaf: a polygon rounded out from a base point towards a tip.
inline Engine::UI::Shape LeafShape(glm::vec2 base, glm::vec2 tip, float width) {
    const glm::vec2 axis = tip - base;
    const glm::vec2 side = glm::vec2(-axis.y, axis.x) / std::max(1e-3f, std::sqrt(axis.x * axis.x + axis.y * axis.y));
    std::vector<glm::vec2> points;
    for (int i = 0; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        points.push_back(base + axis * t + side * (width * std::sin(t * 3.14159f)));
    }
    for (int i = 7; i >= 1; --i) {
        const float t = static_cast<float>(i) / 8.0f;
        points.push_back(base + axis * t - side * (width * std::sin(t * 3.14159f)));
    }
    return Engine::UI::Shape::Polygon(points);
}

void AddStyleArt(Engine::UI::SpriteRegistry& registry);
void AddIconArt(Engine::UI::SpriteRegistry& registry);
void AddNotePageArt(Engine::UI::SpriteRegistry& registry);
void AddTitleArt(Engine::UI::SpriteRegistry& registry);
void AddZombieArt(Engine::UI::SpriteRegistry& registry);
void AddPromptArt(Engine::UI::SpriteRegistry& registry);

} // namespace Content::UiArt
