#pragma once
#include <glm/vec2.hpp>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/Events/EventInterfaces.h"
#include "Runtime/UI/Mobile/MobileWorldTapInput.h"

namespace Engine::UI { class RectTransform; }
namespace Infrastructure::Services::Inputs {
class IMobileInputCommands;
class IPlayerControlLockService;
} // namespace Infrastructure::Services::Inputs

namespace Runtime::UI::Mobile {

// The on-screen movement stick. One pointer drives it; the knob follows the finger up to
// the radius and the move sent is the knob's offset over the radius (length at most 1).
// With a movement area it floats: it jumps to the finger and rests again on release.
class MobileJoystick final : public Engine::Behaviour,
                             public Engine::UI::IPointerDownHandler,
                             public Engine::UI::IDragHandler,
                             public Engine::UI::IPointerUpHandler,
                             public Engine::UI::IInitializePotentialDragHandler {
public:
    // Set by the scene builder.
    Engine::UI::RectTransform* handle = nullptr;
    // Travel in the stick's local units; below 1 counts as 1.
    float radius = 80.0f;
    Engine::UI::RectTransform* movementArea = nullptr;

    // Both optional: without the sink the stick switches itself off; without locks it is never locked.
    void Construct(Infrastructure::Services::Inputs::IMobileInputCommands* mobileInput,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(Engine::UI::PointerEventData& eventData) override;

    int ActivePointer() const { return activePointer_; }
    glm::vec2 RestingPosition() const { return restingPosition_; }
    // A command sink was injected: this is the touch mode.
    bool HasCommands() const { return mobileInput_ != nullptr; }

private:
    bool IsLocked() const;
    void UpdateMove(const Engine::UI::PointerEventData& eventData);
    void ResetStick();

    Infrastructure::Services::Inputs::IMobileInputCommands* mobileInput_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks_ = nullptr;
    Engine::WeakRef<Engine::UI::RectTransform> rectTransform_;
    int activePointer_ = MobileWorldTapInput::NoPointer;
    glm::vec2 restingPosition_{0.0f};
};

} // namespace Runtime::UI::Mobile
