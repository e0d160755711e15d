/*
 * Derives a UI rectangle from its parent's area, anchors, pivot and size delta, and keeps the
 * Transform's local position in step. The anchored position is not stored: it is the local
 * position minus the cached anchor reference. Sync refreshes that cache lazily on first use or
 * after a parent change, and most setters call it before changing a value and then call
 * Recalculate. Recalculate passes changes down to the children before notifying this object's own
 * listeners.
 */
#include "Engine/UI/RectTransform.h"

#include <cmath>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SafeCall.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Layout/LayoutRebuilder.h"
#include "Engine/Render/Camera.h"

namespace Engine::UI {

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

RectTransform* RectTransform::Of(const Transform& transform) {
    return transform.GetGameObject().GetComponent<RectTransform>();
}

RectTransform* RectTransform::Of(const GameObject& object) { return object.GetComponent<RectTransform>(); }

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    return parent ? Of(*parent) : nullptr;
}

// The pivot picks a point between the two anchors. In a parent rectangle from -50 to 50, anchors 0
// and 1 with pivot 0.5 give 0, while both anchors at 0 give -50, the lower edge.
glm::vec2 RectTransform::ComputeAnchorReference(const Rect& parentRect) const {
    const glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parentRect.Position() + parentRect.Size() * anchor;
}

void RectTransform::Sync() const {
    const Transform* parent = GetTransform().Parent();
    // Makes repeated calls cheap. Later changes of the parent's rectangle do not pass through
    // here; they arrive through OnParentRectChanged.
    if (initialized_ && parent == cachedParent_) return;
    auto* self = const_cast<RectTransform*>(this);
    const RectTransform* parentRect = parent ? Of(*parent) : nullptr;
    // GetRect syncs the parent first, so a stale chain of ancestors is brought up to date from the
    // top down.
    const Rect parentArea = parentRect ? parentRect->GetRect() : Rect{};
    const glm::vec2 reference = ComputeAnchorReference(parentArea);
    if (!initialized_) {
        // A local position set before the rect transform existed counts as the anchored one.
        glm::vec3 local = GetTransform().LocalPosition();
        // With a reference of (-50, -50), an earlier local position of (10, 0) becomes (-40, -50),
        // and AnchoredPosition then reads back (10, 0).
        local.x += reference.x;
        local.y += reference.y;
        if (local != GetTransform().LocalPosition()) self->GetTransform().SetLocalPosition(local);
    }
    // After a plain Transform reparent the local position stays where the Transform put it.
    initialized_ = true;
    cachedParent_ = parent;
    // The cache must be filled before Recalculate: children ask this object for its rectangle, and
    // that call would enter Sync again without end. Storing the reference also keeps Recalculate
    // from shifting the position a second time.
    anchorReference_ = reference;
    self->Recalculate(true);
}

void RectTransform::Recalculate(bool force) {
    const RectTransform* parentRect = ParentRect();
    const Rect parentArea = parentRect ? parentRect->GetRect() : Rect{};
    const glm::vec2 reference = ComputeAnchorReference(parentArea);
    if (reference != anchorReference_) {
        glm::vec3 local = GetTransform().LocalPosition();
        // Moves by the change in reference, so the anchored position survives. When a centred
        // parent grows from 100 to 200 wide, a child anchored to its right edge sees the reference
        // go from 50 to 100 and moves by 50.
        local.x += reference.x - anchorReference_.x;
        local.y += reference.y - anchorReference_.y;
        anchorReference_ = reference;
        GetTransform().SetLocalPosition(local);
    }
    // The size delta is added to the span between the anchors. A parent 200 wide with anchors 0
    // and 1 and a delta of -20 gives 180, and pivot 0.5 puts the left edge at -90. Equal anchors
    // make the delta the size itself.
    const glm::vec2 size = parentArea.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    const Rect next(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    const bool changed = next != rect_;
    // Stored before the children are told, because they read it back through GetRect.
    rect_ = next;
    if (!changed && !force) return;
    for (Transform* child : GetTransform().Children()) {
        if (RectTransform* rt = Of(*child)) rt->OnParentRectChanged();
    }
    // A forced pass reaches the children even when this rectangle is unchanged, but raises no
    // change event here. A pivot change does raise it, since the rectangle's origin moves while
    // its size stays.
    if (!changed) return;
    DimensionsChanged.Raise();
    for (const auto& component : GetGameObject().Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* listener = dynamic_cast<IRectTransformDimensionsListener*>(component.get())) {
            SafeCall(*component, "OnRectTransformDimensionsChange",
                     [&] { listener->OnRectTransformDimensionsChange(); });
        }
    }
}

