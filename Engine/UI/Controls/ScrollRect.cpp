/*
 * Moves a content rectangle relative to a view rectangle in response to drags, the wheel, linked
 * scrollbars and code. Input handlers place the content at once; LateUpdate then adds springing
 * and coasting, measures drag speed and, when position or bounds have changed, updates the
 * scrollbars and raises the value event. The shared viewBounds_ and contentBounds_ are both in the
 * view's local space. They go stale when the content or view changes, so UpdateBounds must run
 * before CalculateOffset or a normalized position is worked out.
 */
#include "Engine/UI/Controls/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Scrollbar.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

namespace {

// Gives the visible part of a pull past the edge, with the sign of the pull. It grows ever more
// slowly and stays below viewSize: a pull of 100 in a view of 200 shows about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.0f - (1.0f / ((std::abs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target (the classic game-maths smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Stops the spring at the target when this step would carry it past. The velocity then becomes
    // zero, provided deltaTime is positive; LateUpdate calls this only when it is.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

} // namespace

ScrollRect::ScrollRect() = default;

ScrollRect::~ScrollRect() = default;

// Resets the old subscription before taking the new scrollbar, so the slot has one listener at
// most. Null just unbinds. The listener moves the content on its own axis: 0 is horizontal, 1
// vertical.
void ScrollRect::BindScrollbar(WeakRef<Scrollbar>& slot, Scrollbar* scrollbar, Subscription& subscription, int axis) {
    subscription.Reset();
    slot = scrollbar;
    if (scrollbar) subscription = scrollbar->OnValueChanged().Add([this, axis](float value) { SetNormalizedPosition(value, axis); });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) { BindScrollbar(verticalScrollbar_, scrollbar, verticalChanged_, 1); }

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    BindScrollbar(horizontalScrollbar_, scrollbar, horizontalChanged_, 0);
}

// Without a live viewport, this object's own rectangle serves as the view.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* viewport = Viewport()) return viewport;
    return RectTransform::Of(GetGameObject());
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* content = Content();
    RectTransform* view = ViewRect();
    if (!content || !view) return {};
    const auto corners = content->GetWorldCorners();
    // Starts inverted so that the first corner replaces both limits. Taking all the corners in
    // view space gives an upright box even when the content is rotated or scaled.
    Bounds b{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& corner : corners) {
        const glm::vec3 local = view->GetTransform().InverseTransformPoint(corner);
        b.Min = glm::min(b.Min, glm::vec2(local));
        b.Max = glm::max(b.Max, glm::vec2(local));
    }
    return b;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    if (!view) return;
    const Rect r = view->GetRect();
    // Both boxes must be in the view's local space, since later code subtracts one from the other
    // directly.
    viewBounds_ = {r.Position(), glm::vec2(r.XMax(), r.YMax())};
    contentBounds_ = ContentBounds();
    RectTransform* content = Content();
    if (!content) return;
    // Content smaller than the view is treated as filling it, anchored by its pivot.
    glm::vec2 size = contentBounds_.Size();
    glm::vec2 center = (contentBounds_.Min + contentBounds_.Max) * 0.5f;
    const glm::vec2 pivot = content->Pivot();
    const glm::vec2 excess = viewBounds_.Size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0) {
            // Shifts the centre so that growth leaves the pivot's side in place. Content 100 high
            // in a view of 400 with pivot y 1 has an excess of 300: the centre drops 150, the
            // height becomes 400 and the top edge stays put.
            center[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = viewBounds_.Size()[axis];
        }
    }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction that brings the content back to the view's edges after a move by delta,
