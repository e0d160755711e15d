#include "Infrastructure/Services/Inputs/PCCursorLockService.h"

#include <utility>

#include "Infrastructure/Services/Inputs/DesktopPointer.h"

namespace Infrastructure::Services::Inputs {

class PCCursorLockService::CursorScope final : public Engine::IDisposableToken {
public:
    explicit CursorScope(std::weak_ptr<State> owner) : owner(std::move(owner)) {}

    void Dispose() override {
        const auto service = owner.lock();
        owner.reset();
        if (!service) return;
        --service->uiScopes;
        service->Apply();
    }

private:
    std::weak_ptr<State> owner;
};

void PCCursorLockService::State::Apply() const {
    if (applyCapture) applyCapture(gameplayRequested && gameplayAllowed && uiScopes == 0);
}

PCCursorLockService::PCCursorLockService() : PCCursorLockService(&DesktopPointer::SetCapture) {}

PCCursorLockService::PCCursorLockService(std::function<void(bool)> applyCapture)
    : state(std::make_shared<State>()) {
    state->applyCapture = std::move(applyCapture);
}

void PCCursorLockService::LockGameplayCursor() {
    state->gameplayRequested = true;
    state->Apply();
}

Engine::Lease PCCursorLockService::UnlockCursorForUi() {
    ++state->uiScopes;
    state->Apply();
    return std::make_shared<CursorScope>(state);
}

void PCCursorLockService::Refresh(bool allowGameplay) {
    state->gameplayAllowed = allowGameplay;
    state->Apply();
}

} // namespace Infrastructure::Services::Inputs
