/*
 * Maps a value in a configurable range to the anchors of a fill and a handle, and maps pointer
 * positions back to a value. Input goes through UpdateDrag to a normalised 0 to 1 position, then
 * to SetNormalizedValue and Set, which clamps, stores, redraws and finally notifies. Direction
 * matters only when converting to or from screen space; the stored value does not depend on it.
 * OnPointerDown sets the grab offset that later drags subtract.
 */
#include "Engine/UI/Controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

void Slider::SetMinValue(float value) {
    minValue_ = value;
    // Fits the current value into the new range and notifies if it had to move: value 5 with a new
    // minimum of 7 becomes 7.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

float Slider::Clamp(float value) const {
    // NaN would pass through std::clamp and never equal the stored value, so non-finite input
    // becomes the minimum.
    if (!std::isfinite(value)) value = minValue_;
    // The range may run backwards, for example from 10 to 0, while std::clamp needs its lower
    // bound first.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    float v = std::clamp(value, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    const float next = Clamp(value);
    if (next == value_) {
        // Redraws even when the value is the same, because its place in the range may not be:
        // value 5 sits at 0.5 of 0..10 but at 0.25 of 0..20.
        UpdateVisuals();
        return;
    }
    value_ = next;
    UpdateVisuals();
    if (!notify) return;
    const std::string context = "Value change of " + Describe();
    onValueChanged_.RaiseEach([&](const std::exception& error) { Log::Exception(error, context); }, value_);
}

float Slider::NormalizedValue() const {
    // An empty range would divide zero by zero. A backwards range works below: value 8 in 10..0
    // gives -2 / -10 = 0.2.
    if (minValue_ == maxValue_) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

// Input outside 0 to 1 is cut off later by Clamp: 1.5 on 0..10 asks for 15 and stores 10.
void Slider::SetNormalizedValue(float value) { SetValue(minValue_ + (maxValue_ - minValue_) * value); }

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

int Slider::AxisIndex() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::ReverseValue() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int axis = AxisIndex();
    const float normalized = NormalizedValue();
    if (RectTransform* fill = FillRect()) {
        glm::vec2 min(0.0f), max(1.0f);
        Image* image = fill->GetGameObject().GetComponent<Image>();
        // A Filled image keeps its full rectangle and shows the value as a fill amount. That
        // amount is not reversed here, so the end it grows from is up to the image. Other fills
        // are stretched: at 0.3 they span 0 to 0.3, or 0.7 to 1 when reversed.
        if (image && image->GetType() == Image::Type::Filled) {
            image->SetFillAmount(normalized);
        } else if (ReverseValue()) {
            min[axis] = 1.0f - normalized;
        } else {
            max[axis] = normalized;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = HandleRect()) {
        glm::vec2 min(0.0f), max(1.0f);
        const float position = ReverseValue() ? 1.0f - normalized : normalized;
        // Both anchors meet at one point along the axis, so the handle keeps its own length there
        // while stretching across the other axis.
        min[axis] = position;
        max[axis] = position;
        handle->SetAnchors(min, max);
    }
}

// The handle's parent is preferred as the area that pointer positions are measured in; the fill's
// parent serves a slider without a handle. With neither, dragging does nothing.
RectTransform* Slider::ClickRect() const {
    if (RectTransform* handle = HandleRect()) {
        if (RectTransform* area = handle->ParentRect()) return area;
    }
    if (RectTransform* fill = FillRect()) {
        if (RectTransform* area = fill->ParentRect()) return area;
    }
    return nullptr;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = ClickRect();
    if (!area) return;
    const int axis = AxisIndex();
    const Rect r = area->GetRect();
    if (r.Size()[axis] <= 0) return;
    glm::vec2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*area, eventData.Position, eventData.PressEventCamera, local))
        return;
    // Measures from the area's lower corner instead of its pivot. In a 200 wide area, a pointer 50
    // in with no offset gives t = 0.25, which is 2.5 on 0..10, or 7.5 when reversed.
    local -= r.Position();
    const float t = std::clamp((local[axis] - offset_[axis]) / r.Size()[axis], 0.0f, 1.0f);
    SetNormalizedValue(ReverseValue() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // Checked before the base call, so an ignored press neither selects the slider nor marks it as
    // pressed.
    if (eventData.Button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    offset_ = glm::vec2(0.0f);
    // Grabbing the handle keeps it under the finger instead of jumping to its centre.
    RectTransform* handle = HandleRect();
    if (handle && RectTransform::RectangleContainsScreenPoint(*handle, eventData.Position, eventData.PressEventCamera)) {
        glm::vec2 local;
        if (RectTransform::ScreenPointToLocalPointInRectangle(*handle, eventData.Position, eventData.PressEventCamera,
                                                              local))
            offset_ = local;
        // A press on the handle changes no value; only the drag that follows does. A press
        // elsewhere goes on to move the slider there with a zero offset.
        return;
    }
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.Button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.UseDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Assigned directly rather than through Set, so bringing a value into range on enable raises
    // no change event.
    value_ = Clamp(value_);
    UpdateVisuals();
}

} // namespace Engine::UI
