#pragma once
#include <glm/vec2.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Controls/Selectable.h"

namespace Engine::UI {

class RectTransform;

// A handle that covers `size` of its track and sits at `value` (0..1) along it; dragging
// the handle or pressing the track moves it.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return size_; }
    void SetSize(float size);
    // 0 or 1: continuous; otherwise the number of positions the value snaps to.
    int NumberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int steps);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);
    RectTransform* HandleRect() const { return handleRect_.GetLive(); }
    void SetHandleRect(RectTransform* rect);
    Event<float>& OnValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int AxisIndex() const;
    bool Reverse() const;

    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
    Direction direction_ = Direction::LeftToRight;
    WeakRef<RectTransform> handleRect_;
    glm::vec2 offset_{0.0f};
    Event<float> onValueChanged_;
};

} // namespace Engine::UI
