#pragma once

#include "Engine/Core/Event.h"

namespace Runtime::Environment {
class IGameClock;
}
namespace Infrastructure::Services::Inputs {
class IPlayerControlLockService;
class ICursorLockService;
} // namespace Infrastructure::Services::Inputs

namespace Runtime::UI::Windows {

// The scopes a window holds while open. Modal windows stop the simulation, lock gameplay
// controls and free the cursor; work windows only lock controls and free the cursor. Each
// scope is taken only when not held and released once, so taking and releasing repeat safely.
class WindowScopes {
public:
    void TakeModal(Environment::IGameClock* clock, const void* owner,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                   Infrastructure::Services::Inputs::ICursorLockService* cursor);
    // Pause, then control lock, then cursor unlock.
    void ReleaseModal();

    // When no control lock is held: the cursor unlock, then the control lock.
    void TakeWork(Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                  Infrastructure::Services::Inputs::ICursorLockService* cursor);
    // The control lock, then the cursor unlock.
    void ReleaseWork();

    bool HoldsPause() const { return static_cast<bool>(pause_); }
    bool HoldsControlLock() const { return static_cast<bool>(controlLock_); }
    bool HoldsCursor() const { return static_cast<bool>(cursorScope_); }

private:
    static void Release(Engine::Lease& lease);

    Engine::Lease pause_;
    Engine::Lease controlLock_;
    Engine::Lease cursorScope_;
};

} // namespace Runtime::UI::Windows
