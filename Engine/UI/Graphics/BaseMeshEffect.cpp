/*
 * Marks the graphic beside an effect for a mesh rebuild, and does nothing when there is none.
 */
#include "Engine/UI/Graphics/BaseMeshEffect.h"

#include "Engine/Scene/GameObject.h"

namespace Engine::UI {

Graphic* BaseMeshEffect::GetGraphic() const { return GetGameObject().GetComponent<Graphic>(); }

void BaseMeshEffect::Refresh() const {
    if (Graphic* graphic = GetGraphic()) graphic->SetVerticesDirty();
}

} // namespace Engine::UI
