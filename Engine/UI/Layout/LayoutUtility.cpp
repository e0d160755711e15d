/*
 * Answers what size an object wants by asking its enabled layout elements. The named getters each
 * pick one property and pass it to GetLayoutProperty with a default of 0, and the axis versions
 * choose between the width and height getters. Nothing is cached, so the answers reflect what the
 * elements hold at the time of the call.
 */
#include "Engine/UI/Layout/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Layout/ILayoutElement.h"

namespace Engine::UI {

// Elements at priority 0 offering 30 and 40 give 40, as the larger value wins a tie. If one at
// priority 1 offers 10, the result is 10; if it offers -1, it is passed over and 40 stands. The
// order of the components does not matter.
float LayoutUtility::GetLayoutProperty(const RectTransform& rect, Property property, float defaultValue) {
    float value = defaultValue;
    int bestPriority = std::numeric_limits<int>::min();
    bool found = false;
    for (const auto& component : rect.GetGameObject().Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        const auto* element = dynamic_cast<const ILayoutElement*>(component.get());
        if (!element) continue;
        const int priority = element->LayoutPriority();
        // Testing found lets an element with the lowest possible int priority still be accepted
        // first.
        if (found && priority < bestPriority) continue;
        const float candidate = (element->*property)();
        if (candidate < 0) continue;
        if (!found || priority > bestPriority) {
            value = candidate;
            bestPriority = priority;
            found = true;
        } else if (candidate > value) {
            value = candidate;
        }
    }
    return value;
}

float LayoutUtility::GetMinWidth(const RectTransform& rect) {
    return GetLayoutProperty(rect, &ILayoutElement::MinWidth, 0);
}
// Preferred is never below min: with min 50 and no preferred size given, the result is 50. Callers
// can therefore interpolate from min up to preferred.
float LayoutUtility::GetPreferredWidth(const RectTransform& rect) {
    return std::max(GetLayoutProperty(rect, &ILayoutElement::MinWidth, 0),
                    GetLayoutProperty(rect, &ILayoutElement::PreferredWidth, 0));
}
float LayoutUtility::GetFlexibleWidth(const RectTransform& rect) {
    return GetLayoutProperty(rect, &ILayoutElement::FlexibleWidth, 0);
}
float LayoutUtility::GetMinHeight(const RectTransform& rect) {
    return GetLayoutProperty(rect, &ILayoutElement::MinHeight, 0);
}
float LayoutUtility::GetPreferredHeight(const RectTransform& rect) {
    return std::max(GetLayoutProperty(rect, &ILayoutElement::MinHeight, 0),
                    GetLayoutProperty(rect, &ILayoutElement::PreferredHeight, 0));
}
float LayoutUtility::GetFlexibleHeight(const RectTransform& rect) {
    return GetLayoutProperty(rect, &ILayoutElement::FlexibleHeight, 0);
}

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal ? GetMinWidth(rect) : GetMinHeight(rect);
}
float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

} // namespace Engine::UI
