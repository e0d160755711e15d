#pragma once
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/ICanvasElement.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

// Alpha, interactivity and ray-cast blocking for a whole subtree. Alpha multiplies down
// the tree; a group that ignores its parents starts the product afresh.
class CanvasGroup final : public Component, public ICanvasElement, public ICanvasRaycastFilter {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore);

    bool IsRaycastLocationValid(const glm::vec2&, const Camera*) const override { return blocksRaycasts_; }
    Kind CanvasElementKind() const override { return Kind::Group; }

    // Product of the enabled groups' alphas from the object up (1 without groups).
    static float InheritedAlpha(const GameObject& object);
    // False when an enabled group on the object or above it is not interactable.
    static bool AllowsInteraction(const GameObject& object);

    void OnEnable() override;
    void OnDisable() override;

private:
    void NotifySelectables();

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace Engine::UI
