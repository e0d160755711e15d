#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Render/Renderer.h"

namespace Engine {

// A camera-facing strip through a list of points, its width and colour running from
// start to end (alpha included). Unlit; it never casts shadows.
class LineRenderer : public Renderer {
public:
    LineRenderer();

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    // An index outside 0..PositionCount-1 is logged and ignored (GetPosition gives zero).
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
    const std::vector<glm::vec3>& Positions() const { return positions_; }

    // World-space points, or points in this object's space.
    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    void SetStartWidth(float width) { startWidth_ = width; }
    void SetEndWidth(float width) { endWidth_ = width; }
    float WidthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float multiplier) { widthMultiplier_ = multiplier; }
    glm::vec4 StartColor() const { return startColor_; }
    glm::vec4 EndColor() const { return endColor_; }
    void SetStartColor(const glm::vec4& color) { startColor_ = color; }
    void SetEndColor(const glm::vec4& color) { endColor_ = color; }

    // The points in world space.
    std::vector<glm::vec3> WorldPositions() const;
    // Width and colour at a fraction 0..1 along the line.
    float WidthAt(float t) const;
    glm::vec4 ColorAt(float t) const;

    Bounds WorldBounds() const override;

private:
    std::vector<glm::vec3> positions_;
    bool useWorldSpace_ = true;
    bool loop_ = false;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    float widthMultiplier_ = 1.0f;
    glm::vec4 startColor_{1.0f};
    glm::vec4 endColor_{1.0f};
};

} // namespace Engine
