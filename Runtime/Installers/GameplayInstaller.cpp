#include "Runtime/Installers/GameplayInstaller.h"

#include <memory>
#include <string>

#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Engine/Host.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Platform/IFileSystem.h"
#include "Engine/Platform/IUtcClock.h"
#include "Engine/Scene/Transform.h"
#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Inputs/DesktopInputRuntime.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Infrastructure/Services/PlayerSaves/DeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/EnginePlayerSaveDiagnostics.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveLegacyStorage.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveSchema.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Infrastructure/Services/Settings/EngineGameSettingsApplier.h"
#include "Infrastructure/Services/Settings/GameSettingsService.h"
#include "Infrastructure/Services/Settings/PreferencesGameSettingsStore.h"
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/Factory/InjectingSceneObjectFactory.h"
#include "Runtime/Inventory/IInventoryTransactionStore.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySaveMapper.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/Enemy/EnemyBindings.h"
#include "Runtime/Plants/PlantBindings.h"
#include "Runtime/Door/DoorBindings.h"
#include "Runtime/GameOver/GameOverBindings.h"
#include "Runtime/Interactable/Items/WorldItemBindings.h"
#include "Runtime/Player/PlayerBindings.h"
#include "Runtime/Shop/MerchantBindings.h"
#include "Runtime/Shop/WalletBindings.h"
#include "Runtime/UI/Windows/WindowBindings.h"