// or zero if it still covers the view. With a view from 0 to 200 and content from 30 to 500,
// minOffset is -30, so x is -30. A disabled axis stays zero, and gaps within 0.001 are ignored.
glm::vec2 ScrollRect::CalculateOffset(const glm::vec2& delta) const {
    glm::vec2 offset(0.0f);
    if (movementType_ == MovementType::Unrestricted) return offset;
    glm::vec2 min = contentBounds_.Min + delta, max = contentBounds_.Max + delta;
    if (horizontal_) {
        const float maxOffset = viewBounds_.Max.x - max.x;
        const float minOffset = viewBounds_.Min.x - min.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical_) {
        const float maxOffset = viewBounds_.Max.y - max.y;
        const float minOffset = viewBounds_.Min.y - min.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* content = Content();
    if (!content) return;
    const glm::vec2 current = content->AnchoredPosition();
    // A locked axis keeps its current coordinate, so callers may pass a full 2D position without
    // checking the flags.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

float ScrollRect::HorizontalNormalizedPosition() {
    UpdateBounds();
    const float hidden = contentBounds_.Size().x - viewBounds_.Size().x;
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    // Otherwise a view from 0 to 200 over content from -100 to 400 has 300 hidden and gives
    // 100/300, about 0.33.
    if (hidden <= 0.0001f) return viewBounds_.Min.x > contentBounds_.Min.x ? 1.0f : 0.0f;
    return (viewBounds_.Min.x - contentBounds_.Min.x) / hidden;
}

// 0 means the bottom edges meet and 1 means the top edges meet.
float ScrollRect::VerticalNormalizedPosition() {
    UpdateBounds();
    const float hidden = contentBounds_.Size().y - viewBounds_.Size().y;
    if (hidden <= 0.0001f) return viewBounds_.Min.y > contentBounds_.Min.y ? 1.0f : 0.0f;
    return (viewBounds_.Min.y - contentBounds_.Min.y) / hidden;
}

glm::vec2 ScrollRect::NormalizedPosition() { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }

void ScrollRect::SetNormalizedPosition(const glm::vec2& position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = Content();
    // A NaN or infinite value would otherwise end up in the content's position.
    if (!content || !std::isfinite(value)) return;
    UpdateBounds();
    const float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
    // Where the content's lower edge has to be: with the view starting at 0, 300 hidden and a
    // value of 0.5, that is -150. Content starting at -100 therefore moves by -50. The value isn't
    // clamped, so values outside 0 to 1 go past the edges.
    const float minPosition = viewBounds_.Min[axis] - value * hidden;
    glm::vec3 local = content->GetTransform().LocalPosition();
    const float next = local[axis] + minPosition - contentBounds_.Min[axis];
    if (std::abs(local[axis] - next) > 0.01f) {
        local[axis] = next;
        content->GetTransform().SetLocalPosition(local);
        // Drops any coasting on this axis, which would carry the content away from the position
        // just set.
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.Button != InputButton::Left) return;
    // Stops content that is still coasting, even if no drag follows.
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    if (eventData.Button != InputButton::Left || !IsActiveAndEnabled() || !Content() || !view) return;
    UpdateBounds();
    glm::vec2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*view, eventData.Position, eventData.PressEventCamera, local))
        return;
    // OnDrag measures from these two start values instead of adding up steps, so the content lines
    // up with the pointer again after being pulled past an edge. The dragging flag is set last,
    // once the pointer has been converted successfully.
    pointerStartLocalCursor_ = local;
    contentStartPosition_ = Content()->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    if (!dragging_ || eventData.Button != InputButton::Left || !IsActiveAndEnabled() || !Content() || !view) return;
    glm::vec2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*view, eventData.Position, eventData.PressEventCamera, local))
        return;
    UpdateBounds();
    glm::vec2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    // contentBounds_ describes the current position, so the offset must be asked for the
    // difference from it, not for the absolute target.
    const glm::vec2 offset = CalculateOffset(position - Content()->AnchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            // The offset has already put the content back on the edge; subtracting the damped pull
            // lets part of it show. An offset of -100 in a view of 200 leaves the content about 43
            // past the edge.
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewBounds_.Size()[axis]);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.Button != InputButton::Left) return;
    // velocity_ is kept, so LateUpdate can coast on from the speed measured during the drag.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !Content()) return;
    UpdateBounds();
    glm::vec2 delta = eventData.ScrollDelta;
    // Wheel "down" scrolls the content up.
    delta.y *= -1.0f;
    if (vertical_ && !horizontal_) {
        // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel can
        // scroll a vertical list.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    glm::vec2 position = Content()->AnchoredPosition() + delta * scrollSensitivity_;
    // Clamped content stops at the edge at once; elastic content may pass it and is brought back
    // by LateUpdate.
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - Content()->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
    scrolling_ = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = Content();
    if (!content) return;
    UpdateBounds();
    // Unscaled time keeps the movement going when game time is slowed or paused.
    const float dt = Time::UnscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    // The code inside divides by dt, so a zero-length frame skips all motion but still reaches the
    // change check below.
    if (dt > 0.0f) {
        if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
            glm::vec2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType_ == MovementType::Elastic && offset[axis] != 0) {
                    float speed = velocity_[axis];
                    // A wheel step in this frame makes the spring three times slower, so it
                    // resists continued scrolling less.
                    const float smooth = scrolling_ ? elasticity_ * 3.0f : elasticity_;
                    position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, smooth, dt);
                    // Ends motion slower than one unit per second, which would otherwise trail on
                    // and keep this branch running.
                    if (std::abs(speed) < 1) speed = 0;
                    velocity_[axis] = speed;
                } else if (inertia_) {
                    // Raising the rate to dt makes the slowdown independent of frame rate: a rate
                    // of 0.1 leaves a tenth of the speed after one second, however many frames
                    // that took.
                    velocity_[axis] *= std::pow(decelerationRate_, dt);
                    if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                    position[axis] += velocity_[axis] * dt;
                } else {
                    velocity_[axis] = 0;
                }
            }
            if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            const glm::vec2 newVelocity = (content->AnchoredPosition() - prevPosition_) / dt;
            // Moves the stored speed part of the way to the measured one, which evens out jitter.
            // At dt 0.02 it closes 20% of the gap per frame, so holding the pointer still lets the
            // speed fade before release.
            velocity_ += (newVelocity - velocity_) * std::min(1.0f, dt * 10.0f);
        }
    }
    // prevPosition_ must still hold the last frame's value for the drag speed above, so the
    // snapshot is renewed only here. After enabling, hasPrevData_ is false, which forces one
    // update and event.
    if (!hasPrevData_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        content->AnchoredPosition() != prevPosition_) {
        UpdateScrollbars(offset);
        const glm::vec2 normalized = NormalizedPosition();
        const std::string context = "Value change of " + Describe();
        onValueChanged_.RaiseEach([&](const std::exception& error) { Log::Exception(error, context); }, normalized);
        UpdatePrevData();
    }
    UpdateScrollbarVisibility();
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* content = Content()) prevPosition_ = content->AnchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrevData_ = true;
}

