/*
 * Computes and applies the layout of a row or a column with one pair of methods that work on
 * either axis. CalcAlongAxis turns the children's sizes into the group's own min, preferred and
 * flexible totals, and SetChildrenAlongAxis later reads those totals back to share out the real
 * size. So for each axis the calculation must run before the placement, and rectChildren_ must
 * already be filled. Both methods get child sizes from GetChildSizes, which keeps the totals and
 * the placement in agreement.
 */
#include "Engine/UI/Layout/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "Engine/UI/Layout/LayoutUtility.h"

namespace Engine::UI {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    if (spacing_ == spacing) return;
    spacing_ = spacing;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::Set(bool& field, bool value) {
    if (field == value) return;
    field = value;
    SetDirty();
}

// Without size control the child's present size delta serves as both min and preferred, so it
// can't shrink. Force-expand raises flexible to at least 1 even then: the child's cell may grow
// although the child does not.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    const Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    if (!controlSize) {
        min = child.SizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, a);
        preferred = LayoutUtility::GetPreferredSize(child, a);
        flexible = LayoutUtility::GetFlexibleSize(child, a);
    }
    if (childForceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const bool controlSize = control_[axis];
    const bool useScale = scale_[axis];
    const bool forceExpand = forceExpand_[axis];
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the line of children: for a row that is axis 1, for a column
    // axis 0.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            const float s = child->LocalScale()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        // Across the line the largest child decides; along it the sizes add up. Three children of
        // 50 with spacing 10 and padding 20 give 20 + 3 * 60 - 10 = 190, the last spacing being
        // taken off after the loop.
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = OwnRect().GetRect().Size()[axis];
    const bool controlSize = control_[axis];
    const bool useScale = scale_[axis];
    const bool forceExpand = forceExpand_[axis];
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const float combinedPadding = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    // Reversing a copy leaves rectChildren_ in hierarchy order for later passes.
    std::vector<RectTransform*> children = rectChildren_;
    if (reverse_) std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        const float inner = size - combinedPadding;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = useScale ? child->LocalScale()[axis] : 1.0f;
            // The child fills the inner size within its limits. With inner 80, min 20 and
            // preferred 50 it gets 50, or 80 if it is flexible. The inner std::max keeps the upper
            // bound from falling below min, which std::clamp requires.
            const float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxisWithScale(*child, axis, start, required, scale);
            } else {
                const float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxisWithScale(*child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float position = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    float flexibleMultiplier = 0;
    // Only space beyond the preferred total is handed out here. With no flexible child the whole
    // line is shifted by the alignment; otherwise a surplus of 100 over flexible sizes 1 and 3
    // gives 25 per unit, so 25 and 75.
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0) {
            position = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
        } else if (GetTotalFlexibleSize(axis) > 0) {
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0;
    // Below the preferred total, children shrink towards min by the same fraction. Size 150
    // between totals 100 and 200 gives 0.5, so a child with min 40 and preferred 80 gets 60. Equal
    // totals are skipped to avoid dividing by zero. Below the min total the fraction stays 0 and
    // the children overflow.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
                                0.0f, 1.0f);
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = useScale ? child->LocalScale()[axis] : 1.0f;
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(*child, axis, position, childSize, scale);
        } else {
            // The child keeps its own size and is aligned in its cell: 50 wide in a cell of 80,
            // centred, it moves by 15.
            const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxisWithScale(*child, axis, position + offsetInCell, scale);
        }
        position += childSize * scale + spacing_;
    }
}

} // namespace Engine::UI
