/*
 * Holds the pointer's objects by weak reference, so those destroyed between frames drop out of
 * what handlers see.
 */
#include "Engine/UI/Events/PointerEventData.h"

namespace Engine::UI {

std::vector<GameObject*> PointerEventData::Hovered() const {
    std::vector<GameObject*> result;
    for (const auto& ref : hovered_) {
        if (GameObject* go = ref.GetLive()) result.push_back(go);
    }
    // Dead entries are left out of this copy but stay in hovered_.
    return result;
}

void PointerEventData::SetPointerPress(GameObject* go) {
    // Remember the previous press for double-click counting.
    if (pointerPress_.Get() != go) lastPress_ = pointerPress_;
    pointerPress_ = go;
}

} // namespace Engine::UI
