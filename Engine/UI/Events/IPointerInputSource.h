#pragma once
#include <vector>

#include "Engine/UI/Events/PointerSample.h"

namespace Engine::UI {

// Where the event system reads pointers from each frame (the engine's input, a script
// in tests). Poll appends this frame's samples: every touch, the left mouse button
// whenever a mouse is present, and the other buttons while they are down or changing.
class IPointerInputSource {
public:
    virtual ~IPointerInputSource() = default;
    virtual void Poll(std::vector<PointerSample>& samples) = 0;
};

} // namespace Engine::UI
