#pragma once
#include "Engine/Core/Event.h"
#include "Engine/UI/Controls/Selectable.h"

namespace Engine::UI {

// A selectable that raises OnClick when clicked with the primary button (or a finger)
// while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<>& OnClick() { return onClick_; }
    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks it from code, as a tap would (nothing happens when not interactable).
    void Press();

private:
    Event<> onClick_;
};

} // namespace Engine::UI
