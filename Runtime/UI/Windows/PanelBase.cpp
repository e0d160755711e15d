/*
 * Fills in a panel's missing references, then switches its visibility through the canvas group if
 * it has one and through the root object otherwise.
 */
#include "Runtime/UI/Windows/PanelBase.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/CanvasGroup.h"

namespace Runtime::UI::Windows {

void PanelBase::Awake() {
    // Root comes first, because the canvas group lookup below goes through it.
    if (!Root) Root = &GetGameObject();
    if (!CanvasGroup) CanvasGroup = Root->GetComponent<Engine::UI::CanvasGroup>();
}

void PanelBase::OnEnable() {
    if (ShowOnEnable) Show();
}

bool PanelBase::IsVisible() const { return !CanvasGroup || CanvasGroup->Alpha() > 0.0f; }

void PanelBase::SetVisible(bool isVisible) {
    if (!CanvasGroup) {
        (Root ? *Root : GetGameObject()).SetActive(isVisible);
        return;
    }
    CanvasGroup->SetAlpha(isVisible ? 1.0f : 0.0f);
    CanvasGroup->SetInteractable(isVisible);
    CanvasGroup->SetBlocksRaycasts(isVisible);
}

} // namespace Runtime::UI::Windows
