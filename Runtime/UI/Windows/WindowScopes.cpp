/*
 * Takes and gives back the leases an open window holds on the simulation, the player controls and
 * the cursor. An empty lease means "not held", and that is the state each take and release tests
 * first.
 */
#include "Runtime/UI/Windows/WindowScopes.h"

#include "Infrastructure/Services/Inputs/ICursorLockService.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Runtime/Environment/SimulationPause.h"

namespace Runtime::UI::Windows {

using Infrastructure::Services::Inputs::PlayerControlLockFlags;

void WindowScopes::Release(Engine::Lease& lease) {
    if (!lease) return;
    // The member is emptied before Dispose runs, so a release that re-enters during Dispose finds
    // nothing held and cannot dispose the lease twice.
    auto held = std::move(lease);
    lease = nullptr;
    held->Dispose();
}

void WindowScopes::TakeModal(Environment::IGameClock* clock, const void* owner,
                             Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                             Infrastructure::Services::Inputs::ICursorLockService* cursor) {
    if (!pause_) pause_ = Environment::SimulationPause::Acquire(clock, owner);
    if (!controlLock_ && controls) controlLock_ = controls->Lock(PlayerControlLockFlags::Gameplay);
    if (!cursorScope_ && cursor) cursorScope_ = cursor->UnlockCursorForUi();
}

void WindowScopes::ReleaseModal() {
    Release(pause_);
    Release(controlLock_);
    Release(cursorScope_);
}

void WindowScopes::TakeWork(Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                            Infrastructure::Services::Inputs::ICursorLockService* cursor) {
    // The control lock stands for the whole work scope, so it is taken last. Without a controls
    // service it stays empty, and the test of cursorScope_ alone prevents a second unlock.
    if (controlLock_) return;
    if (!cursorScope_ && cursor) cursorScope_ = cursor->UnlockCursorForUi();
    if (controls) controlLock_ = controls->Lock(PlayerControlLockFlags::Gameplay);
}

void WindowScopes::ReleaseWork() {
    Release(controlLock_);
    Release(cursorScope_);
}

} // namespace Runtime::UI::Windows
