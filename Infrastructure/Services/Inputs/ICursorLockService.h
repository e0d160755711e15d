#pragma once
#include "Engine/Core/Event.h"

namespace Infrastructure::Services::Inputs {

class ICursorLockService {
public:
    virtual ~ICursorLockService() = default;

    // Gameplay asks for the pointer to be captured.
    virtual void LockGameplayCursor() = 0;
    // Capture is released while any returned scope lives; disposing one twice is harmless.
    virtual Engine::Lease UnlockCursorForUi() = 0;
};

} // namespace Infrastructure::Services::Inputs
