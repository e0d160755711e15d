/*
 * Keeps the interaction flags of a control and turns them into one visual state. Pointer,
 * selection and canvas group callbacks change a flag, then call EvaluateAndTransition, which works
 * out the state and passes it to DoStateTransition to tint the target graphic. Enabling a control
 * lists it in the UI runtime and brings its flags up to date; disabling it removes it and resets
 * flags and tint. Flags must be set before the evaluation, since the state is derived from them
 * afresh.
 */
#include "Engine/UI/Controls/Selectable.h"

#include <algorithm>

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/UiRuntime.h"

namespace Engine::UI {


Selectable::Selectable() = default;

Selectable::~Selectable() {
    // The runtime lists raw pointers, so a destroyed control must not stay in it. This can follow
    // an OnDisable that already removed the control. Find() can return null, hence the check.
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->UnregisterSelectable(*this);
}

std::vector<Selectable*> Selectable::AllSelectables() {
    UiRuntime* runtime = UiRuntime::Find();
    // Returned by value, so the caller's list does not change when controls are enabled or
    // disabled while it is walked. The pointers in it are not owned.
    return runtime ? runtime->Selectables() : std::vector<Selectable*>{};
}

int Selectable::AllSelectableCount() {
    UiRuntime* runtime = UiRuntime::Find();
    return runtime ? static_cast<int>(runtime->Selectables().size()) : 0;
}

int Selectable::AllSelectablesNonAlloc(std::span<Selectable*> buffer) {
    UiRuntime* runtime = UiRuntime::Find();
    if (!runtime) return 0;
    const auto& all = runtime->Selectables();
    // With 12 controls and a buffer of 8, the first 8 are copied and 8 is returned. Compare with
    // AllSelectableCount() to notice the cut.
    const std::size_t count = std::min(all.size(), buffer.size());
    std::copy_n(all.begin(), count, buffer.begin());
    return static_cast<int>(count);
}

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    // A control that can no longer be used gives up the selection, but only if it holds it;
    // another object's selection is left alone.
    if (!interactable_ && EventSystem::Current() &&
        EventSystem::Current()->CurrentSelectedGameObject() == &GetGameObject())
        EventSystem::Current()->SetSelectedGameObject(nullptr);
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const {
    // Read live, so a control moved under a locked group is locked at once.
    return interactable_ && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::SetTransition(Transition transition) {
    if (transition_ == transition) return;
    transition_ = transition;
    EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    EvaluateAndTransition();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    EvaluateAndTransition(true);
}

// The order of the tests is the priority: a disabled control stays Disabled even while pressed,
// and a pressed one hides its selection. One selected by a press falls through to Highlighted or
// Normal.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_ && !selectedByPointer_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    // Cleared before the event system is called, so an OnSelect raised from that call already
    // evaluates to Selected.
    selectedByPointer_ = false;
    if (EventSystem* system = EventSystem::Current()) system->SetSelectedGameObject(&GetGameObject());
    // Already selected by a press: only the tint changes.
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.Button != InputButton::Left) return;
    if (IsInteractable()) {
        if (EventSystem* system = eventData.GetEventSystem()) {
            // Set before the selection call so that OnSelect does not flash the Selected tint. It
            // also ends that tint on a control that Select() had lit earlier.
            selectedByPointer_ = true;
            system->SetSelectedGameObject(&GetGameObject());
        }
    }
    // Recorded even when the control is not interactable. Disabled outranks Pressed, so nothing
    // shows unless the control becomes interactable during the press.
    pointerDown_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.Button != InputButton::Left) return;
    pointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    selectedByPointer_ = false;
    EvaluateAndTransition();
}

void Selectable::OnCanvasGroupChanged() {
    const bool allowed = CanvasGroup::AllowsInteraction(GetGameObject());
    // The cached flag serves only to skip needless transitions when the combined answer of the
    // groups is unchanged; IsInteractable() does not use it.
    if (allowed == groupsAllowInteraction_) return;
    groupsAllowInteraction_ = allowed;
    EvaluateAndTransition();
}

void Selectable::OnEnable() {
    UiRuntime::Current().RegisterSelectable(*this);
    groupsAllowInteraction_ = CanvasGroup::AllowsInteraction(GetGameObject());
    // Disabling cleared this flag, and the selection may have changed since, so it is read again
    // from the event system.
    if (EventSystem* system = EventSystem::Current()) hasSelection_ = system->CurrentSelectedGameObject() == &GetGameObject();
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->UnregisterSelectable(*this);
    InstantClearState();
}

void Selectable::InstantClearState() {
    pointerInside_ = false;
    pointerDown_ = false;
    hasSelection_ = false;
    selectedByPointer_ = false;
    if (transition_ == Transition::ColorTint) {
        // Sets white directly, because EvaluateAndTransition does nothing on a control that is not
        // active and enabled. White leaves the graphic's own colour unchanged when multiplied in.
        if (Graphic* graphic = TargetGraphic()) graphic->CrossFadeColor(Color::White(), 0.0f, true, true);
    }
}

void Selectable::EvaluateAndTransition(bool instant) {
    // Changes made while disabled only alter the fields; OnEnable applies the resulting state at
    // once.
    if (!IsActiveAndEnabled()) return;
    DoStateTransition(CurrentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition_ != Transition::ColorTint) return;
    Graphic* graphic = TargetGraphic();
    if (!graphic) return;
    Color tint = colors_.NormalColor;
    switch (state) {
    case SelectionState::Normal:
        tint = colors_.NormalColor;
        break;
    case SelectionState::Highlighted:
        tint = colors_.HighlightedColor;
        break;
    case SelectionState::Pressed:
        tint = colors_.PressedColor;
        break;
    case SelectionState::Selected:
        tint = colors_.SelectedColor;
        break;
    case SelectionState::Disabled:
        tint = colors_.DisabledColor;
        break;
    }
    // An instant change uses a fade of zero length; otherwise the tint moves over FadeDuration.
    graphic->CrossFadeColor(tint * colors_.ColorMultiplier, instant ? 0.0f : colors_.FadeDuration, true, true);
}

} // namespace Engine::UI
