/*
 * Holds fixed layout sizes, a priority and an ignore flag that layout code reads through the two
 * interfaces. Setters go through Set, which queues a rebuild only when the value really changes,
 * and enabling or disabling the component queues one too.
 */
#pragma once
#include "Engine/Scene/Component.h"
#include "Engine/UI/Layout/ILayoutElement.h"

namespace Engine::UI {

// Authored sizes for layout groups, overriding what the object's other elements (images,
// labels) report. -1 leaves a size to them; ignore-layout takes the object out of its
// parent group entirely.
class LayoutElement final : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool value) { Set(ignoreLayout_, value); }

    // The sizes are stored, not derived, so neither input pass has work to do.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return minWidth_; }
    float PreferredWidth() const override { return preferredWidth_; }
    float FlexibleWidth() const override { return flexibleWidth_; }
    float MinHeight() const override { return minHeight_; }
    float PreferredHeight() const override { return preferredHeight_; }
    float FlexibleHeight() const override { return flexibleHeight_; }
    int LayoutPriority() const override { return priority_; }

    void SetMinWidth(float value) { Set(minWidth_, value); }
    void SetPreferredWidth(float value) { Set(preferredWidth_, value); }
    void SetFlexibleWidth(float value) { Set(flexibleWidth_, value); }
    void SetMinHeight(float value) { Set(minHeight_, value); }
    void SetPreferredHeight(float value) { Set(preferredHeight_, value); }
    void SetFlexibleHeight(float value) { Set(flexibleHeight_, value); }
    void SetLayoutPriority(int value);

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    // T is deduced from both arguments, so the field and the value must have exactly the same
    // type.
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    void SetDirty();

    bool ignoreLayout_ = false;
    // LayoutUtility skips negative values, while 0 is a real size that can override a
    // lower-priority element.
    float minWidth_ = -1, preferredWidth_ = -1, flexibleWidth_ = -1;
    float minHeight_ = -1, preferredHeight_ = -1, flexibleHeight_ = -1;
    // Higher than the 0 that LayoutGroup reports, so on an object with both, sizes set here win.
    int priority_ = 1;
};

} // namespace Engine::UI
