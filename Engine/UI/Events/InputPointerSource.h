#pragma once
#include "Engine/UI/Events/IPointerInputSource.h"

namespace Engine::UI {

// Pointers from the engine's input: every touch, and the mouse while one is present,
// the pointer is not captured for mouse look, and no touch is standing in for it.
class InputPointerSource final : public IPointerInputSource {
public:
    void Poll(std::vector<PointerSample>& samples) override;
};

} // namespace Engine::UI
