#pragma once
#include <glm/vec2.hpp>

namespace Infrastructure::Services::Inputs {

// Taps on the 3D world from the touch controls. Each call returns whether that event is
// pending and clears it, so every event has one consumer.
class IWorldTapInput {
public:
    virtual ~IWorldTapInput() = default;

    // A touch that began on the world, not on the UI.
    virtual bool TryConsumeWorldPress(glm::vec2& screenPosition) = 0;
    // That touch ended on the world.
    virtual bool TryConsumeWorldRelease(glm::vec2& screenPosition) = 0;
    // It was dragged too far, blocked by the UI or lost.
    virtual bool TryConsumeWorldCancel() = 0;
};

} // namespace Infrastructure::Services::Inputs
