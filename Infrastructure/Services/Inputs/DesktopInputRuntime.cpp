/*
 * Every tick folds focus and the look lock into one allow flag, which the cursor service turns
 * into a capture wish for the static desktop pointer. The refresh precedes the pointer's tick, so
 * that tick re-applies the wish decided in the same frame.
 */
#include "Infrastructure/Services/Inputs/DesktopInputRuntime.h"

#include "Engine/Platform/IApplication.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"

namespace Infrastructure::Services::Inputs {

DesktopInputRuntime::DesktopInputRuntime(PCCursorLockService& cursorLock, IPlayerControlLockService& controlLocks,
                                         const Engine::IApplication* app)
    : cursor(cursorLock), controls(controlLocks), application(app) {
    DesktopPointer::UseApplication(app);
}

void DesktopInputRuntime::Tick() {
    if (!application || application->IsFocused()) cursor.Refresh(!controls.IsLookLocked());
    else cursor.Refresh(false);
    DesktopPointer::Tick();
}

void DesktopInputRuntime::Dispose() {
    if (disposed) return;
    disposed = true;
    DesktopPointer::Shutdown();
    // The pointer's static state outlives this object, so the borrowed application must not stay
    // behind in it.
    DesktopPointer::UseApplication(nullptr);
}

} // namespace Infrastructure::Services::Inputs
