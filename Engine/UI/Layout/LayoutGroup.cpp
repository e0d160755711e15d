/*
 * Provides what the concrete layout groups share: choosing the children, storing the computed
 * totals, turning alignment into offsets and writing child rectangles. The horizontal input pass
 * fills rectChildren_, and the later passes work from that list. Changes to settings, children or
 * dimensions end in a queued rebuild rather than in immediate layout. The group is registered with
 * UiRuntime while enabled, and CheckChildren compares a hash of the children to notice changes.
 */
#include "Engine/Core/Errors.h"
#include "Engine/UI/Layout/LayoutGroup.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Layout/LayoutRebuilder.h"
#include "Engine/UI/UiRuntime.h"

namespace Engine::UI {

LayoutGroup::LayoutGroup() = default;

LayoutGroup::~LayoutGroup() {
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->UnregisterLayoutGroup(*this);
}

RectTransform& LayoutGroup::OwnRect() const {
    RectTransform* rect = RectTransform::Of(GetGameObject());
    if (!rect) throw InvalidOperationError("Layout group on '" + GetGameObject().Name() + "' needs a RectTransform");
    return *rect;
}

void LayoutGroup::SetPadding(const RectOffset& padding) {
    if (padding_ == padding) return;
    padding_ = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (childAlignment_ == alignment) return;
    childAlignment_ = alignment;
    SetDirty();
}

// Skips children that are inactive, destroyed or without a RectTransform. A single enabled ignorer
// that says yes is enough to leave a child out; disabled ones have no say.
void LayoutGroup::CollectChildren() {
    rectChildren_.clear();
    for (Transform* child : OwnRect().GetTransform().Children()) {
        const GameObject& object = child->GetGameObject();
        if (!object.ActiveInHierarchy() || object.IsDestroyed()) continue;
        RectTransform* rect = RectTransform::Of(object);
        if (!rect) continue;
        bool ignored = false;
        for (const auto& component : object.Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            if (auto* ignorer = dynamic_cast<ILayoutIgnorer*>(component.get()); ignorer && ignorer->IgnoreLayout())
                ignored = true;
        }
        if (!ignored) rectChildren_.push_back(rect);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

// Gives 0, 0.5 or 1 from the start to the end of the axis. The arithmetic needs TextAnchor to run
// row by row, three to a row: value 5 gives 5 % 3 = 2, so 1.0 across, and 5 / 3 = 1, so 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int value = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(value % 3) * 0.5f : static_cast<float>(value / 3) * 0.5f;
}

// With 200 available, 100 required and padding of 10 on both sides, the surplus is 80 and centring
// starts at 10 + 40 = 50. A negative surplus moves the start back, so centred content overflows
// equally on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const float available = OwnRect().GetRect().Size()[axis];
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
    SetChildAlongAxisWithScale(child, axis, position, 1.0f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    SetChildAlongAxisWithScale(child, axis, position, size, 1.0f);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float position, float scaleFactor) {
    SetChildAlongAxisWithScale(child, axis, position, child.SizeDelta()[axis], scaleFactor);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float position, float size,
                                             float scaleFactor) {
    // Positions are measured from the top-left corner, y downwards.
    glm::vec2 anchor = child.AnchorMin();
    // Both anchors meet at the left or top edge on this axis, so the size delta written below
    // stands for the size itself. The other axis keeps its values.
    anchor[axis] = axis == 0 ? 0.0f : 1.0f;
    glm::vec2 anchorMax = child.AnchorMax();
    anchorMax[axis] = anchor[axis];
    child.SetAnchors(anchor, anchorMax);
    glm::vec2 sizeDelta = child.SizeDelta();
    sizeDelta[axis] = size;
    child.SetSizeDelta(sizeDelta);
    glm::vec2 anchored = child.AnchoredPosition();
    const float pivot = child.Pivot()[axis];
    // The anchored position locates the pivot, hence the pivot share of the scaled size. For
    // position 10, size 40, pivot 0.5 and scale 1, x becomes 30 and y becomes -30, as anchored y
    // grows upwards.
    anchored[axis] = axis == 0 ? position + size * pivot * scaleFactor : -position - size * (1.0f - pivot) * scaleFactor;
    child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetDirty() {
    if (!IsActiveAndEnabled()) return;
    if (RectTransform* rect = RectTransform::Of(GetGameObject())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

// Multiplying after each step makes the result depend on order, so reordering children changes it
// as well. Unsigned overflow simply wraps. An ignore flag is not part of the hash; LayoutElement
// queues its own rebuild.
std::uint64_t LayoutGroup::ChildSignature() const {
    std::uint64_t hash = 1469598103934665603ull;
    for (Transform* child : GetTransform().Children()) {
        const GameObject& object = child->GetGameObject();
        hash = (hash ^ object.InstanceId()) * 1099511628211ull;
        hash = (hash ^ (object.ActiveSelf() ? 1u : 2u)) * 1099511628211ull;
    }
    return hash;
}

void LayoutGroup::CheckChildren() {
    const std::uint64_t signature = ChildSignature();
    if (signature == signature_) return;
    signature_ = signature;
    SetDirty();
}

void LayoutGroup::OnEnable() {
    // Taken up front so that the next CheckChildren does not report the existing children as a
    // change.
    signature_ = ChildSignature();
    UiRuntime::Current().RegisterLayoutGroup(*this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->UnregisterLayoutGroup(*this);
    // Calls the rebuilder directly because SetDirty drops requests from a group that is not active
    // and enabled.
    if (RectTransform* rect = RectTransform::Of(GetGameObject())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void LayoutGroup::OnRectTransformDimensionsChange() { SetDirty(); }

} // namespace Engine::UI
