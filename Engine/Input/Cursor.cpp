/*
 * Forwards cursor visibility and lock calls to the InputSystem of the current host, looked up
 * afresh on each call so that nothing is cached here.
 */
#include "Engine/Input/Cursor.h"

#include "Engine/Host.h"
#include "Engine/Input/InputSystem.h"

namespace Engine {
namespace {
InputSystem* Running() { return Host::HasCurrent() ? &InputSystem::Of(Host::Current()) : nullptr; }
} // namespace

bool Cursor::Visible() {
    const InputSystem* s = Running();
    return !s || s->CursorVisible();
}

void Cursor::SetVisible(bool visible) {
    // Without a host the request is dropped, not kept for a later one.
    if (InputSystem* s = Running()) s->SetCursorVisible(visible);
}

CursorLockMode Cursor::LockState() {
    const InputSystem* s = Running();
    return s ? s->LockState() : CursorLockMode::None;
}

void Cursor::SetLockState(CursorLockMode mode) {
    if (InputSystem* s = Running()) s->SetLockState(mode);
}

} // namespace Engine
