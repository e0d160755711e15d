/*
 * Converts the steps of one captured pointer into look deltas for the command sink. OnPointerDown
 * claims the pointer and records its position, and each OnDrag sends the movement since the
 * previous event. There are two endings: a normal lift just frees the pointer, while locks, focus
 * loss, disabling and lost fingers go through ResetLook, which also discards pending look.
 */
#include "Runtime/UI/Mobile/MobileLookArea.h"

#include <algorithm>

#include "Engine/DI/Container.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Runtime/UI/Mobile/MobilePointerSource.h"

namespace Runtime::UI::Mobile {

using Engine::UI::PointerEventData;

void MobileLookArea::Construct(Infrastructure::Services::Inputs::IMobileInputCommands* mobileInput,
                               Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks) {
    mobileInput_ = mobileInput;
    controlLocks_ = controlLocks;
}

void MobileLookArea::Start() {
    if (mobileInput_ == nullptr) GetGameObject().SetActive(false);
}

void MobileLookArea::Update() {
    if (activePointer_ == MobileWorldTapInput::NoPointer) return;
    // HasEnded covers a finger that is gone without a pointer-up; otherwise activePointer_ would
    // stay taken and later presses would be refused.
    if (IsLocked() || MobilePointerSource::HasEnded(activePointer_)) ResetLook();
}

void MobileLookArea::OnDisable() { ResetLook(); }

void MobileLookArea::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) ResetLook();
}

void MobileLookArea::OnApplicationPause(bool paused) {
    if (paused) ResetLook();
}

bool MobileLookArea::IsLocked() const { return controlLocks_ != nullptr && controlLocks_->IsLookLocked(); }

glm::vec2 MobileLookArea::ScaleLookDelta(glm::vec2 delta, float lookSensitivity, float width, float height) {
    // With sensitivity 0.08, a 54 pixel drag on a short side of 1080 gives 4.32, and so does 108
    // pixels on 2160. The short side is used so that rotating the screen does not change the
    // result, and the bound of 1 prevents a division by zero.
    return delta * lookSensitivity * ReferenceShortSide / std::max(1.0f, std::min(width, height));
}

void MobileLookArea::OnPointerDown(PointerEventData& eventData) {
    if (eventData.PointerId < 0 && Infrastructure::Services::Inputs::DesktopPointer::GameplayCaptured()) return;
    if (mobileInput_ == nullptr || IsLocked() || activePointer_ != MobileWorldTapInput::NoPointer) return;
    activePointer_ = eventData.PointerId;
    // Makes the first drag measure from the press point, not from where the previous finger left
    // off.
    previousPosition_ = eventData.Position;
}

void MobileLookArea::OnDrag(PointerEventData& eventData) {
    if (eventData.PointerId != activePointer_ || activePointer_ == MobileWorldTapInput::NoPointer) return;
    // A lock can begin between two Update calls, so it is checked here as well before more look is
    // sent.
    if (IsLocked()) {
        ResetLook();
        return;
    }
    const glm::vec2 delta = eventData.Position - previousPosition_;
    // Must advance with every event: the sink is given increments, and a fixed start point would
    // count the same movement again on each drag.
    previousPosition_ = eventData.Position;
    if (mobileInput_ != nullptr) {
        mobileInput_->AddLookDelta(ScaleLookDelta(delta, sensitivity, static_cast<float>(Engine::Screen::Width()),
                                                  static_cast<float>(Engine::Screen::Height())));
    }
}

// ResetLook is not used here because it would cut off the end of a quick swipe. No separate
// NoPointer test is needed, as a match with it would store the same value again.
void MobileLookArea::OnPointerUp(PointerEventData& eventData) {
    // Lifting keeps the delta already sent.
    if (eventData.PointerId == activePointer_) activePointer_ = MobileWorldTapInput::NoPointer;
}

void MobileLookArea::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.UseDragThreshold = false; }

// ClearLook is reached through the concrete MobileInput; with a null sink or another
// implementation the cast gives null and only the pointer is released.
void MobileLookArea::ResetLook() {
    activePointer_ = MobileWorldTapInput::NoPointer;
    // Drops the look not yet read, so a lock or a lost finger leaves no turn behind.
    if (auto* touch = dynamic_cast<Infrastructure::Services::Inputs::MobileInput*>(mobileInput_)) touch->ClearLook();
}

} // namespace Runtime::UI::Mobile
