/*
 * Listens to one control by two routes and keeps them from sounding twice. Awake hooks the event
 * of whichever kind of control it finds, and accepted presses arrive there; refused ones are seen
 * only as raw pointer clicks. Click stamps acceptedFrame, and OnPointerClick reads it to tell the
 * two apart.
 */
#include "Runtime/Audio/UiSoundFeedback.h"

#include <glm/vec3.hpp>

#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/Selectable.h"
#include "Engine/UI/Controls/Slider.h"
#include "Engine/UI/Controls/Toggle.h"
#include "Runtime/Audio/Core/GameAudio.h"

namespace Runtime::Audio {

void UiSoundFeedback::Awake() {
    control = GetGameObject().GetComponent<Engine::UI::Selectable>();
    // At most the matching casts succeed. With no Selectable on the object all three give null and
    // nothing is hooked.
    button = dynamic_cast<Engine::UI::Button*>(control);
    toggle = dynamic_cast<Engine::UI::Toggle*>(control);
    slider = dynamic_cast<Engine::UI::Slider*>(control);
    if (button) clicked = button->OnClick().Add([this] { Click(); });
    if (toggle) toggled = toggle->OnValueChanged().Add([this](bool value) { Toggled(value); });
    if (slider) slid = slider->OnValueChanged().Add([this](float value) { Slid(value); });
}

void UiSoundFeedback::OnDestroy() {
    clicked.Reset();
    toggled.Reset();
    slid.Reset();
}

bool UiSoundFeedback::Live() const { return control && !control->IsDestroyed(); }

void UiSoundFeedback::OnPointerEnter(Engine::UI::PointerEventData& /*eventData*/) {
    if (Live() && control->IsInteractable()) GameAudio::Play("ui_hover", glm::vec3(0.0f), 1.0f);
}

// An interactable control's click sounds through Click; only a refused one sounds here.
void UiSoundFeedback::OnPointerClick(Engine::UI::PointerEventData& /*eventData*/) {
    // Without this test, a button disabled by its own handler would play ui_click and then
    // ui_error for one press.
    if (acceptedFrame == Engine::Time::FrameCount()) return;
    if (Live() && !control->IsInteractable()) GameAudio::Play("ui_error", glm::vec3(0.0f), 1.0f);
}

void UiSoundFeedback::Click() {
    if (!Live() || !control->IsInteractable()) return;
    acceptedFrame = Engine::Time::FrameCount();
    GameAudio::Play("ui_click", glm::vec3(0.0f), 1.0f);
}

void UiSoundFeedback::Toggled(bool /*value*/) { Click(); }

void UiSoundFeedback::Slid(float /*value*/) {
    if (Live() && control->IsInteractable()) GameAudio::Play("ui_slot_select", glm::vec3(0.0f), 1.0f);
}

} // namespace Runtime::Audio
