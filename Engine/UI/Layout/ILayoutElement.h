#pragma once

namespace Engine::UI {

// Sizes a component offers to layout groups and fitters. The inputs are computed in two
// passes (horizontal, then vertical once widths are set). -1 means "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    // Among several elements on one object, the highest priority decides.
    virtual int LayoutPriority() const = 0;
};

// Components that set rectangles: layout groups (their children) and fitters (their own).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its children (layout groups).
class ILayoutGroup : public ILayoutController {};

// A controller of its own rectangle (content size fitters).
class ILayoutSelfController : public ILayoutController {};

// Marks an object whose layout element should be left out of its parent's layout.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

} // namespace Engine::UI
