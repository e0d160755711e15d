/*
 * Turns left clicks into OnClick calls; the active and interactable checks sit in Press, so clicks
 * from code obey them too.
 */
#include "Engine/UI/Controls/Button.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Events/PointerEventData.h"

namespace Engine::UI {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.Button != InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // Built before the listeners run, so the log text doesn't depend on what they change.
    const std::string context = "Click of " + Describe();
    onClick_.RaiseEach([&](const std::exception& error) { Log::Exception(error, context); });
}

} // namespace Engine::UI
