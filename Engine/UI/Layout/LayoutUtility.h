#pragma once
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

class ILayoutElement;

// Reads the combined layout sizes of an object: for each property, the value of the
// element with the highest priority that has an opinion (>= 0).
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, Axis axis);
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);
    static float GetMinWidth(const RectTransform& rect);
    static float GetPreferredWidth(const RectTransform& rect);
    static float GetFlexibleWidth(const RectTransform& rect);
    static float GetMinHeight(const RectTransform& rect);
    static float GetPreferredHeight(const RectTransform& rect);
    static float GetFlexibleHeight(const RectTransform& rect);

    using Property = float (ILayoutElement::*)() const;
    static float GetLayoutProperty(const RectTransform& rect, Property property, float defaultValue);
};

} // namespace Engine::UI
