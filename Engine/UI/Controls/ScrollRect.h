/*
 * Holds the settings and running state of a scroll view: what moves, how it may move, its current
 * velocity, and the bounds and position kept from before. Pointer handlers and LateUpdate drive
 * it, while other code reads or writes a normalised position or the velocity. Content, viewport
 * and scrollbars are weak references, so their lifetime is managed elsewhere. The inline settings
 * setters only store a value, so any effect waits until that value is next read.
 */
#pragma once
#include <glm/vec2.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Events/EventInterfaces.h"
#include "Engine/UI/Controls/Scrollbar.h"
#include "Engine/Render/Rect.h"

namespace Engine::UI {

class RectTransform;
class Scrollbar;

// Moves a content rectangle inside a viewport by dragging and scrolling, with inertia
// and an elastic (or clamped) edge, and keeps scrollbars in step. Positions are
// normalised: vertical 1 shows the top of the content, 0 its bottom.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    enum class ScrollbarVisibility { Permanent, AutoHide };

    ScrollRect();
    ~ScrollRect() override;

    // Can be null, because the weak reference does not keep the rectangle alive; test the result
    // before use.
    RectTransform* Content() const { return content_.GetLive(); }
    // Replaces the reference and nothing else: velocity_ and the stored bounds still belong to the
    // former content. Call StopMovement() too if the new content must not inherit the motion.
    void SetContent(RectTransform* content) { content_ = content; }
    // The visible area; the scroll rect's own rectangle when not set.
    RectTransform* Viewport() const { return viewport_.GetLive(); }
    // Null clears the override. Viewport() then returns null rather than the scroll rect's own
    // rectangle, since it reads only this reference.
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float value) { elasticity_ = value; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float value) { decelerationRate_ = value; }
    float ScrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }
    Scrollbar* VerticalScrollbar() const { return verticalScrollbar_.GetLive(); }
    void SetVerticalScrollbar(Scrollbar* scrollbar);
    Scrollbar* HorizontalScrollbar() const { return horizontalScrollbar_.GetLive(); }
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    ScrollbarVisibility VerticalScrollbarVisibility() const { return verticalVisibility_; }
    void SetVerticalScrollbarVisibility(ScrollbarVisibility visibility) { verticalVisibility_ = visibility; }
    ScrollbarVisibility HorizontalScrollbarVisibility() const { return horizontalVisibility_; }
    void SetHorizontalScrollbarVisibility(ScrollbarVisibility visibility) { horizontalVisibility_ = visibility; }

    glm::vec2 Velocity() const { return velocity_; }
    void SetVelocity(const glm::vec2& velocity) { velocity_ = velocity; }
    // Clears the speed only; the content stays where it is and a drag in progress is not ended.
    void StopMovement() { velocity_ = glm::vec2(0.0f); }

    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(const glm::vec2& position);
    float HorizontalNormalizedPosition();
    // Picks the private (value, axis) overload, where axis indexes a glm vector: 0 is x, 1 is y.
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition();
    // A call with 1 becomes SetNormalizedPosition(1, 1), value 1 on the y axis, which shows the
    // top of the content.
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    Event<glm::vec2>& OnValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // An axis-aligned rectangle kept as two corners: Min (0, -300) and Max (200, 0) give a Size of
    // (200, 300). A default one is empty and lies at the origin.
    struct Bounds {
        glm::vec2 Min{0.0f};
        glm::vec2 Max{0.0f};
        glm::vec2 Size() const { return Max - Min; }
        // Compares the floats exactly, so even a tiny shift makes two bounds unequal.
        bool operator==(const Bounds&) const = default;
    };

    RectTransform* ViewRect() const;
    void UpdateBounds();
    Bounds ContentBounds() const;
    glm::vec2 CalculateOffset(const glm::vec2& delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    void SetNormalizedPosition(float value, int axis);
    void UpdateScrollbars(const glm::vec2& offset);
    void UpdateScrollbarVisibility();
    void UpdatePrevData();
    // The slot, subscription and axis must belong together: verticalScrollbar_ goes with
    // verticalChanged_ and axis 1, the horizontal pair with axis 0.
    void BindScrollbar(WeakRef<Scrollbar>& slot, Scrollbar* scrollbar, Subscription& subscription, int axis);

    WeakRef<RectTransform> content_;
    WeakRef<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;
    WeakRef<Scrollbar> verticalScrollbar_;
    WeakRef<Scrollbar> horizontalScrollbar_;
    Subscription verticalChanged_;
    Subscription horizontalChanged_;
    ScrollbarVisibility verticalVisibility_ = ScrollbarVisibility::Permanent;
    ScrollbarVisibility horizontalVisibility_ = ScrollbarVisibility::Permanent;

    Bounds viewBounds_;
    Bounds contentBounds_;
    Bounds prevViewBounds_;
    Bounds prevContentBounds_;
    glm::vec2 prevPosition_{0.0f};
    glm::vec2 velocity_{0.0f};
    glm::vec2 pointerStartLocalCursor_{0.0f};
    glm::vec2 contentStartPosition_{0.0f};
    bool dragging_ = false;
    bool scrolling_ = false;
    // The prev fields start as zeros, which could also be a real rectangle and position, so this
    // flag has to tell unset data from stored data.
    bool hasPrevData_ = false;
    Event<glm::vec2> onValueChanged_;
};

} // namespace Engine::UI
