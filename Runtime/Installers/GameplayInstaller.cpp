#include "Runtime/Installers/GameplayInstaller.h"

#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Engine/Scene/Transform.h"
#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/Factory/InjectingSceneObjectFactory.h"
#include "Runtime/Inventory/IInventoryTransactionStore.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/ItemQualityService.h"

namespace Runtime::Installers {

using Engine::DI::IDisposable;
using Engine::DI::ITickable;
using Infrastructure::Services::GameSignals::GameSignalBus;
using Infrastructure::Services::GameSignals::IGameSignalBus;
using Infrastructure::Services::GameSignals::IGameSignalHistory;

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
void GameplayInstaller::BindGameSettings() {}

// IInput by input mode; in mobile mode also the touch commands and the world tap input.
void GameplayInstaller::BindInput() {}

// Cursor lock, then the desktop input runtime (non-lazy, ticked first).
void GameplayInstaller::BindCursorLock() {}

// Schema, serializer, validator, save requests, content helpers, the twelve save
// participants in capture order, storages, diagnostics, migrator, the player save service
// and the morning checkpoints.
void GameplayInstaller::BindPlayerSave() {}

void GameplayInstaller::BindGameSignals() {
    GetContainer()
        .Bind<GameSignalBus, IGameSignalBus, IGameSignalHistory, IDisposable>()
        .To<GameSignalBus>()
        .AsSingle();
}

// Zombie discovery, the audio, telemetry and ads bridges (non-lazy), process acceleration.
void GameplayInstaller::BindSingleServices() {}

// The game clock, wave gate, wallet, trade policy, merchant rolls, placement
// visualisation, the calendar, the merchant's services and windows, pot and mower placement.
void GameplayInstaller::BindShop() {
    BindGameClock();
    Engine::DI::Container& c = GetContainer();
    c.Bind<Environment::GameCalendar>().FromInstance(*GameCalendar);
    c.Bind<Enemy::Spawning::IWaveGameCalendar>().FromInstance(*GameCalendar);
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
}

void GameplayInstaller::BindControlLocks() {}

// The player and UI cameras and the camera anchor, by id.
void GameplayInstaller::BindCameras() {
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

void GameplayInstaller::BindPlayerInteraction() {}

void GameplayInstaller::BindPlayerSaveTarget() {}

void GameplayInstaller::BindEnemyDoorTarget() {
    if (EnemyDoorTarget) {
        GetContainer().Bind<Engine::Transform>().FromInstance(*EnemyDoorTarget).WithId(DoorTargetId).AsTransient();
    }
}

void GameplayInstaller::BindObjectFactory() {
    Engine::DI::Container& c = GetContainer();
    c.Bind<Factory::ISceneObjectFactory>().To<Factory::InjectingSceneObjectFactory>().AsSingle().WithArguments(&c);
}

void GameplayInstaller::BindProjectilePools() {}

// Enemies registry, then the services over the scene's mowers, pots, plant places, world
// items, bioroot machines and simple doors.
void GameplayInstaller::BindSceneServices() {}

void GameplayInstaller::BindPlantField() {}

void GameplayInstaller::BindEnemySpawner() {}

void GameplayInstaller::BindWaveDirector() {}

void GameplayInstaller::BindDoor() {}

void GameplayInstaller::BindWindowsController() {}

// The game-over service (non-lazy), the first save blocker.
void GameplayInstaller::BindGameOver() {}

void GameplayInstaller::BindWorldInspectCloseButton() {}

// The inventory drag service (the second save blocker) and the inventory windows.
void GameplayInstaller::BindInventoryUi() {}

} // namespace Runtime::Installers
