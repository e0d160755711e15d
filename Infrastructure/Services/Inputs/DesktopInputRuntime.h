#pragma once
#include "Engine/DI/Hooks.h"
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"

namespace Engine { class IApplication; }

namespace Infrastructure::Services::Inputs {

// The per-frame join of focus, look locks and the cursor service, then the desktop
// pointer's tick. Disposing it (with the scene's container) shuts the pointer down.
class DesktopInputRuntime final : public Engine::DI::ITickable, public Engine::DI::IDisposable {
public:
    using Inject = Engine::DI::Inject<PCCursorLockService&, IPlayerControlLockService&, Engine::IApplication*>;
    // Also hands the application (its focus) to the desktop pointer; none means always focused.
    DesktopInputRuntime(PCCursorLockService& cursorLock, IPlayerControlLockService& controlLocks,
                        const Engine::IApplication* application = nullptr);

    void Tick() override;
    void Dispose() override;

private:
    PCCursorLockService& cursor;
    IPlayerControlLockService& controls;
    const Engine::IApplication* application;
    bool disposed = false;
};

} // namespace Infrastructure::Services::Inputs
