/*
 * Declares a cell that stores its hidden, highlighted and selected states as flags and redraws
 * from them. A grid gives it a place with Bind and BindClick and content with SetSlot or SetEmpty;
 * pointer events travel the other way, from the cell to its owner. The image and label pointers
 * are supplied from outside, whereas the drag highlight is created by the cell on first use.
 */
#pragma once
#include <functional>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/Color.h"
#include "Engine/UI/Events/EventInterfaces.h"
#include "Runtime/Inventory/InventorySlot.h"

namespace Engine::UI {
class Image;
class TextLabel;
} // namespace Engine::UI
namespace Runtime::Inventory {
class ItemQualityService;
}
namespace Runtime::UI::Common {
class UiInnerBorderGraphic;
}

namespace Runtime::UI::Inventory {

class InventoryGridPanel;

// One inventory cell: icon, amount with its badge, quality frame, selection look and the
// drag highlights. Inside a grid it takes part in drag and drop; outside one (the hotbar,
// result cells) it only shows a slot and reports clicks.
class InventorySlotView final : public Engine::Behaviour,
                                public Engine::UI::IBeginDragHandler,
                                public Engine::UI::IDragHandler,
                                public Engine::UI::IEndDragHandler,
                                public Engine::UI::IDropHandler,
                                public Engine::UI::IPointerClickHandler,
                                public Engine::UI::IPointerEnterHandler,
                                public Engine::UI::IPointerExitHandler {
public:
    using ClickCallback = std::function<void(int)>;

    // Both highlight colours have a low alpha so that the item stays visible beneath them.
    static constexpr Engine::UI::Color DragSourceHighlightColor{0.16f, 0.73f, 0.95f, 0.32f};
    static constexpr Engine::UI::Color DropTargetHighlightColor{0.33f, 0.78f, 0.54f, 0.34f};
    static constexpr Engine::UI::Color CommonQualityFallbackColor{0.72f, 0.78f, 0.84f, 1.0f};
    static constexpr Engine::UI::Color SelectedFrameColor{1.0f, 0.84f, 0.36f, 1.0f};
    // The badge is found by this exact name beside the amount label.
    static constexpr const char* CountBadgeName = "GardenCountBadge";
    static constexpr const char* DragHighlightName = "DragHighlight";

    // Used clamped to 0..0.45.
    float dragHighlightInsetRatio = 0.12f;
    // Set by the scene builder; each optional.
    Engine::UI::Image* selectedBackground = nullptr;
    Engine::UI::Image* selectedMarker = nullptr;
    Engine::UI::Image* IconImage = nullptr;
    Engine::UI::TextLabel* AmountText = nullptr;
    Engine::UI::Image* SelectionImage = nullptr;
    Common::UiInnerBorderGraphic* QualityIndicator = nullptr;
    Engine::UI::TextLabel* QualityText = nullptr;

    // The quality service may be absent: frames then take the fallback colour.
    void Construct(::Runtime::Inventory::ItemQualityService* qualityService);
    void Awake() override;

    // A null owner takes the cell out of drag and drop.
    void Bind(InventoryGridPanel* owner, int localSlotIndex);
    // Writes the same index as Bind, so the later call decides it.
    void BindClick(ClickCallback clicked, int localSlotIndex);
    void SetSlot(const ::Runtime::Inventory::InventorySlot& slot);
    // Also drops the hidden state and both highlights, but keeps selection and binding.
    void SetEmpty();
    void SetSelected(bool isSelected);
    // Covers icon, amount, badge and quality; the content itself stays stored.
    void SetContentHidden(bool hidden);
    void SetDragSourceHighlighted(bool highlighted);
    // Takes precedence over the source highlight when both are set.
    void SetDropTargetHighlighted(bool highlighted);

    InventoryGridPanel* Owner() const;
    int LocalSlotIndex() const { return localSlotIndex_; }
    // Has an owner grid and a local index of 0 or more.
    bool CanDragAndDrop() const;
    // Null until the first SetSlot or highlight call.
    Engine::UI::Image* DragHighlightImage() const { return dragHighlight_; }
    bool IsDragging() const { return isDragging_; }
    bool IsContentHidden() const { return contentHidden_; }
    bool IsDragSourceHighlighted() const { return isDragSourceHighlighted_; }
    bool IsDropTargetHighlighted() const { return isDropTargetHighlighted_; }
    bool IsSelected() const { return isSelected_; }
    // True from the last filled SetSlot until SetEmpty, even when there is no QualityIndicator to
    // draw it.
    bool HasQualityFrame() const { return hasQualityFrame_; }
    Engine::UI::Color QualityFrameColor() const { return qualityFrameColor_; }

    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnEndDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrop(Engine::UI::PointerEventData& eventData) override;
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::UI::PointerEventData& eventData) override;
    void OnPointerExit(Engine::UI::PointerEventData& eventData) override;

private:
    void ApplyVisualLayout();
    void EnsureDragHighlight();
    void RefreshDragHighlight();
    void RefreshQualityFrame(::Runtime::Inventory::ItemQuality quality);
    void ApplyHiddenState();
    void RefreshHotbarSelectionLook();
    Engine::GameObject* CountBadge() const;

    ::Runtime::Inventory::ItemQualityService* qualityService_ = nullptr;
    // Weak because the cell does not own the grid and may outlive it.
    Engine::WeakRef<InventoryGridPanel> owner_;
    // -1 means unbound and keeps CanDragAndDrop false.
    int localSlotIndex_ = -1;
    ClickCallback clicked_;
    Engine::UI::Image* dragHighlight_ = nullptr;
    // Set only for a pointer drag that began on this cell and was accepted by the grid; a tap
    // selection leaves it false.
    bool isDragging_ = false;
    bool contentHidden_ = false;
    bool isDragSourceHighlighted_ = false;
    bool isDropTargetHighlighted_ = false;
    bool isSelected_ = false;
    bool hasQualityFrame_ = false;
    // Kept apart from the indicator's current colour, which SelectedFrameColor may replace while
    // the cell is selected.
    Engine::UI::Color qualityFrameColor_ = CommonQualityFallbackColor;
};

} // namespace Runtime::UI::Inventory
