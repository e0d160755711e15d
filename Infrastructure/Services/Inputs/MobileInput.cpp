/*
 * Touch commands write into plain fields, and the gameplay reads combine those with the desktop
 * source when it is active. Movement and running are levels that hold until overwritten, while
 * look deltas, presses and the chosen slot wait until a read takes them or a clear method drops
 * them.
 */
#include "Infrastructure/Services/Inputs/MobileInput.h"

#include <utility>

#include "Engine/Input/Input.h"
#include "Infrastructure/Services/Inputs/InputMath.h"

namespace Infrastructure::Services::Inputs {
namespace {

// A flag holds no count, so two presses before one read give a single press.
bool Take(bool& flag) {
    const bool was = flag;
    flag = false;
    return was;
}

} // namespace

MobileInput::MobileInput(IInput* desktopInput, std::function<bool()> useDesktopInput)
    : desktop(desktopInput), useDesktop(std::move(useDesktopInput)) {}

// The raw pointer is taken from ownedDesktop, not from the moved-from parameter; this relies on
// ownedDesktop being declared before desktop.
MobileInput::MobileInput(std::shared_ptr<IInput> desktopInput, std::function<bool()> useDesktopInput)
    : ownedDesktop(std::move(desktopInput)), desktop(ownedDesktop.get()), useDesktop(std::move(useDesktopInput)) {}

// Asked anew at every read, so the desktop source can come and go between frames. The null test
// lets callers use desktop once this returns true.
bool MobileInput::DesktopActive() const { return desktop && useDesktop && useDesktop(); }

void MobileInput::SetMove(glm::vec2 value) { move = ClampLength(value); }
// Deltas add up until Look takes them: (2, 0) and then (3, 1) read as (5, 1).
void MobileInput::AddLookDelta(glm::vec2 lookDelta) { look += lookDelta; }
void MobileInput::SetRunning(bool value) { isRunning = value; }
void MobileInput::PressJump() { jumpPressed = true; }
void MobileInput::PressInteract() { interactPressed = true; }
void MobileInput::PressInventory() { inventoryPressed = true; }
void MobileInput::PressMenu() { menuPressed = true; }
void MobileInput::PressUseSelectedItem() { useSelectedItemPressed = true; }
// A later choice replaces an unread one, and a negative index reads as no choice.
void MobileInput::SelectInventorySlot(int slotIndex) { selectedInventorySlot = slotIndex; }

glm::vec2 MobileInput::Move() {
    glm::vec2 sum = move;
    if (DesktopActive()) sum += desktop->Move();
    // Clamped again because two sources can exceed length 1: touch (0.6, 0.8) plus desktop (1, 0)
    // is (1.6, 0.8), which becomes about (0.89, 0.45).
    return ClampLength(sum);
}

glm::vec2 MobileInput::Look() {
    glm::vec2 sum = look;
    look = glm::vec2(0.0f);
    if (DesktopActive()) sum += desktop->Look();
    return sum;
}

bool MobileInput::IsRunning() {
    if (isRunning) return true;
    return DesktopActive() && desktop->IsRunning();
}

// A touch press answers first and the desktop source is then not asked; the other press reads
// follow the same order.
bool MobileInput::JumpPressed() {
    if (Take(jumpPressed)) return true;
    return DesktopActive() && desktop->JumpPressed();
}

bool MobileInput::IsEPressed() {
    if (Take(interactPressed)) return true;
    return DesktopActive() && desktop->IsEPressed();
}

bool MobileInput::IsInventoryPressed() {
    if (Take(inventoryPressed)) return true;
    return DesktopActive() && desktop->IsInventoryPressed();
}

bool MobileInput::IsMenuPressed() {
    if (Take(menuPressed)) return true;
    if (DesktopActive() && desktop->IsMenuPressed()) return true;
    // Reached with the desktop source inactive, for example while a finger is on the screen.
    return Engine::Input::GetKeyDown(Engine::KeyCode::Escape);
}

bool MobileInput::IsLeftMouseButtonPressed() {
    if (Take(useSelectedItemPressed)) return true;
    return DesktopActive() && desktop->IsLeftMouseButtonPressed();
}

// Only looks at the choice; it stays pending until SelectedInventorySlot takes it.
bool MobileInput::HasSelectedInventorySlot() {
    if (selectedInventorySlot >= 0) return true;
    return DesktopActive() && desktop->HasSelectedInventorySlot();
}

int MobileInput::SelectedInventorySlot() {
    if (selectedInventorySlot >= 0) {
        const int slot = selectedInventorySlot;
        selectedInventorySlot = -1;
        return slot;
    }
    return DesktopActive() ? desktop->SelectedInventorySlot() : -1;
}

// Drops a held stick as well, so movement stays zero until the next SetMove.
void MobileInput::ClearMovement() {
    move = glm::vec2(0.0f);
    isRunning = false;
    jumpPressed = false;
}

void MobileInput::ClearLook() { look = glm::vec2(0.0f); }

// Inventory and menu presses stay pending here; only ResetInput drops those.
void MobileInput::ClearGameplayActions() {
    useSelectedItemPressed = false;
    jumpPressed = false;
    interactPressed = false;
    selectedInventorySlot = -1;
}

void MobileInput::ResetInput() {
    jumpPressed = false;
    interactPressed = false;
    inventoryPressed = false;
    menuPressed = false;
    useSelectedItemPressed = false;
    isRunning = false;
    selectedInventorySlot = -1;
    move = glm::vec2(0.0f);
    look = glm::vec2(0.0f);
}

} // namespace Infrastructure::Services::Inputs
