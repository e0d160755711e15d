#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/Controls/Selectable.h"

namespace Engine::UI {

// An on/off switch: a click flips it, and its check graphic fades in while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };

    bool IsOn() const { return isOn_; }
    // Raises OnValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Event<bool>& OnValueChanged() { return onValueChanged_; }

    Graphic* CheckGraphic() const { return graphic_.GetLive(); }
    void SetCheckGraphic(Graphic* graphic);
    ToggleTransition GetToggleTransition() const { return toggleTransition_; }
    void SetToggleTransition(ToggleTransition transition) { toggleTransition_ = transition; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    void Set(bool value, bool notify);
    void PlayEffect(bool instant);

    bool isOn_ = false;
    WeakRef<Graphic> graphic_;
    ToggleTransition toggleTransition_ = ToggleTransition::Fade;
    Event<bool> onValueChanged_;
};

} // namespace Engine::UI
