#pragma once
#include <functional>
#include <memory>

#include "Infrastructure/Services/Inputs/ICursorLockService.h"

namespace Infrastructure::Services::Inputs {

// Decides the desktop pointer capture: wanted by gameplay, allowed by the runtime
// (focus, no look lock) and no UI scope open. The decision is re-applied on every change.
class PCCursorLockService final : public ICursorLockService {
public:
    // Applies the capture through DesktopPointer::SetCapture.
    PCCursorLockService();
    explicit PCCursorLockService(std::function<void(bool)> applyCapture);

    void LockGameplayCursor() override;
    Engine::Lease UnlockCursorForUi() override;
    void Refresh(bool allowGameplay);

    int OpenScopes() const { return state->uiScopes; }

private:
    struct State {
        std::function<void(bool)> applyCapture;
        int uiScopes = 0;
        bool gameplayRequested = false;
        bool gameplayAllowed = true;
        void Apply() const;
    };

    // Shared with the scopes, so one disposed after the service is gone is harmless.
    std::shared_ptr<State> state;
};

} // namespace Infrastructure::Services::Inputs
