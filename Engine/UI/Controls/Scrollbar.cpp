/*
 * Turns pointer input and code calls into a value from 0 to 1, and shows it by moving the handle's
 * anchors inside its parent, the track. Presses and drags end in SetValue, and so in Set, which
 * snaps the value, redraws the handle and then raises the change event. Value and size together
 * place the handle: the value runs over the part of the track the handle leaves free. A drag
 * relies on the grab offset that OnBeginDrag stored.
 */
#include "Engine/UI/Controls/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/Maths.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

int Scrollbar::AxisIndex() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Scrollbar::Reverse() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

void Scrollbar::SetValue(float value) { Set(value, true); }
void Scrollbar::SetValueWithoutNotify(float value) { Set(value, false); }

void Scrollbar::Set(float value, bool notify) {
    float next = Math::ClampFinite(value, 0.0f, 1.0f, 0.0f);
    // With 5 steps there are 4 intervals, so 0.3 becomes round(1.2) / 4 = 0.25. Requiring more
    // than one step also avoids dividing by zero.
    if (steps_ > 1) next = std::round(next * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    // Stops here without an event, so a listener that writes the same value back does not start a
    // loop.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (!notify) return;
    // The value and handle are already updated when listeners run. The text is built beforehand,
    // so logging a listener's exception needs only this local string.
    const std::string context = "Value change of " + Describe();
    onValueChanged_.RaiseEach([&](const std::exception& error) { Log::Exception(error, context); }, value_);
}

void Scrollbar::SetSize(float size) {
    size = Math::ClampFinite(size, 0.0f, 1.0f, 1.0f);
    if (size == size_) return;
    size_ = size;
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    steps_ = std::clamp(steps, 0, 11);
    // Snaps the current value to the new steps and notifies listeners if that moves it.
    Set(value_, true);
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = HandleRect();
    if (!handle) return;
    const int axis = AxisIndex();
    glm::vec2 min(0.0f), max(1.0f);
    // The handle can travel only 1 - size_. Value 0.25 with size 0.2 gives 0.2, so the anchors run
    // from 0.2 to 0.4, or from 0.6 to 0.8 when reversed.
    const float movement = std::clamp(value_, 0.0f, 1.0f) * (1.0f - size_);
    if (Reverse()) {
        min[axis] = 1.0f - movement - size_;
        max[axis] = 1.0f - movement;
    } else {
        min[axis] = movement;
        max[axis] = movement + size_;
    }
    handle->SetAnchors(min, max);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* handle = HandleRect();
    RectTransform* track = handle ? handle->ParentRect() : nullptr;
    if (!track) return;
    const int axis = AxisIndex();
    glm::vec2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*track, eventData.Position, eventData.PressEventCamera, local))
        return;
    const Rect r = track->GetRect();
    // Rect size minus SizeDelta is the part spanned by the anchors; taking off half of it turns
    // the wanted handle centre into its lower corner. On a 200 wide track with size 0.2, a pointer
    // 120 in with no offset gives 120 - 20 = 100, and 100 / 160 sets t to 0.625.
    const glm::vec2 handleCorner = local - offset_ - r.Position() - (handle->GetRect().Size() - handle->SizeDelta()) * 0.5f;
    const float remaining = r.Size()[axis] * (1.0f - size_);
    // A handle that fills the track has nowhere to go, and the division below would be by zero.
    if (remaining <= 0) return;
    float t = handleCorner[axis] / remaining;
    if (Reverse()) t = 1.0f - t;
    SetValue(t);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.Button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    RectTransform* handle = HandleRect();
    if (!handle || RectTransform::RectangleContainsScreenPoint(*handle, eventData.Position, eventData.PressEventCamera))
        return;
    // Pressing the track pages one handle size towards the press.
    glm::vec2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*handle, eventData.Position, eventData.PressEventCamera, local))
        return;
    const int axis = AxisIndex();
    const float towards = local[axis] > 0 ? 1.0f : -1.0f;
    // From value 0.5 with size 0.2, a press beyond the handle gives 0.7, or 0.3 when reversed,
    // because the value then grows the other way. Set clamps any overshoot.
    SetValue(value_ + towards * (Reverse() ? -1.0f : 1.0f) * size_);
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    // Cleared first, so a drag that starts off the handle centres the handle on the pointer.
    offset_ = glm::vec2(0.0f);
    RectTransform* handle = HandleRect();
    // Tests where the press landed, not where the pointer is now, so movement before the drag
    // began does not alter the grab point.
    if (handle && RectTransform::RectangleContainsScreenPoint(*handle, eventData.PressPosition, eventData.PressEventCamera)) {
        glm::vec2 local;
        if (RectTransform::ScreenPointToLocalPointInRectangle(*handle, eventData.PressPosition,
                                                              eventData.PressEventCamera, local))
            offset_ = local - handle->GetRect().Center();
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (eventData.Button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.UseDragThreshold = false; }

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

} // namespace Engine::UI
