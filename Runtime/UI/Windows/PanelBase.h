#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Runtime/UI/Windows/IPanel.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class CanvasGroup;
}

namespace Runtime::UI::Windows {

// Show and hide of a HUD panel: without a canvas group by its root's active flag, with one
// by turning it transparent and click-through while the root stays active.
class PanelBase : public Engine::Behaviour, public IPanel {
public:
    // Set by the scene builder; the own object and its canvas group when unset.
    Engine::GameObject* Root = nullptr;
    Engine::UI::CanvasGroup* CanvasGroup = nullptr;
    bool ShowOnEnable = true;

    bool IsVisible() const final;
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }

    void Awake() override;
    void OnEnable() override;

protected:
    void SetVisible(bool isVisible);
};

} // namespace Runtime::UI::Windows
