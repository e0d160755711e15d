#pragma once
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Object.h"

namespace Runtime::Interactable::Base {

class IInteractable;
class IItemUseTarget;

// Lets a collider stand for a component on another object. Hover is not forwarded.
class InteractableProxy final : public Engine::Component {
public:
    // Set by the scene builder; a destroyed target reads as none.
    Engine::WeakRef<Engine::Component> target;

    // The target seen as that contract; false when empty or it is not one.
    bool TryGetInteractable(IInteractable*& interactable) const;
    bool TryGetItemUseTarget(IItemUseTarget*& itemUseTarget) const;
};

} // namespace Runtime::Interactable::Base
