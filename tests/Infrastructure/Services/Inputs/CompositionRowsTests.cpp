/*
 * Binds the settings, input, cursor and control-lock services in a container and checks that they
 * work together in both input modes. The container must first build its roots and initialize;
 * after that, each host frame is followed by a container tick, which lets the input runtime update
 * the desktop pointer. The pointer is reached through static functions, so its state is shared
 * beyond the container, and disposing the container must remove the pointer object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Infrastructure/Services/Inputs/DesktopInputRuntime.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Infrastructure/Services/Inputs/InputMode.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Infrastructure/Services/Settings/EngineGameSettingsApplier.h"
#include "Infrastructure/Services/Settings/GameSettingsService.h"
#include "Infrastructure/Services/Settings/PreferencesGameSettingsStore.h"
#include "InputTestHost.h"

namespace {

using namespace Infrastructure::Services::Inputs;
using namespace Infrastructure::Services::Settings;
using Engine::DI::Container;

// The settings, input, cursor and control-lock rows as the composition root binds them
// (the touch world-tap input comes with the touch controls and is left out here).
void BindRows(Container& c, InputMode mode) {
    c.Bind<IGameSettingsStore>().To<PreferencesGameSettingsStore>().AsSingle();
    c.Bind<IGameSettingsApplier>().To<EngineGameSettingsApplier>().AsSingle();
    c.Bind<GameSettingsService, IGameSettingsService>().To<GameSettingsService>().AsSingle().NonLazy();
    if (mode == InputMode::Mobile) {
        // One instance is made up front and bound under two interfaces below, so that commands
        // from the touch controls reach the very object the game reads its input from.
        auto mobile = std::make_shared<MobileInput>(std::shared_ptr<IInput>(std::make_shared<PCInput>()),
                                                    &DesktopPointer::UseDesktopInput);
        c.Bind<IInput>().To<MobileInput>().FromInstance(mobile);
        c.Bind<IMobileInputCommands>().To<MobileInput>().FromInstance(mobile);
    } else {
        c.Bind<IInput>().To<PCInput>().FromInstance(std::make_shared<PCInput>());
    }
    c.Bind<PCCursorLockService, ICursorLockService>().To<PCCursorLockService>().FromInstance(
        std::make_shared<PCCursorLockService>());
    // The same runtime answers to both hooks, so the container can tick it and later dispose it
    // without other code naming its class.
    c.Bind<Engine::DI::ITickable, Engine::DI::IDisposable>().To<DesktopInputRuntime>().AsSingle().NonLazy();
    c.Bind<IPlayerControlLockService>().To<PlayerControlLockService>().AsSingle();
}

class CompositionRowsTest : public ::testing::TestWithParam<InputMode>, protected InputTestHost {
protected:
    // The in-memory settings are given to the host during construction, before the test body
    // resolves any row.
    CompositionRowsTest() { host.Provide<Engine::IStoredSettings>(std::make_shared<Engine::MemoryStoredSettings>()); }
};

TEST_P(CompositionRowsTest, TheRowsResolveAndTheRuntimeTicksAndShutsThePointerDown) {
    Container c;
    BindRows(c, GetParam());
    c.ResolveRoots();
    c.Initialize();
    // The cast converts to the interface part of the concrete service, so equal addresses prove
    // that both bindings lead to one object.
    EXPECT_EQ(&c.Resolve<IGameSettingsService>(), static_cast<IGameSettingsService*>(&c.Resolve<GameSettingsService>()));
    IInput& input = c.Resolve<IInput>();
    if (GetParam() == InputMode::Mobile) {
        // A cross-cast from one interface to the other succeeds only if the object implements
        // both; the equal address then shows that it is the bound one.
        EXPECT_EQ(dynamic_cast<IMobileInputCommands*>(&input), &c.Resolve<IMobileInputCommands>());
    } else {
        // In PC mode the commands are not bound at all, so callers must use TryResolve and expect
        // null.
        EXPECT_EQ(c.TryResolve<IMobileInputCommands>(), nullptr);
    }
    ASSERT_EQ(c.ResolveAll<Engine::DI::ITickable>().size(), 1u);

    // The request alone is not checked; capture is expected once a frame and a tick have passed.
    c.Resolve<ICursorLockService>().LockGameplayCursor();
    Frame();
    c.Tick();
    EXPECT_TRUE(DesktopPointer::HasPointerObject()) << "the runtime ticked the pointer";
    EXPECT_TRUE(DesktopPointer::GameplayCaptured());
    // The lease has to be kept in a variable, because dropping the last copy would release the
    // lock before the tick sees it.
    Engine::Lease lock = c.Resolve<IPlayerControlLockService>().Lock(PlayerControlLockFlags::Gameplay);
    Frame();
    c.Tick();
    EXPECT_FALSE(DesktopPointer::GameplayCaptured());

    c.Dispose();
    EXPECT_FALSE(DesktopPointer::HasPointerObject());
}

// Runs the same body once for each mode, so both branches of the bindings are covered.
INSTANTIATE_TEST_SUITE_P(InputModes, CompositionRowsTest, ::testing::Values(InputMode::PC, InputMode::Mobile));

} // namespace
