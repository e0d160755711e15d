#pragma once
#include <cstdint>
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/Events/EventInterfaces.h"

namespace Engine::UI {
class Button;
class Selectable;
class Slider;
class Toggle;
} // namespace Engine::UI

namespace Runtime::Audio {

// The hover, click, refused-click and slider sounds of one UI control. Never authored:
// the gameplay audio bridge adds one to every active control.
class UiSoundFeedback final : public Engine::Behaviour,
                              public Engine::UI::IPointerEnterHandler,
                              public Engine::UI::IPointerClickHandler {
public:
    Engine::UI::Selectable* control = nullptr;
    Engine::UI::Button* button = nullptr;
    Engine::UI::Toggle* toggle = nullptr;
    Engine::UI::Slider* slider = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void OnPointerEnter(Engine::UI::PointerEventData& eventData) override;
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;

    void Click();
    void Toggled(bool value);
    void Slid(float value);

private:
    bool Live() const;

    Engine::Subscription clicked, toggled, slid;
    // A click handler may lock its own button; that click was accepted, not refused.
    std::int64_t acceptedFrame = -1;
};

} // namespace Runtime::Audio
