/*
 * Stores a line's points and answers questions about its shape: world positions, width and colour
 * along it, and the box around it. WorldBounds builds on WorldPositions and WidthAt, so it follows
 * the space setting and the width multiplier.
 */
#include "Engine/Render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

LineRenderer::LineRenderer() : Renderer(RendererKind::Line) {
    SetSharedMaterial(Material::DefaultUnlit());
    SetShadowCasting(ShadowCastingMode::Off);
}

// A negative count becomes 0; converted to size_t directly it would turn into a huge size.
// Shrinking drops points from the end, and growing keeps the existing ones.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer " + Describe() + ": position index " + std::to_string(index) + " is outside 0.." +
                   std::to_string(PositionCount() - 1));
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
    return positions_[static_cast<std::size_t>(index)];
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace_) return positions_;
    std::vector<glm::vec3> world;
    world.reserve(positions_.size());
    const Transform& transform = GetTransform();
    // Points are stored in object space here, so they are transformed anew on each call and follow
    // the object as it moves.
    for (const auto& p : positions_) world.push_back(transform.TransformPoint(p));
    return world;
}

float LineRenderer::WidthAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return (startWidth_ + (endWidth_ - startWidth_) * t) * widthMultiplier_;
}

glm::vec4 LineRenderer::ColorAt(float t) const { return glm::mix(startColor_, endColor_, std::clamp(t, 0.0f, 1.0f)); }

Bounds LineRenderer::WorldBounds() const {
    const auto points = WorldPositions();
    if (points.empty()) return Bounds(GetTransform().Position(), glm::vec3(0.0f));
    Bounds bounds(points.front(), glm::vec3(0.0f));
    for (const auto& p : points) bounds.Encapsulate(p);
    // Width changes linearly, so its largest magnitude is at one of the ends. Half of it is added
    // on each side: the default width 0.1 grows every extent by 0.05. The absolute value keeps a
    // negative width from shrinking the box.
    bounds.Extents += glm::vec3(0.5f * std::max(std::abs(WidthAt(0.0f)), std::abs(WidthAt(1.0f))));
    return bounds;
}

} // namespace Engine
