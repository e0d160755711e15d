/*
 * Wires the player save system into the container for one scene. The application, file system and
 * clock are resolved at the start, so they must already be bound when BindPlayerSave runs. One
 * schema object supplies both save file names and is bound as well, so the storages and whoever
 * resolves the schema work from the same values.
 */
#include "Infrastructure/Services/PlayerSaves/PlayerSaveBindings.h"

#include <memory>
#include <string>

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Platform/IFileSystem.h"
#include "Engine/Platform/IUtcClock.h"
#include "Infrastructure/Services/PlayerSaves/DeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/EnginePlayerSaveDiagnostics.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveLegacyStorage.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveSchema.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Infrastructure/Services/Save/SaveCoordinatorBindings.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Runtime/Bioroot/BioRootOutputStackBuilder.h"
#include "Runtime/Inventory/InventorySaveMapper.h"

namespace Infrastructure::Services::PlayerSaves {

void BindPlayerSave(Engine::DI::Container& c, const Engine::DI::SceneReferences& scene) {
    // Read once, so every file of this scene lives under the same folder.
    const std::string dataPath = c.Resolve<Engine::IApplication>().PersistentDataPath();
    // Non-owning pointers to the container's objects, which must outlive the storages and the
    // checkpoint service that receive them.
    Engine::IFileSystem* fileSystem = &c.Resolve<Engine::IFileSystem>();
    Engine::IUtcClock* clock = &c.Resolve<Engine::IUtcClock>();

    // Created here because its file names are needed below, while the bindings are still being
    // made.
    auto schema = std::make_shared<PlayerSaveSchema>();
    c.Bind<PlayerSaveSchema>().FromInstance(schema);
    c.Bind<IPlayerSaveJsonSerializer>().To<PlayerSaveJsonSerializer>().AsSingle();
    c.Bind<IPlayerSaveValidator>().To<PlayerSaveValidator>().AsSingle();
    c.Bind<Save::ISaveRequestService>().To<Save::SaveRequestService>().AsSingle();
    // One roll state (pity, rewards) for every machine and the bioroot save section.
    c.Bind<Runtime::Bioroot::BioRootOutputStackBuilder>().AsSingle();
    c.Bind<Runtime::Inventory::InventorySaveMapper>().AsSingle();
    Save::BindSaveContent(c, scene);
    Save::BindSaveParticipants(c, scene);
    // With the folder data and the file name run.json the storage works on data/run.json, and its
    // previous copy is data/run.previous.json.
    c.Bind<IPlayerSaveStorage>()
        .To<LocalJsonPlayerSaveStorage>()
        .AsSingle()
        .WithArguments(Engine::CombinePath(dataPath, schema->CurrentFileName), fileSystem, clock);
    // No clock is passed: this storage reads and deletes, while the current one needs the time to
    // stamp preserved copies.
    c.Bind<IPlayerSaveLegacyStorage>()
        .To<LocalJsonPlayerSaveLegacyStorage>()
        .AsSingle()
        .WithArguments(Engine::CombinePath(dataPath, schema->LegacyFileName), fileSystem);
    c.Bind<IPlayerSaveDiagnostics>().To<EnginePlayerSaveDiagnostics>().AsSingle();
    c.Bind<IPlayerSaveMigrator>().To<PlayerSaveMigrator>().AsSingle();
    c.Bind<IPlayerSaveService>().To<PlayerSaveService>().AsSingle();
    // The checkpoints get a path of their own beside the save files; Delete on either storage does
    // not touch it.
    c.Bind<IDeathRecoveryCheckpointService>()
        .To<DeathRecoveryCheckpointService>()
        .AsSingle()
        .WithArguments(Engine::CombinePath(dataPath, "death_recovery"), fileSystem);
}

} // namespace Infrastructure::Services::PlayerSaves
