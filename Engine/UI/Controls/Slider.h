#pragma once
#include <glm/vec2.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Controls/Selectable.h"

namespace Engine::UI {

class RectTransform;

// A value between a minimum and a maximum, shown by a fill rectangle that grows from the
// start edge and a handle rectangle that moves along the track, and set by pressing or
// dragging anywhere on the slider.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float MinValue() const { return minValue_; }
    void SetMinValue(float value);
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);

    float Value() const { return value_; }
    // Clamped (and rounded for whole numbers); raises OnValueChanged when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    Event<float>& OnValueChanged() { return onValueChanged_; }

    RectTransform* FillRect() const { return fillRect_.GetLive(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return handleRect_.GetLive(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    RectTransform* ClickRect() const;
    int AxisIndex() const;
    bool ReverseValue() const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    WeakRef<RectTransform> fillRect_;
    WeakRef<RectTransform> handleRect_;
    glm::vec2 offset_{0.0f};
    Event<float> onValueChanged_;
};

} // namespace Engine::UI
