#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/Events/EventInterfaces.h"

namespace Runtime::UI::Mobile {

class MobileJoystick;

// A wide touch area in front of the floating stick: presses and drags on it drive the stick.
// It switches off with a stick that has no commands, so it never takes desktop presses.
class MobileMovementArea final : public Engine::Behaviour,
                                 public Engine::UI::IPointerDownHandler,
                                 public Engine::UI::IDragHandler,
                                 public Engine::UI::IPointerUpHandler,
                                 public Engine::UI::IInitializePotentialDragHandler {
public:
    // Set by the scene builder.
    MobileJoystick* joystick = nullptr;

    void Start() override;

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(Engine::UI::PointerEventData& eventData) override;
};

} // namespace Runtime::UI::Mobile
