#pragma once
#include "Infrastructure/Services/Inputs/ICursorLockService.h"

namespace Infrastructure::Services::Inputs {

// A cursor service that does nothing, for builds without a pointer to capture.
class MobileCursorLockService final : public ICursorLockService {
public:
    MobileCursorLockService();
    void LockGameplayCursor() override {}
    Engine::Lease UnlockCursorForUi() override { return NoopScope; }

private:
    Engine::Lease NoopScope;
};

} // namespace Infrastructure::Services::Inputs
