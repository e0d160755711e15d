/*
 * Answers each read straight from the engine's current input and keeps no state, so repeated reads
 * in a frame agree. Look and the left button go through the desktop pointer and obey its capture
 * rules; the keys are not gated here.
 */
#include "Infrastructure/Services/Inputs/PCInput.h"

#include "Engine/Input/Input.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/InputMath.h"

namespace Infrastructure::Services::Inputs {
namespace {

constexpr int HotbarKeys = 8;

// Relies on the digit key codes being consecutive: slot 0 is Alpha1 and slot 7 is Alpha8.
Engine::KeyCode DigitKey(int slot) {
    return static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::Alpha1) + slot);
}

} // namespace

glm::vec2 PCInput::Move() {
    // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71).
    return ClampLength({Engine::Input::GetAxisRaw("Horizontal"), Engine::Input::GetAxisRaw("Vertical")});
}

glm::vec2 PCInput::Look() { return DesktopPointer::Look(); }
bool PCInput::IsRunning() { return Engine::Input::GetKey(Engine::KeyCode::LeftShift); }
bool PCInput::JumpPressed() { return Engine::Input::GetKeyDown(Engine::KeyCode::Space); }
bool PCInput::IsEPressed() { return Engine::Input::GetKeyDown(Engine::KeyCode::E); }
bool PCInput::IsInventoryPressed() { return Engine::Input::GetKeyDown(Engine::KeyCode::I); }
bool PCInput::IsMenuPressed() { return Engine::Input::GetKeyDown(Engine::KeyCode::Escape); }
bool PCInput::IsLeftMouseButtonPressed() { return DesktopPointer::LeftButtonDown(); }

bool PCInput::HasSelectedInventorySlot() { return SelectedInventorySlot() >= 0; }

// When several digits go down in one frame, the lowest slot wins.
int PCInput::SelectedInventorySlot() {
    for (int slot = 0; slot < HotbarKeys; ++slot) {
        if (Engine::Input::GetKeyDown(DigitKey(slot))) return slot;
    }
    return -1;
}

} // namespace Infrastructure::Services::Inputs
