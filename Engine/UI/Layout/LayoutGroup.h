#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Scene/Component.h"
#include "Engine/UI/Layout/ILayoutElement.h"
#include "Engine/UI/Layout/TextAnchor.h"
#include "Engine/Render/Rect.h"
#include "Engine/UI/RectOffset.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

// Base of the layout groups: places the active children that take part in layout
// inside its rectangle minus the padding, and reports the sizes that needs.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup, public IRectTransformDimensionsListener {
public:
    LayoutGroup();
    ~LayoutGroup() override;

    const RectOffset& Padding() const { return padding_; }
    void SetPadding(const RectOffset& padding);
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    // ILayoutElement: the sizes computed by the last layout input pass.
    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin_.x; }
    float PreferredWidth() const override { return totalPreferred_.x; }
    float FlexibleWidth() const override { return totalFlexible_.x; }
    float MinHeight() const override { return totalMin_.y; }
    float PreferredHeight() const override { return totalPreferred_.y; }
    float FlexibleHeight() const override { return totalFlexible_.y; }
    int LayoutPriority() const override { return 0; }

    const std::vector<RectTransform*>& RectChildren() const { return rectChildren_; }

    // Queues a layout rebuild of its tree.
    void SetDirty();
    // Marks the layout dirty when children were added, removed, reordered or toggled.
    void CheckChildren();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

protected:
    RectTransform& OwnRect() const;
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Anchors the child to the top-left corner and places it along the axis.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position);
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
    static void SetChildAlongAxisWithScale(RectTransform& child, int axis, float position, float scaleFactor);
    static void SetChildAlongAxisWithScale(RectTransform& child, int axis, float position, float size,
                                           float scaleFactor);
    void CollectChildren();

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;

private:
    std::uint64_t ChildSignature() const;

    glm::vec2 totalMin_{0.0f};
    glm::vec2 totalPreferred_{0.0f};
    glm::vec2 totalFlexible_{0.0f};
    std::uint64_t signature_ = 0;
};

} // namespace Engine::UI
