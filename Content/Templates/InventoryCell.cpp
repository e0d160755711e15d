/*
 * Turns copies of the registered slot template into inventory cells. CreateInventoryCell finds the
 * template, instantiates it under the parent and names the copy, then hands it to
 * AddInventorySlotView, which also accepts a slot object made elsewhere. That function attaches
 * the view, links the slot's own icon and count by child name, and creates the overlay images the
 * view points at.
 */
#include "Content/Templates/InventoryCell.h"

#include <stdexcept>

#include "Content/Templates/UiControlTemplates.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"

namespace Content {

namespace {

// Searches direct children only and returns the first match, or null when no child has the name,
// so callers must test the result.
Engine::GameObject* FindChild(Engine::GameObject& parent, const char* name) {
    for (Engine::Transform* child : parent.GetTransform().Children()) {
        if (child->GetGameObject().Name() == name) return &child->GetGameObject();
    }
    return nullptr;
}

// The anchors span the whole parent, so the offsets become margins; the max offset is negative to
// pull inwards. An inset of 2 in a 96 x 96 cell gives a 92 x 92 child.
Engine::GameObject& Inset(Engine::GameObject& parent, const char* name, float inset) {
    Engine::GameObject& go = Engine::UI::UiFactory::CreateUiObject(name, parent);
    auto& rect = *go.GetComponent<Engine::UI::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({inset, inset});
    rect.SetOffsetMax({-inset, -inset});
    return go;
}

} // namespace

Runtime::UI::Inventory::InventorySlotView& AddInventorySlotView(Engine::GameObject& slot) {
    auto& view = slot.AddComponent<Runtime::UI::Inventory::InventorySlotView>();
    if (Engine::GameObject* icon = FindChild(slot, "Icon")) {
        view.IconImage = icon->GetComponent<Engine::UI::Image>();
        // Shown by its image from now on, so an empty cell starts with it off.
        if (view.IconImage) view.IconImage->SetEnabled(false);
        icon->SetActive(true);
    }
    if (Engine::GameObject* count = FindChild(slot, "Count")) view.AmountText = count->GetComponent<Engine::UI::TextLabel>();
    // A warm fill behind the selected cell's gold frame, so the choice shows at a glance.
    auto& selectedBackground = Inset(slot, "Selected Background", 2.0f).AddComponent<Engine::UI::Image>();
    selectedBackground.SetColor({0.46f, 0.35f, 0.1f, 0.95f});
    selectedBackground.SetRaycastTarget(false);
    selectedBackground.SetEnabled(false);
    // Siblings draw in order, so going first puts this fill behind the icon and count, while the
    // overlays created below stay in front of them.
    selectedBackground.GetTransform().SetAsFirstSibling();
    view.selectedBackground = &selectedBackground;
    auto& selection = Inset(slot, "Selection", 2.0f).AddComponent<Engine::UI::Image>();
    selection.SetColor({1.0f, 0.84f, 0.36f, 0.18f});
    selection.SetRaycastTarget(false);
    selection.SetEnabled(false);
    view.SelectionImage = &selection;
    auto& quality = Inset(slot, "Quality", 5.0f).AddComponent<Runtime::UI::Common::UiInnerBorderGraphic>();
    quality.SetStyle(Runtime::UI::Inventory::InventorySlotView::CommonQualityFallbackColor, 2.0f);
    // Hidden by deactivating its object, unlike the two selection images, which are hidden by
    // disabling the component.
    quality.GetGameObject().SetActive(false);
    view.QualityIndicator = &quality;
    return view;
}

Runtime::UI::Inventory::InventorySlotView& CreateInventoryCell(Engine::Scene& scene,
                                                               const Engine::TemplateLibrary& templates,
                                                               Engine::GameObject& parent, const std::string& name) {
    const Engine::Template* slotTemplate = templates.Find(InventorySlotTemplateName);
    // Checked before anything is created, so a missing template leaves the parent without a
    // half-built child.
    if (!slotTemplate) {
        throw std::runtime_error(std::string("The control template '") + InventorySlotTemplateName +
                                 "' is not registered.");
    }
    Engine::GameObject& go = slotTemplate->Instantiate(scene, &parent.GetTransform());
    go.SetName(name);
    return AddInventorySlotView(go);
}

} // namespace Content
