/*
 * Answers questions about touches, the left mouse button, the screen size and the UI under a
 * point, asking the engine afresh on each call. Only the UI query keeps state between calls: one
 * pointer event and one hit list, both reused. HasEnded is static and touches none of that state,
 * so a caller can poll a pointer without owning a source.
 */
#include "Runtime/UI/Mobile/MobilePointerSource.h"

#include <algorithm>

#include "Engine/Input/Input.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Runtime/UI/Mobile/WorldTapPassThroughArea.h"

namespace Runtime::UI::Mobile {

namespace {
constexpr std::size_t HitCapacity = 16;
}

MobilePointerSource::MobilePointerSource(const Engine::IApplication* application) : application_(application) {
    uiHits_.reserve(HitCapacity);
}

// Defined here, where PointerEventData is a complete type, because the unique_ptr needs that to
// delete it.
MobilePointerSource::~MobilePointerSource() = default;

int MobilePointerSource::Frame() const { return static_cast<int>(Engine::Time::FrameCount()); }

int MobilePointerSource::TouchCount() const { return Engine::Input::TouchCount(); }

Engine::Touch MobilePointerSource::GetTouch(int index) const { return Engine::Input::GetTouch(index); }

float MobilePointerSource::ShortScreenSide() const {
    // Stays at 1 or more even when the screen reports a zero size.
    return std::max(1.0f, static_cast<float>(std::min(Engine::Screen::Width(), Engine::Screen::Height())));
}

bool MobilePointerSource::UseMouse() const {
    const bool mobilePlatform = application_ != nullptr && application_->IsMobilePlatform();
    // One finger on the screen is enough to turn the mouse off, so a touch is not also read as a
    // click.
    return !Infrastructure::Services::Inputs::DesktopPointer::GameplayCaptured() && !mobilePlatform &&
           Engine::Input::TouchCount() == 0;
}

glm::vec2 MobilePointerSource::MousePosition() const { return Engine::Input::MousePosition(); }
bool MobilePointerSource::MouseDown() const { return Engine::Input::GetMouseButtonDown(0); }
bool MobilePointerSource::MouseUp() const { return Engine::Input::GetMouseButtonUp(0); }
bool MobilePointerSource::MouseHeld() const { return Engine::Input::GetMouseButton(0); }

bool MobilePointerSource::IsBlockedByUi(glm::vec2 position, int pointerId) {
    Engine::UI::EventSystem* current = Engine::UI::EventSystem::Current();
    if (current == nullptr) return false;
    // The cached event was built for one event system, so a different one needs a new event.
    if (current != eventSystem_.GetLive() || pointerData_ == nullptr) {
        eventSystem_ = current;
        pointerData_ = std::make_unique<Engine::UI::PointerEventData>(current);
    }
    pointerData_->Reset();
    pointerData_->Position = position;
    pointerData_->PointerId = pointerId;
    uiHits_.clear();
    current->RaycastAll(*pointerData_, uiHits_);
    // One hit outside a pass-through area blocks the tap, even if other hits lie inside one.
    for (const Engine::UI::RaycastResult& hit : uiHits_) {
        Engine::GameObject* object = hit.GetGameObject();
        if (object == nullptr) continue;
        // Counts inactive ancestors too: the marker is about the hierarchy, not its state.
        if (object->GetComponentInParent<WorldTapPassThroughArea>(true) == nullptr) return true;
    }
    return false;
}

bool MobilePointerSource::HasEnded(int pointerId) {
    if (pointerId < 0) return !Engine::Input::GetMouseButton(0);
    for (const Engine::Touch& touch : Engine::Input::Touches()) {
        if (touch.FingerId != pointerId) continue;
        return touch.Phase == Engine::TouchPhase::Ended || touch.Phase == Engine::TouchPhase::Canceled;
    }
    // A finger missing from the list counts as ended, so a caller that missed its last phase does
    // not hold it forever.
    return true;
}

} // namespace Runtime::UI::Mobile