void ScrollRect::UpdateScrollbars(const glm::vec2& offset) {
    if (Scrollbar* bar = HorizontalScrollbar()) {
        // The handle covers the visible share of the content and shrinks while it is pulled past
        // an edge: view 400, content 800 and offset 100 give 0.375 instead of 0.5.
        const float size = contentBounds_.Size().x > 0
                               ? std::clamp((viewBounds_.Size().x - std::abs(offset.x)) / contentBounds_.Size().x, 0.0f, 1.0f)
                               : 1.0f;
        bar->SetSize(size);
        // Set without notifying, because the scrollbar's listener would call SetNormalizedPosition
        // and move the content again.
        bar->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (Scrollbar* bar = VerticalScrollbar()) {
        const float size = contentBounds_.Size().y > 0
                               ? std::clamp((viewBounds_.Size().y - std::abs(offset.y)) / contentBounds_.Size().y, 0.0f, 1.0f)
                               : 1.0f;
        bar->SetSize(size);
        bar->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

void ScrollRect::UpdateScrollbarVisibility() {
    auto apply = [](Scrollbar* bar, ScrollbarVisibility visibility, float content, float view) {
        if (!bar || visibility == ScrollbarVisibility::Permanent) return;
        // UpdateBounds grows small content to the view's size, so content that fits compares as
        // equal here; the 0.01 margin absorbs rounding.
        const bool needed = content > view + 0.01f;
        if (bar->GetGameObject().ActiveSelf() != needed) bar->GetGameObject().SetActive(needed);
    };
    apply(HorizontalScrollbar(), horizontalVisibility_, contentBounds_.Size().x, viewBounds_.Size().x);
    apply(VerticalScrollbar(), verticalVisibility_, contentBounds_.Size().y, viewBounds_.Size().y);
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate refresh the scrollbars and raise the event even if nothing has
    // moved.
    hasPrevData_ = false;
    UpdateBounds();
}

void ScrollRect::OnDisable() {
    // Clears the gesture, so after re-enabling, OnDrag does nothing until a new drag begins, and
    // no old speed carries over.
    dragging_ = false;
    scrolling_ = false;
    velocity_ = glm::vec2(0.0f);
}

} // namespace Engine::UI
