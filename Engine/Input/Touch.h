#pragma once
#include <glm/vec2.hpp>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are screen pixels from the bottom-left
// corner, y up. A finger keeps its id from Began to Ended or Canceled; ids are small and
// reused once free.
struct Touch {
    int FingerId = -1;
    TouchPhase Phase = TouchPhase::Canceled;
    glm::vec2 Position{0.0f};
    // Movement since the last frame.
    glm::vec2 DeltaPosition{0.0f};

    bool operator==(const Touch&) const = default;
};

} // namespace Engine
