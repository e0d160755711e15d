/*
 * Casts the component a proxy points at to the requested contract anew on each call; a destroyed
 * or unsuitable target gives false and a null out pointer.
 */
#include "Runtime/Interactable/Base/InteractableProxy.h"

#include "Runtime/Interactable/Base/IInteractable.h"
#include "Runtime/Interactable/Base/IItemUseTarget.h"

namespace Runtime::Interactable::Base {

bool InteractableProxy::TryGetInteractable(IInteractable*& interactable) const {
    interactable = dynamic_cast<IInteractable*>(target.GetLive());
    return interactable != nullptr;
}

bool InteractableProxy::TryGetItemUseTarget(IItemUseTarget*& itemUseTarget) const {
    itemUseTarget = dynamic_cast<IItemUseTarget*>(target.GetLive());
    return itemUseTarget != nullptr;
}

} // namespace Runtime::Interactable::Base
