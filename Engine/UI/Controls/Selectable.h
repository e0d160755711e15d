#pragma once
#include <span>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/Controls/ColorBlock.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Events/EventInterfaces.h"

namespace Engine::UI {

class Graphic;

// Base of the interactive controls: an interactable flag (also switched off by canvas
// groups above), a state (normal, highlighted while hovered, pressed, selected, disabled)
// and a colour-tint transition of its target graphic. A pointer press makes the control
// the event system's selected object but shows no Selected tint: the game has no
// keyboard navigation, and a tapped button must not stay lit on a touch screen. Only
// Select() from code shows it. Every enabled selectable is listed in AllSelectables().
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Selectable();
    ~Selectable() override;

    // The enabled selectables of the current UI, in the order they were enabled.
    static std::vector<Selectable*> AllSelectables();
    // The same without allocating: how many there are, and the first of them copied into
    // a caller's buffer (returns how many were written).
    static int AllSelectableCount();
    static int AllSelectablesNonAlloc(std::span<Selectable*> buffer);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;

    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition transition);
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    Graphic* TargetGraphic() const { return targetGraphic_.GetLive(); }
    void SetTargetGraphic(Graphic* graphic);

    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }
    bool HasSelection() const { return hasSelection_; }
    // Makes it the event system's selected object.
    void Select();

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

    // A canvas group above changed its interactable flag.
    void OnCanvasGroupChanged();

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant = false);
    void InstantClearState();

private:
    bool interactable_ = true;
    bool groupsAllowInteraction_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    WeakRef<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    bool selectedByPointer_ = false;
};

} // namespace Engine::UI
