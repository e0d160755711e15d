#pragma once
#include <functional>
#include <memory>

#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Infrastructure/Services/Inputs/IResettableInput.h"

namespace Infrastructure::Services::Inputs {

// The touch controls' commands, with a desktop source merged in while a desktop-style
// mouse is in use (the predicate answers true). One-shot presses are cleared when read.
class MobileInput final : public IInput, public IMobileInputCommands, public IResettableInput {
public:
    // Both may be empty: then only the touch commands count.
    MobileInput(IInput* desktop, std::function<bool()> useDesktop);
    // Keeps the desktop source alive with it (the composition root makes one just for it).
    MobileInput(std::shared_ptr<IInput> desktop, std::function<bool()> useDesktop);

    bool DesktopActive() const;

    void SetMove(glm::vec2 move) override;
    void AddLookDelta(glm::vec2 lookDelta) override;
    void SetRunning(bool isRunning) override;
    void PressJump() override;
    void PressInteract() override;
    void PressInventory() override;
    void PressMenu() override;
    void PressUseSelectedItem() override;
    void SelectInventorySlot(int slotIndex) override;

    glm::vec2 Move() override;
    // The touch delta comes with the first read of a frame only; the desktop part with every read.
    glm::vec2 Look() override;
    bool IsRunning() override;
    bool JumpPressed() override;
    bool IsEPressed() override;
    bool IsInventoryPressed() override;
    // Escape counts even when the desktop source does not.
    bool IsMenuPressed() override;
    bool IsLeftMouseButtonPressed() override;
    bool HasSelectedInventorySlot() override;
    int SelectedInventorySlot() override;

    // Used by the control locks.
    void ClearMovement();
    void ClearLook();
    void ClearGameplayActions();
    void ResetInput() override;

private:
    std::shared_ptr<IInput> ownedDesktop;
    IInput* desktop;
    std::function<bool()> useDesktop;
    glm::vec2 move{0.0f};
    glm::vec2 look{0.0f};
    bool isRunning = false;
    bool jumpPressed = false;
    bool interactPressed = false;
    bool inventoryPressed = false;
    bool menuPressed = false;
    bool useSelectedItemPressed = false;
    int selectedInventorySlot = -1;
};

} // namespace Infrastructure::Services::Inputs
