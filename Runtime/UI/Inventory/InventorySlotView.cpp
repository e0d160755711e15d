/*
 * Draws one slot and passes pointer gestures on to the owner grid. SetSlot lays the cell out,
 * fills in icon, amount and quality, and then reapplies the hidden and selected states, because
 * filling in content would otherwise override them. The flags for hiding, highlighting and
 * selection are the source of truth, and the Refresh and Apply methods can be run again at any
 * time to redraw from them. Drag and drop needs a live owner and an index from Bind, while clicks
 * need only BindClick.
 */
#include "Runtime/UI/Inventory/InventorySlotView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/UI/Inventory/ItemQualityDisplay.h"
#include "Runtime/UI/Theme/UiPanelThemeComponent.h"
#include "Runtime/UI/Theme/UiSlotStylesConfig.h"
#include "Runtime/UI/Theme/UiSlotThemeComponent.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"
#include "Runtime/UI/Theme/UiThemeResolver.h"

namespace Runtime::UI::Inventory {

namespace {

using Engine::UI::Color;
using Engine::UI::Image;
using Engine::UI::RectTransform;
using Theme::UiThemeApplier;

// Stretches the component over its parent with a fixed margin: an inset of 5 in a parent 100 wide
// leaves 90. A component without a RectTransform is left alone.
void Inset(Engine::Component& component, float inset) {
    RectTransform* rect = component.GetComponent<RectTransform>();
    if (!rect) return;
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({inset, inset});
    rect->SetOffsetMax({-inset, -inset});
}

// Places the component by fractions of its parent. The zero offsets make its edges fall exactly on
// the anchors, so it scales with the cell.
void Span(Engine::Component& component, glm::vec2 min, glm::vec2 max) {
    RectTransform* rect = component.GetComponent<RectTransform>();
    if (!rect) return;
    rect->SetAnchors(min, max);
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

void SetAlpha(Engine::UI::Graphic& graphic, float alpha) {
    Color color = graphic.GetColor();
    color.a = alpha;
    graphic.SetColor(color);
}

Color ToColor(const glm::vec4& value) { return {value.r, value.g, value.b, value.a}; }

} // namespace

void InventorySlotView::Construct(::Runtime::Inventory::ItemQualityService* qualityService) {
    qualityService_ = qualityService;
}

void InventorySlotView::Awake() {
    // The cell paints its own frame; a panel look on the same object would fight it.
    if (auto* panelTheme = GetComponent<Theme::UiPanelThemeComponent>()) panelTheme->SetEnabled(false);
    // The icon shows and hides by its image, so its object stays active.
    if (IconImage && !IconImage->GetGameObject().ActiveSelf()) IconImage->GetGameObject().SetActive(true);
    // Gives a cell that has not received a slot yet its layout; SetSlot runs the same pass again.
    ApplyVisualLayout();
}

void InventorySlotView::ApplyVisualLayout() {
    if (selectedBackground) {
        // Artwork is drawn in white so that its own colours show; without a sprite the image keeps
        // the colour it was given.
        if (selectedBackground->GetSprite()) {
            selectedBackground->SetType(Image::Type::Sliced);
            selectedBackground->SetColor(Color::White());
        }
        selectedBackground->SetPreserveAspect(false);
        Inset(*selectedBackground, 5.0f);
    }
    // Reads the text shown now. SetSlot changes the text after this pass and therefore lays the
    // icon out once more.
    const bool hasAmount = AmountText && !AmountText->Text().empty();
    if (IconImage) {
        Span(*IconImage, {0.1f, 0.1f}, {0.9f, 0.9f});
        IconImage->SetPreserveAspect(true);
        UiThemeApplier::LayoutItemIcon(IconImage, hasAmount);
    }
    if (AmountText) {
        // In a parent of 100 by 100 this is a box of 51 by 30 near the right edge.
        Span(*AmountText, {0.42f, 0.04f}, {0.93f, 0.34f});
        AmountText->SetAlignment(Engine::UI::TextAlignment::BottomRight);
        AmountText->SetEnableAutoSizing(true);
        AmountText->SetFontSizeMin(10);
        AmountText->SetFontSizeMax(18);
        AmountText->SetEnableWordWrapping(false);
        AmountText->SetOverflowMode(Engine::UI::TextOverflow::Overflow);
        // The label must not catch the pointer, or it would stand between the pointer and the
        // cell; the frame, selection image and drag highlight are set the same way.
        AmountText->SetRaycastTarget(false);
        UiThemeApplier::StyleStackCount(AmountText);
    }
    if (QualityIndicator) {
        Inset(*QualityIndicator, 5.0f);
        // Hands the current colour back, so that a layout pass does not recolour the frame.
        QualityIndicator->SetStyle(QualityIndicator->GetColor(), 2.0f);
        QualityIndicator->SetRaycastTarget(false);
        QualityIndicator->GetTransform().SetAsLastSibling();
        // Runs after the inset above so that the artwork's own placement has the last word.
        if (UiThemeApplier::UsesAuthoredArtwork()) UiThemeApplier::LayoutRarityMark(QualityIndicator);
    }
    if (SelectionImage) {
        Inset(*SelectionImage, 2.0f);
        SelectionImage->SetRaycastTarget(false);
    }
    RefreshHotbarSelectionLook();
}

// Creates the highlight on first need and reuses it afterwards. It starts disabled, and the
// refresh below turns it on if a flag asks for it.
void InventorySlotView::EnsureDragHighlight() {
    if (!dragHighlight_) {
        Engine::GameObject& go = Engine::UI::UiFactory::CreateUiObject(DragHighlightName, GetGameObject());
        dragHighlight_ = &go.AddComponent<Image>();
        dragHighlight_->SetRaycastTarget(false);
        dragHighlight_->SetEnabled(false);
    }
    RefreshDragHighlight();
}

void InventorySlotView::RefreshDragHighlight() {
    if (!dragHighlight_) return;
    // The upper limit keeps the minimum anchor below the maximum: 0.45 still leaves a tenth of the
    // cell, and the default 0.12 gives anchors of 0.12 and 0.88.
    const float inset = std::clamp(dragHighlightInsetRatio, 0.0f, 0.45f);
    RectTransform* rect = dragHighlight_->GetComponent<RectTransform>();
    // Cells refresh on every enter and exit of a drag; only real changes dirty the layout.
    if (rect && (rect->AnchorMin() != glm::vec2(inset) || rect->AnchorMax() != glm::vec2(1.0f - inset))) {
        Span(*dragHighlight_, {inset, inset}, {1.0f - inset, 1.0f - inset});
    }
    Engine::Transform& transform = dragHighlight_->GetTransform();
    const auto& siblings = GetTransform().Children();
    if (siblings.empty() || siblings.back() != &transform) transform.SetAsLastSibling();
    // One image serves both highlights. When both flags are set the drop target colour wins, and
    // the source colour returns once the pointer leaves.
    const bool shown = isDropTargetHighlighted_ || isDragSourceHighlighted_;
    if (shown) {
        const Color color = isDropTargetHighlighted_ ? DropTargetHighlightColor : DragSourceHighlightColor;
        if (dragHighlight_->GetColor() != color) dragHighlight_->SetColor(color);
    }
    if (dragHighlight_->Enabled() != shown) dragHighlight_->SetEnabled(shown);
}

void InventorySlotView::Bind(InventoryGridPanel* owner, int localSlotIndex) {
    owner_ = owner;
    localSlotIndex_ = localSlotIndex;
}

// Stores the index as well, so a cell without a grid can still report which one was clicked.
void InventorySlotView::BindClick(ClickCallback clicked, int localSlotIndex) {
    clicked_ = std::move(clicked);
    localSlotIndex_ = localSlotIndex;
}

InventoryGridPanel* InventorySlotView::Owner() const { return owner_.GetLive(); }

// The owner is looked up on each call because the grid may be destroyed before the cell. The event
// handlers test this before they use Owner().
bool InventorySlotView::CanDragAndDrop() const { return owner_.GetLive() != nullptr && localSlotIndex_ >= 0; }

// The badge is a sibling of the amount label, so the search covers the children of the label's
// parent, or the cell's own children when there is no label or the label has no parent. Returns
// null if none has the name.
Engine::GameObject* InventorySlotView::CountBadge() const {
    const Engine::GameObject* parent = AmountText ? AmountText->GetGameObject().Parent() : &GetGameObject();
    if (!parent) parent = &GetGameObject();
    for (Engine::Transform* child : parent->GetTransform().Children()) {
        if (child->GetGameObject().Name() == CountBadgeName) return &child->GetGameObject();
    }
    return nullptr;
}

// A filled slot keeps the highlights and the hidden state, so an inventory change during a carry
// does not reset them. An empty slot clears both through SetEmpty.
void InventorySlotView::SetSlot(const ::Runtime::Inventory::InventorySlot& slot) {
    ApplyVisualLayout();
    EnsureDragHighlight();
    if (slot.IsEmpty()) {
        SetEmpty();
        return;
    }
    const ::Runtime::Inventory::ItemStack& stack = slot.Stack();
    if (IconImage) {
        IconImage->SetSprite(stack.Item()->Icon);
        IconImage->SetEnabled(stack.Item()->Icon != nullptr);
    }
    // Setting the icon has just enabled it, which would reveal the content of a hidden cell.
    ApplyHiddenState();
    if (AmountText) {
        // A single item shows no number: an amount of 1 gives an empty text, 2 gives "2".
        AmountText->SetText(stack.Amount() >= 2 ? std::to_string(stack.Amount()) : std::string());
        UiThemeApplier::StyleStackCount(AmountText);
        UiThemeApplier::LayoutItemIcon(IconImage, !AmountText->Text().empty());
    }
    // Needed again after the text change, because the badge is shown only when there is text.
    ApplyHiddenState();
    RefreshQualityFrame(stack.Quality());
}

void InventorySlotView::RefreshQualityFrame(::Runtime::Inventory::ItemQuality quality) {
    hasQualityFrame_ = true;
    if (QualityIndicator) {
        QualityIndicator->GetGameObject().SetActive(true);
        QualityIndicator->SetEnabled(true);
        const auto* tier = ItemQualityDisplay::TryGetTier(qualityService_, quality);
        // Without a quality service or a matching tier the fallback colour is used. The colour is
        // stored so that the frame can return to it after a selection.
        qualityFrameColor_ = tier ? ToColor(tier->Color) : CommonQualityFallbackColor;
        QualityIndicator->SetStyle(qualityFrameColor_, 2.0f);
        QualityIndicator->GetTransform().SetAsLastSibling();
    }
    if (QualityText) {
        QualityText->SetText(std::string());
        QualityText->GetGameObject().SetActive(false);
    }
    // SetStyle has just put in a colour with its own alpha, so a hidden cell needs its alpha set
    // back to 0.
    ApplyHiddenState();
    if (QualityIndicator && UiThemeApplier::UsesAuthoredArtwork()) {
        UiThemeApplier::LayoutRarityMark(QualityIndicator);
        // With authored artwork, common items carry no mark, which overrides the activation above.
        QualityIndicator->GetGameObject().SetActive(quality != ::Runtime::Inventory::ItemQuality::Common);
    }
    RefreshHotbarSelectionLook();
}

// Resets what belonged to the item, including hiding and highlights, so that the next item does
// not inherit them. Selection and binding belong to the cell and stay.
void InventorySlotView::SetEmpty() {
    contentHidden_ = false;
    isDragSourceHighlighted_ = false;
    isDropTargetHighlighted_ = false;
    RefreshDragHighlight();
    if (IconImage) {
        IconImage->SetSprite(nullptr);
        IconImage->SetEnabled(false);
    }
    if (AmountText) {
        AmountText->SetText(std::string());
        SetAlpha(*AmountText, 1.0f);
    }
    if (Engine::GameObject* badge = CountBadge()) badge->SetActive(false);
    if (QualityIndicator) QualityIndicator->GetGameObject().SetActive(false);
    if (QualityText) QualityText->GetGameObject().SetActive(false);
    hasQualityFrame_ = false;
    // Comes after hasQualityFrame_ is cleared, since the frame of an empty cell may be shown only
    // for a selection.
    RefreshHotbarSelectionLook();
}

// Hides by alpha and enabled state and leaves text and sprite in place, so the content can return
// without another SetSlot.
void InventorySlotView::ApplyHiddenState() {
    // An image without a sprite is skipped, so an item with no icon does not turn into a blank
    // rectangle.
    if (IconImage && IconImage->GetSprite()) IconImage->SetEnabled(!contentHidden_);
    if (AmountText) {
        SetAlpha(*AmountText, contentHidden_ ? 0.0f : 1.0f);
        if (Engine::GameObject* badge = CountBadge()) badge->SetActive(!contentHidden_ && !AmountText->Text().empty());
    }
    if (QualityIndicator) SetAlpha(*QualityIndicator, contentHidden_ ? 0.0f : 1.0f);
    if (QualityText) SetAlpha(*QualityText, contentHidden_ ? 0.0f : 1.0f);
}

void InventorySlotView::SetContentHidden(bool hidden) {
    contentHidden_ = hidden;
    ApplyHiddenState();
    RefreshHotbarSelectionLook();
}

void InventorySlotView::SetDragSourceHighlighted(bool highlighted) {
    isDragSourceHighlighted_ = highlighted;
    EnsureDragHighlight();
}

void InventorySlotView::SetDropTargetHighlighted(bool highlighted) {
    isDropTargetHighlighted_ = highlighted;
    EnsureDragHighlight();
}

void InventorySlotView::SetSelected(bool isSelected) {
    isSelected_ = isSelected;
    if (SelectionImage) SelectionImage->SetEnabled(isSelected);
    if (selectedBackground) selectedBackground->SetEnabled(isSelected);
    if (selectedMarker) selectedMarker->SetEnabled(isSelected);
    // Runs last because it may switch off pieces enabled above: the look in use decides which of
    // them show the selection.
    RefreshHotbarSelectionLook();
}

// Chooses one of three looks. Authored artwork swaps the cell's own sprite and turns the separate
// pieces off. Otherwise selectedBackground, if there is one, shows the selection together with the
// frame colour. With neither, the pieces stay as SetSelected left them.
void InventorySlotView::RefreshHotbarSelectionLook() {
    if (UiThemeApplier::UsesAuthoredArtwork()) {
        const auto theme = Theme::UiThemeResolver::Current();
        const auto state = isSelected_ ? Theme::UiSlotState::Selected : Theme::UiSlotState::Normal;
        if (auto* slotTheme = GetComponent<Theme::UiSlotThemeComponent>()) slotTheme->SetState(state);
        if (auto* own = GetComponent<Image>(); own && theme && theme->Slots()) {
            own->SetSprite(theme->Slots()->Get(state).Sprite());
            own->SetColor(Color::White());
        }
        if (SelectionImage) SelectionImage->SetEnabled(false);
        if (selectedBackground) selectedBackground->SetEnabled(false);
        if (selectedMarker) selectedMarker->SetEnabled(false);
        return;
    }
    if (!selectedBackground) return;
    if (SelectionImage) SelectionImage->SetEnabled(false);
    if (selectedMarker) selectedMarker->SetEnabled(false);
    selectedBackground->SetEnabled(isSelected_);
    if (QualityIndicator) {
        Color color = isSelected_ ? SelectedFrameColor : qualityFrameColor_;
        // Both colours may be opaque, so alpha has to follow contentHidden_ or selecting a hidden
        // cell would reveal its frame.
        color.a = contentHidden_ ? 0.0f : 1.0f;
        QualityIndicator->SetStyle(color, 2.0f);
        // A selected cell shows the frame even when empty; an unselected one shows it only for an
        // item.
        QualityIndicator->GetGameObject().SetActive(isSelected_ || hasQualityFrame_);
    }
}

void InventorySlotView::OnBeginDrag(Engine::UI::PointerEventData& /*eventData*/) {
    if (!CanDragAndDrop()) return;
    // Stays false if the grid refuses, and OnEndDrag then leaves the drag service alone.
    isDragging_ = Owner()->TryBeginDrag(localSlotIndex_, this);
}

// The ghost follows the pointer by itself, so the cell has nothing to do between begin and end.
void InventorySlotView::OnDrag(Engine::UI::PointerEventData& /*eventData*/) {}

void InventorySlotView::OnEndDrag(Engine::UI::PointerEventData& /*eventData*/) {
    if (CanDragAndDrop() && isDragging_) {
        // Released anywhere but on a cell that took it: nothing moves.
        InventoryDragService* service = Owner()->DragService();
        // After a drop that has already ended the carry, IsDragging is false and nothing is left
        // to clear.
        if (service && service->IsDragging()) service->Clear();
    }
    SetDropTargetHighlighted(false);
    isDragging_ = false;
}

void InventorySlotView::OnDrop(Engine::UI::PointerEventData& /*eventData*/) {
    if (!CanDragAndDrop()) return;
    // The highlight goes whether or not the grid accepts the item.
    SetDropTargetHighlighted(false);
    Owner()->TryDrop(localSlotIndex_);
}

void InventorySlotView::OnPointerClick(Engine::UI::PointerEventData& eventData) {
    // The release of a drag must not count as a tap as well. Other buttons reach neither the grid
    // nor the click callback.
    if (isDragging_ || eventData.Dragging || eventData.Button != Engine::UI::InputButton::Left) return;
    if (CanDragAndDrop()) Owner()->TapSlot(localSlotIndex_, this);
    if (clicked_) clicked_(localSlotIndex_);
}

void InventorySlotView::OnPointerEnter(Engine::UI::PointerEventData& /*eventData*/) {
    // Uses the same test as TryDrop, so a cell does not light up for an item its grid would
    // refuse.
    if (CanDragAndDrop() && Owner()->CanDropCurrentDrag()) SetDropTargetHighlighted(true);
}

void InventorySlotView::OnPointerExit(Engine::UI::PointerEventData& /*eventData*/) { SetDropTargetHighlighted(false); }

} // namespace Runtime::UI::Inventory
