/*
 * Both setters and a click end in Set, which stores the state, updates the check graphic and then
 * raises the event if asked, so handlers already see the new value.
 */
#include "Engine/UI/Controls/Toggle.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/Graphics/Graphic.h"

namespace Engine::UI {

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::SetCheckGraphic(Graphic* graphic) {
    graphic_ = graphic;
    PlayEffect(true);
}

// Setting the value it already has does nothing: no fade and no event.
void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    isOn_ = value;
    PlayEffect(toggleTransition_ == ToggleTransition::None);
    if (!notify) return;
    const std::string context = "Value change of " + Describe();
    onValueChanged_.RaiseEach([&](const std::exception& error) { Log::Exception(error, context); }, isOn_);
}

// The graphic goes to alpha 1 or 0, over a duration of 0.1 unless instant; without a live graphic
// nothing happens.
void Toggle::PlayEffect(bool instant) {
    if (Graphic* check = CheckGraphic()) check->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.Button != InputButton::Left) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    PlayEffect(true);
}

} // namespace Engine::UI