void RectTransform::OnParentRectChanged() {
    // After a reparent the cached reference belongs to the old parent, so a plain Recalculate
    // would apply a false shift. Sync takes a new reference and does the forced recalculation
    // itself.
    if (!initialized_ || cachedParent_ != GetTransform().Parent()) {
        Sync();
        return;
    }
    Recalculate();
}

glm::vec2 RectTransform::AnchorMin() const { return anchorMin_; }
glm::vec2 RectTransform::AnchorMax() const { return anchorMax_; }
glm::vec2 RectTransform::Pivot() const { return pivot_; }
glm::vec2 RectTransform::SizeDelta() const { return sizeDelta_; }

glm::vec2 RectTransform::AnchoredPosition() const {
    Sync();
    const glm::vec3 local = GetTransform().LocalPosition();
    return glm::vec2(local.x, local.y) - anchorReference_;
}

glm::vec3 RectTransform::AnchoredPosition3D() const {
    const glm::vec2 p = AnchoredPosition();
    return {p.x, p.y, GetTransform().LocalPosition().z};
}

glm::vec2 RectTransform::OffsetMin() const {
    // Offset of the lower-left corner from the lower-left anchor.
    return AnchoredPosition() - sizeDelta_ * pivot_;
}

// For a stretched rectangle with a size delta of -20, pivot 0.5 and anchored position 0, OffsetMin
// is 10 and OffsetMax is -10: an inset of 10 on both sides.
glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

glm::vec3 RectTransform::LocalScale() const { return GetTransform().LocalScale(); }

Rect RectTransform::GetRect() const {
    Sync();
    return rect_;
}

void RectTransform::SetAnchorMin(const glm::vec2& value) {
    // Syncing before the change fixes the reference for the old anchors, which Recalculate needs
    // to work out how far to move the local position.
    Sync();
    if (anchorMin_ == value) return;
    anchorMin_ = value;
    Recalculate();
}

void RectTransform::SetAnchorMax(const glm::vec2& value) {
    Sync();
    if (anchorMax_ == value) return;
    anchorMax_ = value;
    Recalculate();
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    Sync();
    if (anchorMin_ == min && anchorMax_ == max) return;
    anchorMin_ = min;
    anchorMax_ = max;
    // One recalculation for both anchors spares children and listeners the intermediate rectangle.
    Recalculate();
}

void RectTransform::SetPivot(const glm::vec2& value) {
    Sync();
    if (pivot_ == value) return;
    // The anchored position is kept, so the rectangle itself moves: with equal anchors and width
    // 100, going from pivot 0.5 to 0 shifts its left edge from -50 to 0 around the same origin.
    pivot_ = value;
    Recalculate();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& value) {
    Sync();
    glm::vec3 local = GetTransform().LocalPosition();
    local.x = anchorReference_.x + value.x;
    local.y = anchorReference_.y + value.y;
    if (local != GetTransform().LocalPosition()) GetTransform().SetLocalPosition(local);
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& value) {
    Sync();
    const glm::vec3 local(anchorReference_.x + value.x, anchorReference_.y + value.y, value.z);
    if (local != GetTransform().LocalPosition()) GetTransform().SetLocalPosition(local);
}

void RectTransform::SetSizeDelta(const glm::vec2& value) {
    Sync();
    if (sizeDelta_ == value) return;
    sizeDelta_ = value;
    Recalculate();
}

void RectTransform::SetOffsetMin(const glm::vec2& value) {
    const glm::vec2 offset = value - OffsetMin();
    const glm::vec2 anchored = AnchoredPosition();
    // Moves the lower-left corner and leaves the upper-right in place. With size delta 100, pivot
    // 0.5 and anchored position 0, raising the minimum from -50 to -40 gives a delta of 90 and a
    // position of 5, so the maximum is still 5 + 45 = 50.
    sizeDelta_ -= offset;
    SetAnchoredPosition(anchored + offset * (glm::vec2(1.0f) - pivot_));
    Recalculate();
}

