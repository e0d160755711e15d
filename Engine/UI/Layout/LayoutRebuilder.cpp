/*
 * Finds where a layout change must be handled and runs the layout passes over that tree.
 * MarkLayoutForRebuild climbs to the outermost group and queues it with UiRuntime, while Rebuild
 * does the work at once through Calculate and Control. Both walk the RectTransform children
 * recursively and run each component's callback through SafeCall.
 */
#include "Engine/UI/Layout/LayoutRebuilder.h"

#include <functional>
#include <vector>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SafeCall.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Layout/ILayoutElement.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiRuntime.h"

namespace Engine::UI {

namespace {

// Each entry pairs the component with its interface, since SafeCall takes the former and the
// layout call needs the latter.
template <class T>
std::vector<std::pair<Component*, T*>> Enabled(const GameObject& object) {
    std::vector<std::pair<Component*, T*>> result;
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* typed = dynamic_cast<T*>(component.get())) result.emplace_back(component.get(), typed);
    }
    return result;
}

bool HasEnabled(const GameObject& object, bool groupsOnly) {
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (groupsOnly ? dynamic_cast<ILayoutGroup*>(component.get()) != nullptr
                       : dynamic_cast<ILayoutController*>(component.get()) != nullptr)
            return true;
    }
    return false;
}

// An object with no enabled layout element or group ends the descent, so nothing below it is
// calculated in this walk.
void Calculate(const RectTransform& rect, bool vertical) {
    const GameObject& object = rect.GetGameObject();
    if (!object.ActiveInHierarchy()) return;
    const auto elements = Enabled<ILayoutElement>(object);
    if (elements.empty() && !HasEnabled(object, true)) return;
    // Children first: a group's sizes come from its children's.
    for (Transform* child : rect.GetTransform().Children()) {
        if (const RectTransform* childRect = RectTransform::Of(*child)) Calculate(*childRect, vertical);
    }
    for (const auto& entry : elements) {
        ILayoutElement* element = entry.second;
        SafeCall(*entry.first, vertical ? "CalculateLayoutInputVertical" : "CalculateLayoutInputHorizontal", [&] {
            if (vertical) {
                element->CalculateLayoutInputVertical();
            } else {
                element->CalculateLayoutInputHorizontal();
            }
        });
    }
}

// Stops at the first object without an enabled controller; layout groups further down that branch
// are not reached from here.
void Control(const RectTransform& rect, bool vertical) {
    const GameObject& object = rect.GetGameObject();
    if (!object.ActiveInHierarchy()) return;
    const auto controllers = Enabled<ILayoutController>(object);
    if (controllers.empty()) return;
    auto run = [&](Component* component, ILayoutController* controller) {
        SafeCall(*component, vertical ? "SetLayoutVertical" : "SetLayoutHorizontal", [&] {
            if (vertical) {
                controller->SetLayoutVertical();
            } else {
                controller->SetLayoutHorizontal();
            }
        });
    };
    // Parents before children, and an object's own size before its children's places.
    for (const auto& entry : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(entry.second)) run(entry.first, entry.second);
    }
    for (const auto& entry : controllers) {
        if (!dynamic_cast<ILayoutSelfController*>(entry.second)) run(entry.first, entry.second);
    }
    // The walk uses a copy because the controllers run below could change the child list during
    // the loop.
    const std::vector<Transform*> children = rect.GetTransform().Children();
    for (Transform* child : children) {
        if (const RectTransform* childRect = RectTransform::Of(*child)) Control(*childRect, vertical);
    }
}

} // namespace

// Climbs while the direct parent has an enabled layout group. For a label in a row group inside a
// column group, the column group is queued, since a new label size can change both. One parent
// without a group ends the climb.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    if (rect.IsDestroyed()) return;
    RectTransform* root = &rect;
    while (true) {
        RectTransform* parent = root->ParentRect();
        if (!parent || !HasEnabled(parent->GetGameObject(), true)) break;
        root = parent;
    }
    // With no group above and no controller of its own, the rectangle has nothing to lay out.
    if (root == &rect && !HasEnabled(rect.GetGameObject(), false)) return;
    UiRuntime::Current().QueueLayoutRebuild(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { Rebuild(rect); }

// Each Control pass uses the totals stored by the Calculate pass before it. The horizontal
// Calculate must come first also because it collects the children that layout groups use in all
// the later passes.
void LayoutRebuilder::Rebuild(RectTransform& root) {
    Calculate(root, false);
    Control(root, false);
    Calculate(root, true);
    Control(root, true);
}

} // namespace Engine::UI
