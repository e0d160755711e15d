#pragma once
#include <glm/vec2.hpp>

namespace Infrastructure::Services::Inputs {

// What the on-screen touch controls tell the input.
class IMobileInputCommands {
public:
    virtual ~IMobileInputCommands() = default;

    virtual void SetMove(glm::vec2 move) = 0;
    virtual void AddLookDelta(glm::vec2 lookDelta) = 0;
    virtual void SetRunning(bool isRunning) = 0;
    virtual void PressJump() = 0;
    virtual void PressInteract() = 0;
    virtual void PressInventory() = 0;
    virtual void PressMenu() = 0;
    virtual void PressUseSelectedItem() = 0;
    // Passed on unchecked; the inventory decides what an out-of-range index means.
    virtual void SelectInventorySlot(int slotIndex) = 0;
};

} // namespace Infrastructure::Services::Inputs
