#pragma once
#include <glm/vec2.hpp>

namespace Infrastructure::Services::Inputs {

// The player's input, whatever the device. Consumers read each value once per frame;
// presses are one-shot and some sources clear them when read.
class IInput {
public:
    virtual ~IInput() = default;

    // x sideways, y forwards; length at most 1.
    virtual glm::vec2 Move() = 0;
    // This frame's look delta (x yaw, y pitch) in the source's own units.
    virtual glm::vec2 Look() = 0;
    virtual bool IsRunning() = 0;
    virtual bool JumpPressed() = 0;
    // Interact.
    virtual bool IsEPressed() = 0;
    virtual bool IsInventoryPressed() = 0;
    virtual bool IsMenuPressed() = 0;
    // Use the selected item.
    virtual bool IsLeftMouseButtonPressed() = 0;
    // Whether a hotbar slot was chosen this frame, and which (-1 when none).
    virtual bool HasSelectedInventorySlot() = 0;
    virtual int SelectedInventorySlot() = 0;
};

} // namespace Infrastructure::Services::Inputs
