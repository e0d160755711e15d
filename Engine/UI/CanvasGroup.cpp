/*
 * Works out how opaque and how interactive an object is by walking up its parents on each call,
 * with no cached result here. Setters that can change interactivity notify the selectables below,
 * while an alpha change sends no notice.
 */
#include "Engine/UI/CanvasGroup.h"

#include <algorithm>

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Controls/Selectable.h"
#include "Engine/UI/UiRuntime.h"

namespace Engine::UI {

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

void CanvasGroup::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    NotifySelectables();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    if (ignoreParentGroups_ == ignore) return;
    ignoreParentGroups_ = ignore;
    NotifySelectables();
}

void CanvasGroup::OnEnable() { NotifySelectables(); }
void CanvasGroup::OnDisable() { NotifySelectables(); }

// Runs after the field is stored, so a selectable that calls AllowsInteraction from its callback
// gets the new answer.
void CanvasGroup::NotifySelectables() {
    for (Selectable* selectable : GetGameObject().GetComponentsInChildren<Selectable>(false))
        selectable->OnCanvasGroupChanged();
}

float CanvasGroup::InheritedAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const GameObject* go = &object; go; go = go->Parent()) {
        const CanvasGroup* group = go->GetComponent<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        alpha *= group->alpha_;
        // Breaks after multiplying, so the ignoring group's own alpha counts: 0.5 under an
        // ignoring 0.8 under 0.5 gives 0.4.
        if (group->ignoreParentGroups_) break;
    }
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* go = &object; go; go = go->Parent()) {
        for (const CanvasGroup* group : go->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            // Tested before the ignore flag, so a group that is both non-interactable and ignoring
            // still refuses.
            if (!group->interactable_) return false;
            if (group->ignoreParentGroups_) return true;
        }
    }
    return true;
}

} // namespace Engine::UI
