#pragma once
#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Component.h"
#include "Engine/Render/Rect.h"

namespace Engine {
class Camera;
class Transform;
}

namespace Engine::UI {


enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

// Components on a rect transform's object that want to hear when its size changed.
class IRectTransformDimensionsListener {
public:
    virtual ~IRectTransformDimensionsListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

// The layout rectangle of a UI object, placed inside its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of its own rectangle) and offsets. It
// drives the object's Transform: the local position is the anchor reference point plus
// the anchored position, so rotation and scale stay on the Transform.
//
// Reparent UI objects with RectTransform::SetParent, which keeps the anchored position
// (with worldPositionStays false); a plain Transform::SetParent keeps the local position
// and the anchored position is read back from it.
class RectTransform final : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    glm::vec2 AnchorMin() const;
    glm::vec2 AnchorMax() const;
    glm::vec2 Pivot() const;
    glm::vec2 AnchoredPosition() const;
    glm::vec3 AnchoredPosition3D() const;
    glm::vec2 SizeDelta() const;
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    glm::vec3 LocalScale() const;

    void SetAnchorMin(const glm::vec2& value);
    void SetAnchorMax(const glm::vec2& value);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& value);
    void SetAnchoredPosition(const glm::vec2& value);
    // Keeps the depth (local z) apart from the 2D placement.
    void SetAnchoredPosition3D(const glm::vec3& value);
    void SetSizeDelta(const glm::vec2& value);
    void SetOffsetMin(const glm::vec2& value);
    void SetOffsetMax(const glm::vec2& value);
    void SetLocalScale(const glm::vec3& value);

    // The rectangle in local space (the pivot is the origin).
    Rect GetRect() const;
    glm::vec2 Size() const { return GetRect().Size(); }

    // Makes the rectangle `size` long along the axis without moving its anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge and places the rectangle inset from it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Stretches over the parent with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    RectTransform* ParentRect() const;
    // Keeps the anchored position and size when worldPositionStays is false.
    void SetParent(RectTransform* parent, bool worldPositionStays = false);

    // Corners bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    std::array<glm::vec3, 4> GetWorldCorners() const;

    // Raised after the rectangle's size changed (also from a parent's change).
    Event<> DimensionsChanged;

    // A screen point (pixels, bottom-left origin) on the rectangle's plane, in its local
    // space. camera is null for screen-overlay canvases. False when the ray misses the
    // plane (edge-on or behind the camera).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint,
                                                   const Camera* camera, glm::vec2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint,
                                                   const Camera* camera, glm::vec3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint,
                                             const Camera* camera);

    static RectTransform* Of(const Transform& transform);
    static RectTransform* Of(const GameObject& object);

    void OnEnable() override;
    void OnDisable() override;

protected:
    bool CanDisable() const override { return false; }

private:
    void Sync() const;
    void Recalculate(bool force = false);
    void OnParentRectChanged();
    glm::vec2 ComputeAnchorReference(const Rect& parentRect) const;

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};

    // Derived state, refreshed when something it depends on changes.
    mutable bool initialized_ = false;
    mutable const Transform* cachedParent_ = nullptr;
    mutable glm::vec2 anchorReference_{0.0f};
    mutable Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
};

} // namespace Engine::UI
