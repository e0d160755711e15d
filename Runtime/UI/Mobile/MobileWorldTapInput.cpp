/*
 * Follows one pointer from press to release and reports the outcome through flags that each query
 * clears as it reads. Queries first call Tick, which on a new frame drops the old flags, then
 * either advances the tracked pointer or looks for a new one. A release needs both a short travel
 * and a spot free of UI; otherwise the tap ends in Cancel or in the cancel branch of End. A cancel
 * also wipes a press or release flagged in the same frame.
 */
#include "Runtime/UI/Mobile/MobileWorldTapInput.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Errors.h"
#include "Runtime/UI/Mobile/MobilePointerSource.h"

namespace Runtime::UI::Mobile {

namespace {
constexpr int MousePointer = -1;

// NaN and infinity become 0, and then any movement at all cancels the tap.
float ValidThreshold(float threshold) { return std::isfinite(threshold) ? std::max(0.0f, threshold) : 0.0f; }
} // namespace

MobileWorldTapInput::MobileWorldTapInput(float cancelDragThreshold)
    : MobileWorldTapInput(std::make_shared<MobilePointerSource>(), cancelDragThreshold) {}

MobileWorldTapInput::MobileWorldTapInput(std::shared_ptr<IMobilePointerSource> source, float cancelDragThreshold)
    : source_(std::move(source)), cancelDragThreshold_(ValidThreshold(cancelDragThreshold)) {
    // Tests the member, since the parameter has already been moved from.
    if (source_ == nullptr) throw Engine::ArgumentNullError("source");
}

MobileWorldTapInput::~MobileWorldTapInput() = default;

bool MobileWorldTapInput::TryConsumeWorldPress(glm::vec2& screenPosition) {
    Tick();
    // Written even when the result is false, and then it is an old or zero position, so callers
    // must check the result.
    screenPosition = pressPosition_;
    const bool result = hasPress_;
    hasPress_ = false;
    return result;
}

bool MobileWorldTapInput::TryConsumeWorldRelease(glm::vec2& screenPosition) {
    Tick();
    screenPosition = releasePosition_;
    const bool result = hasRelease_;
    hasRelease_ = false;
    return result;
}

bool MobileWorldTapInput::TryConsumeWorldCancel() {
    Tick();
    const bool result = hasCancel_;
    hasCancel_ = false;
    return result;
}

void MobileWorldTapInput::ResetInput() {
    activePointer_ = NoPointer;
    hasPress_ = hasRelease_ = hasCancel_ = false;
    lastFrame_ = source_->Frame();
}

void MobileWorldTapInput::Tick() {
    const int frame = source_->Frame();
    if (lastFrame_ == frame) return;
    lastFrame_ = frame;
    hasPress_ = hasRelease_ = hasCancel_ = false;

    if (activePointer_ == MousePointer && source_->UseMouse()) {
        const glm::vec2 mouse = source_->MousePosition();
        if (source_->MouseUp()) {
            End(mouse);
        } else if (source_->MouseHeld()) {
            Move(mouse);
        } else {
            Cancel();
        }
        return;
    }
    if (activePointer_ != NoPointer) {
        // A finger, or the mouse once it no longer counts (it is never among the touches).
        TrackFinger();
        return;
    }

    const int count = source_->TouchCount();
    for (int i = 0; i < count; ++i) {
        const Engine::Touch touch = source_->GetTouch(i);
        // A touch that begins on UI makes Begin return false, and the search goes on to the next
        // touch.
        if (touch.Phase == Engine::TouchPhase::Began && Begin(touch.Position, touch.FingerId)) return;
    }
    if (source_->UseMouse() && source_->MouseDown()) {
        const glm::vec2 mouse = source_->MousePosition();
        // A click finished within the frame is a press and a release at once.
        if (Begin(mouse, MousePointer) && source_->MouseUp()) End(mouse);
    }
}

void MobileWorldTapInput::TrackFinger() {
    const int count = source_->TouchCount();
    for (int i = 0; i < count; ++i) {
        const Engine::Touch touch = source_->GetTouch(i);
        if (touch.FingerId != activePointer_) continue;
        switch (touch.Phase) {
        case Engine::TouchPhase::Canceled:
            Cancel();
            return;
        case Engine::TouchPhase::Ended:
            End(touch.Position);
            return;
        default:
            Move(touch.Position);
            return;
        }
    }
    // The finger vanished without an Ended phase, so there is no position to release at.
    Cancel();
}

bool MobileWorldTapInput::Begin(glm::vec2 position, int pointerId) {
    if (source_->IsBlockedByUi(position, pointerId)) return false;
    activePointer_ = pointerId;
    pressPosition_ = position;
    hasPress_ = true;
    return true;
}

void MobileWorldTapInput::Move(glm::vec2 position) {
    // With the default 0.025 and a short side of 1080 the limit is 27, so an offset of 30 cancels
    // (900 > 729). The offset is measured from the press, not from the last position, so slow
    // drift counts too.
    const float threshold = cancelDragThreshold_ * std::max(1.0f, source_->ShortScreenSide());
    const glm::vec2 offset = position - pressPosition_;
    if (offset.x * offset.x + offset.y * offset.y > threshold * threshold) Cancel();
}

void MobileWorldTapInput::End(glm::vec2 position) {
    Move(position);
    // Move may have just cancelled; going on would report a release as well.
    if (activePointer_ == NoPointer) return;
    const bool blocked = source_->IsBlockedByUi(position, activePointer_);
    activePointer_ = NoPointer;
    if (blocked) {
        // For a click finished within one frame the press flag is still set here; clearing it
        // leaves the cancel alone.
        hasPress_ = hasRelease_ = false;
        hasCancel_ = true;
        return;
    }
    releasePosition_ = position;
    hasRelease_ = true;
}

void MobileWorldTapInput::Cancel() {
    hasPress_ = hasRelease_ = false;
    activePointer_ = NoPointer;
    hasCancel_ = true;
}

} // namespace Runtime::UI::Mobile
