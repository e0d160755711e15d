#pragma once
#include "Infrastructure/Services/Inputs/IInput.h"

namespace Infrastructure::Services::Inputs {

// Keyboard and mouse. Look and the left button come through the desktop pointer, so the
// button counts as use only while the pointer is captured for gameplay.
class PCInput final : public IInput {
public:
    glm::vec2 Move() override;
    glm::vec2 Look() override;
    bool IsRunning() override;
    bool JumpPressed() override;
    bool IsEPressed() override;
    bool IsInventoryPressed() override;
    bool IsMenuPressed() override;
    bool IsLeftMouseButtonPressed() override;
    bool HasSelectedInventorySlot() override;
    int SelectedInventorySlot() override;
};

} // namespace Infrastructure::Services::Inputs
