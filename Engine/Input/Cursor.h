#pragma once
#include "Engine/Input/CursorLockMode.h"

namespace Engine {

// The mouse cursor of the running host's window. Without a running host the calls do
// nothing and it reads as visible and unlocked.
class Cursor {
public:
    static bool Visible();
    static void SetVisible(bool visible);
    static CursorLockMode LockState();
    static void SetLockState(CursorLockMode mode);
};

} // namespace Engine