void RectTransform::SetOffsetMax(const glm::vec2& value) {
    const glm::vec2 offset = value - OffsetMax();
    const glm::vec2 anchored = AnchoredPosition();
    sizeDelta_ += offset;
    // The mirror case: the position moves by the pivot's share, so the lower-left corner stays
    // put.
    SetAnchoredPosition(anchored + offset * pivot_);
    Recalculate();
}

void RectTransform::SetLocalScale(const glm::vec3& value) { GetTransform().SetLocalScale(value); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->GetRect().Size()[i] : 0.0f;
    glm::vec2 delta = SizeDelta();
    // Removes the part the anchors already supply: a size of 150 in a parent 200 wide with anchors
    // 0 and 1 needs a delta of -50. Without a parent rectangle the delta is the size.
    delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchorValue = end ? 1.0f : 0.0f;
    Sync();
    anchorMin_[axis] = anchorValue;
    anchorMax_[axis] = anchorValue;
    sizeDelta_[axis] = size;
    // Must come before the position is set, because moving the anchors changes the reference that
    // SetAnchoredPosition adds to.
    Recalculate();
    glm::vec2 anchored = AnchoredPosition();
    // Right edge, inset 10, size 50 and pivot 0.5 give -10 - 25 = -35, which puts the right side
    // at -10. The other axis keeps its value.
    anchored[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    SetAnchoredPosition(anchored);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, bottom});
    // Negated because offsets grow towards the upper right, while an inset there points inwards.
    SetOffsetMax({-right, -top});
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    if (worldPositionStays) {
        GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, true);
        Sync();
        return;
    }
    // Read before the parent changes, since the value is relative to the current reference; it is
    // written back once Sync has taken the new one.
    const glm::vec2 anchored = AnchoredPosition();
    const float depth = GetTransform().LocalPosition().z;
    GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, false);
    Sync();
    SetAnchoredPosition3D({anchored.x, anchored.y, depth});
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {glm::vec3(r.XMin(), r.YMin(), 0), glm::vec3(r.XMin(), r.YMax(), 0), glm::vec3(r.XMax(), r.YMax(), 0),
            glm::vec3(r.XMax(), r.YMin(), 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    // Fetching the corners syncs first, which may move the Transform, so it has to precede
    // TransformPoint.
    auto corners = GetLocalCorners();
    for (auto& c : corners) c = GetTransform().TransformPoint(c);
    return corners;
}

void RectTransform::OnEnable() {
    Sync();
    // The parent is marked, not this object, because a child joining affects how its siblings are
    // arranged.
    if (RectTransform* parent = ParentRect()) LayoutRebuilder::MarkLayoutForRebuild(*parent);
}

void RectTransform::OnDisable() {
    if (RectTransform* parent = ParentRect()) LayoutRebuilder::MarkLayoutForRebuild(*parent);
}

bool RectTransform::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint,
                                                       const Camera* camera, glm::vec3& worldPoint) {
    const Transform& t = rect.GetTransform();
    const glm::vec3 normal = t.Rotation() * glm::vec3(0, 0, 1);
    const glm::vec3 planePoint = t.Position();
    Ray ray;
    if (camera) {
        ray = camera->ScreenPointToRay(glm::vec3(screenPoint, 0.0f));
    } else {
        // Without a camera, world x and y are taken directly as screen pixels. For an unrotated
        // plane at z = 0 the distance is 100, which brings the point back to z = 0.
        ray.Origin = {screenPoint.x, screenPoint.y, -100.0f};
        ray.Direction = {0, 0, 1};
    }
    const float denom = glm::dot(ray.Direction, normal);
    // A ray almost parallel to the plane has no usable intersection; worldPoint is then left
    // untouched.
    if (std::abs(denom) < 1e-6f) return false;
    const float distance = glm::dot(planePoint - ray.Origin, normal) / denom;
    // Overlay rays are lines through the screen point; camera rays start at the camera.
    if (camera && distance < 0.0f) return false;
    worldPoint = ray.Origin + ray.Direction * distance;
    return true;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint,
                                                       const Camera* camera, glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    // The inverse transform undoes rotation and scale, giving a point relative to the pivot, the
    // same space GetRect uses.
    const glm::vec3 local = rect.GetTransform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint,
                                                 const Camera* camera) {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect.GetRect().Contains(local);
}

} // namespace Engine::UI
