/*
 * Shows a ghost of the dragged stack under the pointer. The visual listens to the drag service:
 * the start event builds or completes the ghost's parts, fills them and makes it visible, each
 * update moves it, and the finish event hides it. Visibility is the canvas group's alpha, not the
 * object's active state, so the ghost has to be built before it can be shown or hidden. One
 * instance per scene is looked up and reused, and created under a canvas only when none is found.
 */
#include "Runtime/UI/Inventory/InventoryDragVisual.h"

#include <algorithm>
#include <string>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Input/Input.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Outline.h"
#include "Engine/UI/Graphics/Shadow.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"

namespace Runtime::UI::Inventory {

namespace {

using Engine::UI::RectTransform;

// Looks at direct children only; a match deeper in the hierarchy is not found.
Engine::GameObject* FindChild(Engine::GameObject& parent, const char* name) {
    for (Engine::Transform* child : parent.GetTransform().Children()) {
        if (child->GetGameObject().Name() == name) return &child->GetGameObject();
    }
    return nullptr;
}

// Stretches the element over a fraction of its parent. With zero offsets the edges lie exactly on
// the anchors, so it scales with the parent: 0.04..0.96 in a parent 100 units wide gives 92 units.
void Span(Engine::GameObject& go, glm::vec2 min, glm::vec2 max) {
    RectTransform* rect = RectTransform::Of(go);
    if (!rect) return;
    rect->SetAnchors(min, max);
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

} // namespace

// Returns null without a context, service, scene or canvas, so callers must check. An existing
// visual is only connected to the given service; its layout is left alone.
InventoryDragVisual* InventoryDragVisual::EnsureExists(Engine::Component* context, InventoryDragService* service) {
    if (!context || !service) return nullptr;
    Engine::Scene* scene = context->GetGameObject().GetScene();
    if (!scene) return nullptr;
    InventoryDragVisual* visual = scene->FindFirst<InventoryDragVisual>(true);
    if (!visual) {
        Engine::UI::Canvas* canvas = context->GetComponentInParent<Engine::UI::Canvas>(true);
        // The context's own canvas is preferred; another canvas in the scene is taken only if the
        // context has none above it.
        if (!canvas) canvas = scene->FindFirst<Engine::UI::Canvas>(true);
        if (!canvas) return nullptr;
        Engine::GameObject& go = Engine::UI::UiFactory::CreateUiObject(ObjectName, canvas->GetGameObject());
        RectTransform& rect = *RectTransform::Of(go);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({MinimumSize, MinimumSize});
        rect.SetPivot({0.5f, 0.5f});
        go.AddComponent<Engine::UI::CanvasGroup>();
        visual = &go.AddComponent<InventoryDragVisual>();
        // BuildGhost comes first because Hide does nothing until the canvas group is known.
        // Initialize comes after Hide, since it may show a drag already under way, which a later
        // Hide would make invisible.
        visual->BuildGhost();
        visual->Hide();
    }
    visual->Initialize(service);
    return visual;
}

void InventoryDragVisual::Construct(InventoryDragService& service) { Initialize(&service); }

void InventoryDragVisual::Initialize(InventoryDragService* service) {
    // A repeated call with the same service keeps the subscriptions, so EnsureExists can be called
    // often without handlers piling up.
    if (service == dragService_) return;
    started_.Reset();
    finished_.Reset();
    dragService_ = service;
    if (!service) return;
    started_ = service->DragStarted.Add([this](const ::Runtime::Inventory::ItemStack& stack) { Show(stack); });
    finished_ = service->DragFinished.Add([this] { Hide(); });
    // DragStarted was already raised for a running drag, so a visual connected late has to catch
    // up here. A tap selection gets no ghost.
    if (service->IsDragging() && !service->IsTapSelection()) Show(service->DraggedStack());
}

// Can run repeatedly, and Show calls it each time: components and children that exist are reused
// and only absent ones are added, so a ghost laid out in advance works as well as one created in
// code.
void InventoryDragVisual::BuildGhost() {
    Engine::GameObject& go = GetGameObject();
    rectTransform = RectTransform::Of(go);
    parentCanvas = go.GetComponentInParent<Engine::UI::Canvas>(true);
    canvasGroup = go.GetComponent<Engine::UI::CanvasGroup>();
    if (!canvasGroup) canvasGroup = &go.AddComponent<Engine::UI::CanvasGroup>();
    if (rectTransform) {
        const glm::vec2 size = rectTransform->SizeDelta();
        // Only enlarges: a ghost already bigger than the minimum keeps its size.
        rectTransform->SetSizeDelta({std::max(size.x, MinimumSize), std::max(size.y, MinimumSize)});
        rectTransform->SetPivot({0.5f, 0.5f});
    }

    backgroundImage = go.GetComponent<Engine::UI::Image>();
    if (!backgroundImage) backgroundImage = &go.AddComponent<Engine::UI::Image>();
    backgroundImage->SetColor(TransparentBackground);
    // The ghost's graphics sit under the pointer, so they must not take the raycasts meant for the
    // slot below.
    backgroundImage->SetRaycastTarget(false);
    if (auto* outline = go.GetComponent<Engine::UI::Outline>()) outline->SetEnabled(false);

    if (!iconImage) {
        Engine::GameObject* iconObject = FindChild(go, "Icon");
        if (!iconObject) iconObject = &Engine::UI::UiFactory::CreateUiObject("Icon", go);
        iconImage = iconObject->GetComponent<Engine::UI::Image>();
        if (!iconImage) iconImage = &iconObject->AddComponent<Engine::UI::Image>();
    }
    Engine::GameObject& iconObject = iconImage->GetGameObject();
    Span(iconObject, {0.04f, 0.04f}, {0.96f, 0.96f});
    iconImage->SetPreserveAspect(true);
    iconImage->SetRaycastTarget(false);
    auto* shadow = iconObject.GetComponent<Engine::UI::Shadow>();
    if (!shadow) shadow = &iconObject.AddComponent<Engine::UI::Shadow>();
    shadow->SetEffectColor({0.0f, 0.0f, 0.0f, 0.46f});
    shadow->SetEffectDistance({5.0f, -5.0f});
    shadow->SetUseGraphicAlpha(true);

    // Unlike the icon, whose layout is applied on each call, the amount label is styled only when
    // it is first linked; one assigned beforehand keeps its own look.
    if (!amountText) {
        Engine::GameObject* amountObject = FindChild(go, "Amount");
        if (!amountObject) amountObject = &Engine::UI::UiFactory::CreateUiObject("Amount", go);
        amountText = amountObject->GetComponent<Engine::UI::TextLabel>();
        if (!amountText) amountText = &amountObject->AddComponent<Engine::UI::TextLabel>();
        Span(*amountObject, {0.55f, 0.0f}, {0.96f, 0.42f});
        amountText->SetAlignment(Engine::UI::TextAlignment::BottomRight);
        amountText->SetColor(Engine::UI::Color::White());
        amountText->SetFontSize(22);
        amountText->SetFontStyle(Engine::UI::FontStyles::Bold);
        amountText->SetEnableWordWrapping(false);
        amountText->SetOverflowMode(Engine::UI::TextOverflow::Overflow);
        amountText->SetRaycastTarget(false);
    }
}

void InventoryDragVisual::Show(const ::Runtime::Inventory::ItemStack& stack) {
    // Must precede the check below, because this is what finds or adds the canvas group. An empty
    // stack then returns without changing whether the ghost is shown.
    BuildGhost();
    if (!canvasGroup || stack.IsEmpty()) return;
    if (iconImage) {
        iconImage->SetSprite(stack.Item()->Icon);
        iconImage->SetEnabled(stack.Item()->Icon != nullptr);
    }
    // A single item shows no number: an amount of 1 gives an empty text, 2 gives "2".
    if (amountText) amountText->SetText(stack.Amount() >= 2 ? std::to_string(stack.Amount()) : std::string());
    // Later siblings are drawn over earlier ones, so this lifts the ghost above the other children
    // of its parent.
    GetTransform().SetAsLastSibling();
    // Moved before the alpha is raised, so the ghost does not appear for a moment where the last
    // drag ended.
    FollowPointer();
    canvasGroup->SetAlpha(ShownAlpha);
    // Drops must reach the slot beneath the pointer, so the whole group stays out of raycasts even
    // while visible.
    canvasGroup->SetBlocksRaycasts(false);
    canvasGroup->SetInteractable(false);
}

// The object stays active, so Update keeps running, but it skips the pointer work while the alpha
// is zero.
void InventoryDragVisual::Hide() {
    if (!canvasGroup) return;
    canvasGroup->SetAlpha(0.0f);
    canvasGroup->SetBlocksRaycasts(false);
    canvasGroup->SetInteractable(false);
}

bool InventoryDragVisual::IsShown() const { return canvasGroup && canvasGroup->Alpha() > 0.0f; }

void InventoryDragVisual::Update() {
    if (IsShown()) FollowPointer();
}

void InventoryDragVisual::FollowPointer() {
    const glm::vec2 pointer = Engine::Input::MousePosition();
    RectTransform* parentRect = rectTransform ? rectTransform->ParentRect() : nullptr;
    if (parentRect) {
        const Engine::Camera* camera = nullptr;
        // A screen space overlay canvas has no camera in the conversion, so null is passed; other
        // render modes need the root canvas's event camera to map the pointer correctly.
        if (parentCanvas && parentCanvas->RootCanvas().GetRenderMode() != Engine::UI::RenderMode::ScreenSpaceOverlay) {
            camera = parentCanvas->RootCanvas().EventCamera();
        }
        glm::vec2 local{0.0f};
        if (RectTransform::ScreenPointToLocalPointInRectangle(*parentRect, pointer, camera, local)) {
            // The local point is measured from the parent's pivot, the anchored position
            // from this rectangle's anchor point.
            const Engine::Rect parent = parentRect->GetRect();
            const glm::vec2 anchor = rectTransform->AnchorMin();
            // With a 1920x1080 parent pivoted at its centre, X is -960 and Y is -540. A centre
            // anchor gives (0, 0), so a local point (100, 50) is used as it is; an anchor at (0,
            // 0) gives (-960, -540) and the position becomes (1060, 590). Only AnchorMin is read,
            // which assumes that both anchors coincide, as EnsureExists sets them.
            const glm::vec2 anchorPoint{parent.X + anchor.x * parent.Width, parent.Y + anchor.y * parent.Height};
            rectTransform->SetAnchoredPosition(local - anchorPoint);
            return;
        }
    }
    // Fallback when there is no parent rectangle or the conversion fails: the pointer's pixel
    // coordinates are used directly as the position.
    GetTransform().SetPosition(glm::vec3(pointer, 0.0f));
}

void InventoryDragVisual::OnDestroy() {
    // The handlers capture this object, so they must be detached before it goes away; the service
    // may go on raising events.
    started_.Reset();
    finished_.Reset();
    dragService_ = nullptr;
}

} // namespace Runtime::UI::Inventory
