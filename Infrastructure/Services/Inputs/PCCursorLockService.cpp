/*
 * Keeps three conditions in a shared state, and each change pushes their combined result through
 * the callback, even when the result is the same as before.
 */
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"

#include <utility>

#include "Infrastructure/Services/Inputs/DesktopPointer.h"

namespace Infrastructure::Services::Inputs {

// With two UI scopes open, closing one leaves uiScopes at 1 and still gives false; closing the
// second lets capture return.
void PCCursorLockService::State::Apply() const {
    if (applyCapture) applyCapture(gameplayRequested && gameplayAllowed && uiScopes == 0);
}

PCCursorLockService::PCCursorLockService() : PCCursorLockService(&DesktopPointer::SetCapture) {}

PCCursorLockService::PCCursorLockService(std::function<void(bool)> applyCapture)
    : state(std::make_shared<State>()) {
    state->applyCapture = std::move(applyCapture);
}

void PCCursorLockService::LockGameplayCursor() {
    // Nothing here withdraws the request, so capture comes back by itself when scopes close or
    // focus returns.
    state->gameplayRequested = true;
    state->Apply();
}

Engine::Lease PCCursorLockService::UnlockCursorForUi() {
    ++state->uiScopes;
    state->Apply();
    // A weak reference, so an open lease does not keep the state and its callback alive.
    return Engine::MakeLease([owner = std::weak_ptr<State>(state)] {
        const auto service = owner.lock();
        if (!service) return;
        --service->uiScopes;
        service->Apply();
    });
}

void PCCursorLockService::Refresh(bool allowGameplay) {
    state->gameplayAllowed = allowGameplay;
    state->Apply();
}

} // namespace Infrastructure::Services::Inputs
