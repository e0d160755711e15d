#include "Infrastructure/Services/Inputs/DesktopInputRuntime.h"

#include "Engine/Host.h"
#include "Engine/Platform/IApplication.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"

namespace Infrastructure::Services::Inputs {
namespace {

bool ApplicationHasFocus() {
    if (!Engine::Host::HasCurrent()) return true;
    const Engine::IApplication* application = Engine::Host::Current().Find<Engine::IApplication>();
    return !application || application->IsFocused();
}

} // namespace

DesktopInputRuntime::DesktopInputRuntime(PCCursorLockService& cursorLock, IPlayerControlLockService& controlLocks)
    : cursor(cursorLock), controls(controlLocks) {}

void DesktopInputRuntime::Tick() {
    if (ApplicationHasFocus()) cursor.Refresh(!controls.IsLookLocked());
    else cursor.Refresh(false);
    DesktopPointer::Tick();
}

void DesktopInputRuntime::Dispose() {
    if (disposed) return;
    disposed = true;
    DesktopPointer::Shutdown();
}

} // namespace Infrastructure::Services::Inputs