namespace Runtime::Installers {

using Engine::DI::IDisposable;
using Engine::DI::ITickable;
using Infrastructure::Services::GameSignals::GameSignalBus;
using Infrastructure::Services::GameSignals::IGameSignalBus;
using Infrastructure::Services::GameSignals::IGameSignalHistory;
namespace Inputs = Infrastructure::Services::Inputs;
namespace PlayerSaves = Infrastructure::Services::PlayerSaves;
namespace Save = Infrastructure::Services::Save;
namespace Settings = Infrastructure::Services::Settings;

void GameplayInstaller::InstallBindings() {
    BindGameSettings();
    BindInput();
    BindCursorLock();
    BindPlayerSave();
    BindGameSignals();
    BindSingleServices();
    BindShop();
    BindSeedBreeding();
    BindControlLocks();
    BindCameras();
    BindQuestController();
    BindTutorialGuidance();
    BindPlayerInventory();
    BindPlayerInteraction();
    BindPlayerSaveTarget();
    BindEnemyDoorTarget();
    BindObjectFactory();
    BindProjectilePools();
    BindSceneServices();
    BindPlantField();
    BindEnemySpawner();
    BindWaveDirector();
    BindDoor();
    BindWindowsController();
    BindGameOver();
    BindWorldInspectCloseButton();
    BindInventoryUi();
}

// Settings store, applier, then the settings service (non-lazy).
void GameplayInstaller::BindGameSettings() {
    Engine::DI::Container& c = GetContainer();
    c.Bind<Settings::IGameSettingsStore>().To<Settings::PreferencesGameSettingsStore>().AsSingle();
    c.Bind<Settings::IGameSettingsApplier>().To<Settings::EngineGameSettingsApplier>().AsSingle();
    c.Bind<Settings::GameSettingsService, Settings::IGameSettingsService>()
        .To<Settings::GameSettingsService>()
        .AsSingle()
        .NonLazy();
}

// IInput by input mode; in mobile mode also the touch commands and the world tap input.
void GameplayInstaller::BindInput() {
    Engine::DI::Container& c = GetContainer();
    if (InputMode == Inputs::InputMode::Mobile) {
        // One object for both contracts: the touch controls write into the input gameplay reads.
        auto mobile = std::make_shared<Inputs::MobileInput>(std::make_shared<Inputs::PCInput>(),
                                                            &Inputs::DesktopPointer::UseDesktopInput);
        c.Bind<Inputs::IInput>().To<Inputs::MobileInput>().FromInstance(mobile);
        c.Bind<Inputs::IMobileInputCommands>().To<Inputs::MobileInput>().FromInstance(mobile);
        // IWorldTapInput (MobileWorldTapInput) is not built yet; its consumers take it as optional.
        return;
    }
    c.Bind<Inputs::IInput>().To<Inputs::PCInput>().FromInstance(std::make_shared<Inputs::PCInput>());
}

// Cursor lock, then the desktop input runtime (non-lazy, ticked first).
void GameplayInstaller::BindCursorLock() {
    Engine::DI::Container& c = GetContainer();
    c.Bind<Inputs::PCCursorLockService, Inputs::ICursorLockService>()
        .To<Inputs::PCCursorLockService>()
        .FromInstance(std::make_shared<Inputs::PCCursorLockService>());
    c.Bind<ITickable, IDisposable>().To<Inputs::DesktopInputRuntime>().AsSingle().NonLazy();
}

// Schema, serializer, validator, save requests, content helpers, the twelve save
// participants in capture order, storages, diagnostics, migrator, the player save service
// and the morning checkpoints.
void GameplayInstaller::BindPlayerSave() {
    using namespace PlayerSaves;
    Engine::DI::Container& c = GetContainer();
    // Read once, so every file of this scene lives under the same folder.
    Engine::Host& host = Engine::Host::Current();
    const std::string dataPath = host.Get<Engine::IApplication>().PersistentDataPath();
    // The container does not see the host's services; the file users get them as arguments.
    Engine::IFileSystem* fileSystem = &host.Get<Engine::IFileSystem>();
    Engine::IUtcClock* clock = &host.Get<Engine::IUtcClock>();

    auto schema = std::make_shared<PlayerSaveSchema>();
    c.Bind<PlayerSaveSchema>().FromInstance(schema);
    c.Bind<IPlayerSaveJsonSerializer>().To<PlayerSaveJsonSerializer>().AsSingle();
    c.Bind<IPlayerSaveValidator>().To<PlayerSaveValidator>().AsSingle();
    c.Bind<Save::ISaveRequestService>().To<Save::SaveRequestService>().AsSingle();
    // BioRootOutputStackBuilder: not built yet.
    c.Bind<Inventory::InventorySaveMapper>().AsSingle();
    // ISaveIdentityResolver (SaveIdentityResolver) and SaveContentCatalog: not built yet.
    // The twelve ISaveParticipant bindings go here, in capture order, once they exist.
    c.Bind<IPlayerSaveStorage>()
        .To<LocalJsonPlayerSaveStorage>()
        .AsSingle()
        .WithArguments(Engine::CombinePath(dataPath, schema->CurrentFileName), fileSystem, clock);
    c.Bind<IPlayerSaveLegacyStorage>()
        .To<LocalJsonPlayerSaveLegacyStorage>()
        .AsSingle()
        .WithArguments(Engine::CombinePath(dataPath, schema->LegacyFileName), fileSystem);
    c.Bind<IPlayerSaveDiagnostics>().To<EnginePlayerSaveDiagnostics>().AsSingle();
    c.Bind<IPlayerSaveMigrator>().To<PlayerSaveMigrator>().AsSingle();
    c.Bind<IPlayerSaveService>().To<PlayerSaveService>().AsSingle();
    c.Bind<IDeathRecoveryCheckpointService>()
        .To<DeathRecoveryCheckpointService>()
        .AsSingle()
        .WithArguments(Engine::CombinePath(dataPath, "death_recovery"), fileSystem);
}

void GameplayInstaller::BindGameSignals() {
    GetContainer()
        .Bind<GameSignalBus, IGameSignalBus, IGameSignalHistory, IDisposable>()
        .To<GameSignalBus>()
        .AsSingle();
}

// Zombie discovery, the audio, telemetry and ads bridges (non-lazy), process acceleration.
void GameplayInstaller::BindSingleServices() { Enemy::BindZombieDiscovery(GetContainer(), *this); }

// The game clock, wave gate, wallet, trade policy, merchant rolls, placement
// visualisation, the calendar, the merchant's services and windows, pot and mower placement.
void GameplayInstaller::BindShop() {
    BindGameClock();
    Engine::DI::Container& c = GetContainer();
    Enemy::BindWaveGate(c, *this);
    Shop::BindWallet(c, *this);
    Shop::BindMerchantTrade(c, *this);
    Enemy::BindPlacementVisualization(c, *this);
    c.Bind<Environment::GameCalendar>().FromInstance(*GameCalendar);
    c.Bind<Enemy::Spawning::IWaveGameCalendar>().FromInstance(*GameCalendar);
    Shop::BindMerchant(c, *this);
    Enemy::BindGrassCutterPlacement(c, *this);
}

void GameplayInstaller::BindGameClock() {
    // Fixed by the calendar's values now; later edits of the calendar do not reach it.
    if (!GameCalendar) throw Engine::InvalidOperationError("GameplayInstaller requires a GameCalendar.");
    const Environment::TimeOfDayController* timeOfDay = GameCalendar->TimeOfDay;
    if (!timeOfDay) {
        throw Engine::InvalidOperationError("GameplayInstaller requires the GameCalendar's TimeOfDayController.");
    }
    if (!timeOfDay->Config) {
        throw Engine::InvalidOperationError("GameplayInstaller requires the TimeOfDayController's TimeOfDayConfig.");
    }
    auto clock = std::make_shared<Environment::GameClock>(timeOfDay->Config->CycleDurationSeconds,
                                                          GameCalendar->AdvanceTime, GameCalendar->TimeScale());
    GetContainer().Bind<Environment::GameClock, Environment::IGameClock, ITickable>().FromInstance(std::move(clock));
}

// Breeding access, toasts, item qualities, breeding services, the plant card, the
// workbench and its window.
void GameplayInstaller::BindSeedBreeding() {
    GetContainer()
        .Bind<Inventory::ItemQualityService>()
        .AsSingle()
        .WithArguments(static_cast<const Config::Inventory::Item::ItemQualityBalanceConfig*>(ItemQualityBalance.get()));
    Plants::BindPlantInspection(GetContainer(), *this);
}

void GameplayInstaller::BindControlLocks() {
    GetContainer().Bind<Inputs::IPlayerControlLockService>().To<Inputs::PlayerControlLockService>().AsSingle();
}

// The player and UI cameras and the camera anchor, by id.
void GameplayInstaller::BindCameras() {
    Player::BindPlayerCamera(GetContainer(), *this);
    if (CameraAnchor) GetContainer().Bind<Engine::Transform>().FromInstance(*CameraAnchor).WithId(CameraAnchorId).AsTransient();
}

void GameplayInstaller::BindQuestController() {
    if (QuestController) GetContainer().Bind<Infrastructure::Services::Quests::QuestController>().FromInstance(*QuestController);
}

void GameplayInstaller::BindTutorialGuidance() {}

// The player's inventory, also as the transaction store: the only Inventory binding.
void GameplayInstaller::BindPlayerInventory() {
    if (!PlayerInventory) return;
    Engine::DI::Container& c = GetContainer();
    c.Bind<Inventory::Inventory>().FromInstance(*PlayerInventory);
    c.Bind<Inventory::IInventoryTransactionStore>().FromInstance(*PlayerInventory);
}

void GameplayInstaller::BindPlayerInteraction() { Player::BindPlayerInteraction(GetContainer(), *this); }

void GameplayInstaller::BindPlayerSaveTarget() { Player::BindPlayerSaveTarget(GetContainer(), *this); }

void GameplayInstaller::BindEnemyDoorTarget() {
    if (EnemyDoorTarget) {
        GetContainer().Bind<Engine::Transform>().FromInstance(*EnemyDoorTarget).WithId(DoorTargetId).AsTransient();
    }
}

void GameplayInstaller::BindObjectFactory() {
    Engine::DI::Container& c = GetContainer();
    c.Bind<Factory::ISceneObjectFactory>().To<Factory::InjectingSceneObjectFactory>().AsSingle().WithArguments(&c);
}

void GameplayInstaller::BindProjectilePools() { Plants::BindProjectilePools(GetContainer(), *this); }

// Enemies registry, then the services over the scene's mowers, pots, plant places, world
// items, bioroot machines and simple doors.
void GameplayInstaller::BindSceneServices() {
    Engine::DI::Container& c = GetContainer();
    Enemy::BindEnemiesRegistry(c, *this);
    Enemy::BindGrassCutters(c, *this);
    Plants::BindPlantPlaces(c, *this);
    Interactable::Items::BindWorldItems(c, *this);
    Doors::BindSimpleDoors(c, *this);
}

void GameplayInstaller::BindPlantField() { Plants::BindPlantField(GetContainer(), *this); }

void GameplayInstaller::BindEnemySpawner() { Enemy::BindEnemySpawner(GetContainer(), *this); }

void GameplayInstaller::BindWaveDirector() { Enemy::BindWaveDirector(GetContainer(), *this); }

void GameplayInstaller::BindDoor() { Doors::BindDoor(GetContainer(), *this); }

void GameplayInstaller::BindWindowsController() { UI::Windows::BindWindowsController(GetContainer(), *this); }

// The game-over service (non-lazy), the first save blocker.
void GameplayInstaller::BindGameOver() { GameOver::BindGameOver(GetContainer(), *this); }

void GameplayInstaller::BindWorldInspectCloseButton() {
    UI::Windows::BindWorldInspectCloseButton(GetContainer(), *this);
}

// The inventory drag service (the second save blocker) and the inventory windows.
void GameplayInstaller::BindInventoryUi() {}

} // namespace Runtime::Installers
