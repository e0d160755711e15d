/*
 * Implements the priority setter and the queueing of a layout rebuild, which is skipped while the
 * object is inactive in the hierarchy.
 */
#include "Engine/UI/Layout/LayoutElement.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Layout/LayoutRebuilder.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

void LayoutElement::SetLayoutPriority(int value) { Set(priority_, value); }

void LayoutElement::SetDirty() {
    if (!GetGameObject().ActiveInHierarchy()) return;
    if (RectTransform* rect = RectTransform::Of(GetGameObject())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

} // namespace Engine::UI
