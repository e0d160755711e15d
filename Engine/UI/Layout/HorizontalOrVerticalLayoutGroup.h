#pragma once
#include "Engine/UI/Layout/LayoutGroup.h"

namespace Engine::UI {

// Children in a row or a column, with spacing between them. When the group controls a
// child's size it sizes it from the child's min, preferred and flexible sizes; otherwise
// it only places it. Force-expand makes children share left-over space evenly.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    bool ChildForceExpandWidth() const { return forceExpand_[0]; }
    bool ChildForceExpandHeight() const { return forceExpand_[1]; }
    bool ChildControlWidth() const { return control_[0]; }
    bool ChildControlHeight() const { return control_[1]; }
    bool ChildScaleWidth() const { return scale_[0]; }
    bool ChildScaleHeight() const { return scale_[1]; }
    bool ReverseArrangement() const { return reverse_; }
    void SetChildForceExpandWidth(bool value) { Set(forceExpand_[0], value); }
    void SetChildForceExpandHeight(bool value) { Set(forceExpand_[1], value); }
    void SetChildControlWidth(bool value) { Set(control_[0], value); }
    void SetChildControlHeight(bool value) { Set(control_[1], value); }
    void SetChildScaleWidth(bool value) { Set(scale_[0], value); }
    void SetChildScaleHeight(bool value) { Set(scale_[1], value); }
    void SetReverseArrangement(bool value) { Set(reverse_, value); }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void Set(bool& field, bool value);
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool childForceExpand, float& min,
                       float& preferred, float& flexible) const;

    float spacing_ = 0.0f;
    bool forceExpand_[2] = {true, true};
    bool control_[2] = {true, true};
    bool scale_[2] = {false, false};
    bool reverse_ = false;
};

} // namespace Engine::UI
