/*
 * Turns one captured pointer into a move vector and a knob position. OnPointerDown claims the
 * pointer in activePointer_, drags from that pointer go through UpdateMove, and every way of
 * ending goes through ResetStick, which sends a zero move. Awake must run before the first press,
 * since it stores the stick's rectangle and the position a floating stick returns to.
 */
#include "Runtime/UI/Mobile/MobileJoystick.h"

#include <algorithm>
#include <cmath>

#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/RectTransform.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Runtime/UI/Mobile/MobilePointerSource.h"

namespace Runtime::UI::Mobile {

using Engine::UI::PointerEventData;
using Engine::UI::RectTransform;

void MobileJoystick::Construct(Infrastructure::Services::Inputs::IMobileInputCommands* mobileInput,
                               Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks) {
    mobileInput_ = mobileInput;
    controlLocks_ = controlLocks;
}

void MobileJoystick::Awake() {
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    rectTransform_ = rect;
    // Read before any press can move the stick; ResetStick puts a floating stick back here.
    if (rect != nullptr) restingPosition_ = rect->AnchoredPosition();
    if (handle != nullptr) handle->SetAnchoredPosition({0.0f, 0.0f});
}

void MobileJoystick::Start() {
    if (mobileInput_ == nullptr) GetGameObject().SetActive(false);
}

void MobileJoystick::Update() {
    if (activePointer_ == MobileWorldTapInput::NoPointer) return;
    // Catches fingers lifted where no pointer-up arrives.
    if (IsLocked() || MobilePointerSource::HasEnded(activePointer_)) ResetStick();
}

// No pointer-up can be relied on once the stick is disabled or the application loses focus, and
// without the reset the last move would stay in force.
void MobileJoystick::OnDisable() { ResetStick(); }

void MobileJoystick::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) ResetStick();
}

void MobileJoystick::OnApplicationPause(bool paused) {
    if (paused) ResetStick();
}

bool MobileJoystick::IsLocked() const { return controlLocks_ != nullptr && controlLocks_->IsMovementLocked(); }

void MobileJoystick::OnPointerDown(PointerEventData& eventData) {
    // A negative pointer id is refused while gameplay holds the desktop pointer; ids from zero up
    // skip this test.
    if (eventData.PointerId < 0 && Infrastructure::Services::Inputs::DesktopPointer::GameplayCaptured()) return;
    // A second finger is ignored while one is held, so it cannot steal the stick or make it jump.
    if (mobileInput_ == nullptr || IsLocked() || activePointer_ != MobileWorldTapInput::NoPointer) return;
    activePointer_ = eventData.PointerId;
    RectTransform* rect = rectTransform_.GetLive();
    if (movementArea != nullptr && rect != nullptr) {
        if (RectTransform* parent = rect->ParentRect()) {
            glm::vec2 local{0.0f};
            if (RectTransform::ScreenPointToLocalPointInRectangle(*parent, eventData.Position,
                                                                 eventData.PressEventCamera, local)) {
                // The anchored position is measured from the anchor's point of the parent.
                const Engine::Rect parentRect = parent->GetRect();
                const glm::vec2 anchor = rect->AnchorMin();
                // Example: a parent rect at X -960, 1920 wide, with anchor x 0 gives a reference
                // of -960; a finger at local x -700 then yields an anchored x of 260.
                const glm::vec2 reference{parentRect.X + anchor.x * parentRect.Width,
                                          parentRect.Y + anchor.y * parentRect.Height};
                rect->SetAnchoredPosition(local - reference);
            }
        }
    }
    // Runs after the stick has moved, so on a floating stick the press itself reads as about zero.
    // A fixed stick pressed off-centre starts moving at once.
    UpdateMove(eventData);
}

void MobileJoystick::OnDrag(PointerEventData& eventData) {
    // The second test is needed because an event whose id equals the NoPointer value would pass
    // the first one while nothing is held.
    if (eventData.PointerId != activePointer_ || activePointer_ == MobileWorldTapInput::NoPointer) return;
    if (IsLocked()) {
        ResetStick();
        return;
    }
    UpdateMove(eventData);
}

void MobileJoystick::OnPointerUp(PointerEventData& eventData) {
    if (eventData.PointerId != activePointer_ || activePointer_ == MobileWorldTapInput::NoPointer) return;
    ResetStick();
}

// Without a drag threshold, small finger movements reach OnDrag from the start.
void MobileJoystick::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.UseDragThreshold = false; }

void MobileJoystick::UpdateMove(const PointerEventData& eventData) {
    RectTransform* rect = rectTransform_.GetLive();
    if (rect == nullptr) return;
    glm::vec2 point{0.0f};
    // If the point cannot be projected, the previous move and knob position stay as they are.
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*rect, eventData.Position, eventData.PressEventCamera, point)) {
        return;
    }
    const float r = std::max(1.0f, radius);
    const float length = std::sqrt(point.x * point.x + point.y * point.y);
    // Shortens the offset to the rim and keeps its direction. With radius 80, a finger at (120,
    // 160) is 200 away, so the factor 0.4 puts the knob at (48, 64) and the move sent is (0.6,
    // 0.8). The lower bound of 1 on r also keeps the division below from dividing by zero.
    if (length > r) point *= r / length;
    if (mobileInput_ != nullptr) mobileInput_->SetMove(point / r);
    if (handle != nullptr) handle->SetAnchoredPosition(point);
}

// Also runs with no pointer held, as from OnDisable, so each step has to work on a stick already
// at rest and with its references missing.
void MobileJoystick::ResetStick() {
    activePointer_ = MobileWorldTapInput::NoPointer;
    if (mobileInput_ != nullptr) mobileInput_->SetMove({0.0f, 0.0f});
    if (handle != nullptr) handle->SetAnchoredPosition({0.0f, 0.0f});
    RectTransform* rect = rectTransform_.GetLive();
    if (rect != nullptr && movementArea != nullptr) rect->SetAnchoredPosition(restingPosition_);
}

} // namespace Runtime::UI::Mobile
