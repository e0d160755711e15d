// The save services as the composition root binds them: each is built by the container
// from its Inject list, with the file paths given as arguments.
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Platform/FixedUtcClock.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Infrastructure/Services/PlayerSaves/DeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/EnginePlayerSaveDiagnostics.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveLegacyStorage.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTestSupport.h"

namespace {

using namespace Infrastructure::Services::PlayerSaves;
using Infrastructure::Services::Save::ISaveRequestService;
using Infrastructure::Services::Save::SaveRequestService;

// Binds the whole save graph over a real folder that holds only a legacy save, then uses the three
// resolved services. A dependency that the container can't supply would show up here, when a
// service is built, rather than in the tests that construct services by hand.
TEST(SaveBindingsTest, ContainerBuildsEverySaveServiceFromItsInjectList) {
    SaveTesting::TempDirectory folder;
    Engine::LocalFileSystem fileSystem;
    Engine::FixedUtcClock clock{SaveTesting::SampleTime()};
    PlayerSaveSchema schema;
    // The legacy file must be in place before the save service is first built, because its
    // construction does the load. No current file is written, so the import is the branch that
    // runs.
    SaveTesting::WriteFile(folder.File(PlayerSaveSchema::LegacyFileName), SaveFixtures::Read("save_v8.json"));

    Engine::DI::Container container;
    // These three objects are owned by the test. They are declared before the container, so they
    // are destroyed after it and outlive what it built.
    container.Bind<Engine::IFileSystem>().FromInstance(fileSystem);
    container.Bind<Engine::IUtcClock>().FromInstance(clock);
    container.Bind<PlayerSaveSchema>().FromInstance(schema);
    container.Bind<IPlayerSaveJsonSerializer>().To<PlayerSaveJsonSerializer>().AsSingle();
    container.Bind<IPlayerSaveValidator>().To<PlayerSaveValidator>().AsSingle();
    container.Bind<ISaveRequestService>().To<SaveRequestService>().AsSingle();
    // The path is a plain string that no binding supplies, so it is passed as an extra argument
    // beside the injected ones.
    container.Bind<IPlayerSaveStorage>().To<LocalJsonPlayerSaveStorage>().AsSingle().WithArguments(
        folder.File(PlayerSaveSchema::CurrentFileName));
    container.Bind<IPlayerSaveLegacyStorage>().To<LocalJsonPlayerSaveLegacyStorage>().AsSingle().WithArguments(
        folder.File(PlayerSaveSchema::LegacyFileName));
    container.Bind<IPlayerSaveDiagnostics>().To<EnginePlayerSaveDiagnostics>().AsSingle();
    container.Bind<IPlayerSaveMigrator>().To<PlayerSaveMigrator>().AsSingle();
    container.Bind<IPlayerSaveService>().To<PlayerSaveService>().AsSingle();
    container.Bind<IDeathRecoveryCheckpointService>().To<DeathRecoveryCheckpointService>().AsSingle().WithArguments(
        folder.File("death_recovery"));

    // Capturing has to start before the first Resolve, or the import message would be logged
    // unseen.
    Engine::CaptureLogScope log;
    auto& checkpoints = container.Resolve<IDeathRecoveryCheckpointService>();
    auto& saves = container.Resolve<IPlayerSaveService>();
    // Made on first need, the service read (and imported) the legacy file.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[SAVE][Info][SAVE_LEGACY_IMPORTED]"));
    EXPECT_EQ(saves.Data().Calendar->DayIndex, 8);
    // The data came from the legacy file, yet the service reports the current file as its save
    // path.
    EXPECT_EQ(saves.SavePath(), folder.File("player_save.v2.json"));

    PlayerSaveData morning = saves.Data();
    // The checkpoint should be of a run still in progress, so both defeat fields are reset
    // whatever the fixture holds.
    morning.RunState->IsGameOver = false;
    morning.RunState->DefeatDayIndex = 0;
    EXPECT_TRUE(checkpoints.TrySaveMorningCheckpoint(morning, 8));
    // The day is padded to six digits in the file name: day 8 gives 000008.
    EXPECT_TRUE(SaveTesting::Exists(folder.File("death_recovery/morning_day_000008.json")));
    // Checks only that the request service resolves and accepts a request without throwing, not
    // that a save follows.
    EXPECT_NO_THROW(container.Resolve<ISaveRequestService>().RequestSave());
}

} // namespace
