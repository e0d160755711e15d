/*
 * Fills the container with the input services. The scene's input mode decides only what stands
 * behind IInput; the cursor lock and control locks are bound the same way in either mode. The
 * desktop runtime takes both of those services, so the container must be able to resolve the
 * control locks when it builds the runtime.
 */
#include "Infrastructure/Services/Inputs/InputBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Engine/DI/SceneReferences.h"
#include "Engine/Platform/IApplication.h"
#include "Infrastructure/Services/Inputs/DesktopInputRuntime.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Infrastructure/Services/Inputs/InputMode.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"

namespace Infrastructure::Services::Inputs {

void BindInput(Engine::DI::Container& c, const Engine::DI::SceneReferences& scene) {
    if (scene.Setting<InputMode>() == InputMode::Mobile) {
        // One object for both contracts: the touch controls write into the input gameplay reads.
        auto mobile = std::make_shared<MobileInput>(std::make_shared<PCInput>(), &DesktopPointer::UseDesktopInput);
        c.Bind<IInput>().To<MobileInput>().FromInstance(mobile);
        c.Bind<IMobileInputCommands>().To<MobileInput>().FromInstance(mobile);
        // Leaving here keeps IInput from getting a second binding below.
        return;
    }
    c.Bind<IInput>().To<PCInput>().FromInstance(std::make_shared<PCInput>());
}

void BindCursorLock(Engine::DI::Container& c, const Engine::DI::SceneReferences&) {
    // Bound under the concrete type too, because the runtime calls Refresh, which the interface
    // does not have.
    c.Bind<PCCursorLockService, ICursorLockService>().To<PCCursorLockService>().FromInstance(
        std::make_shared<PCCursorLockService>());
    // Non-lazy, so the runtime is built without any consumer asking for it.
    c.Bind<Engine::DI::ITickable, Engine::DI::IDisposable>().To<DesktopInputRuntime>().AsSingle().NonLazy();
}

void BindControlLocks(Engine::DI::Container& c, const Engine::DI::SceneReferences&) {
    c.Bind<IPlayerControlLockService>().To<PlayerControlLockService>().AsSingle();
}

} // namespace Infrastructure::Services::Inputs
