/*
 * Gathers the fields that the scene's builder filled into one SceneReferences view and hands it,
 * with the container, to the binding functions of the features. InstallBindings makes no binding
 * itself: References builds the view, then the calls add their own rows one after another. Since
 * row order carries over to lists and hooks, moving a call can change how the game runs even when
 * everything still resolves. A new scene reference needs a field and an Add in References before a
 * binding function can read it from the view.
 */
#include "Runtime/Installers/GameplayInstaller.h"

#include "Engine/DI/SceneReferences.h"
#include "Infrastructure/Services/GameSignals/GameSignalBindings.h"
#include "Runtime/AnalyticsIntegration/AdsBridgeBindings.h"
#include "Runtime/AnalyticsIntegration/TelemetryBridgeBindings.h"
#include "Runtime/Audio/AudioBridgeBindings.h"
#include "Infrastructure/Services/Inputs/InputBindings.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveBindings.h"
#include "Infrastructure/Services/Quests/QuestBindings.h"
#include "Infrastructure/Services/Settings/SettingsBindings.h"
#include "Runtime/Bioroot/BioRootBindings.h"
#include "Runtime/Bioroot/BioRootWindowBindings.h"
#include "Runtime/Door/DoorBindings.h"
#include "Runtime/Enemy/EnemyBindings.h"
#include "Runtime/Enemy/Spawning/EnemySpawningBindings.h"
#include "Runtime/Environment/EnvironmentBindings.h"
#include "Runtime/Factory/FactoryBindings.h"
#include "Runtime/GameOver/GameOverBindings.h"
#include "Runtime/GrassCutters/GrassCutterBindings.h"
#include "Runtime/Installers/CameraBindings.h"
#include "Runtime/Interactable/Items/WorldItemBindings.h"
#include "Runtime/Inventory/InventoryBindings.h"
#include "Runtime/Placement/PlacementBindings.h"
#include "Runtime/Plants/Growing/PlantPotBindings.h"
#include "Runtime/Plants/PlantBindings.h"
#include "Runtime/Player/PlayerBindings.h"
#include "Runtime/Processes/ProcessBindings.h"
#include "Runtime/SeedBreeding/SeedBreedingBindings.h"
#include "Runtime/Shop/MerchantBindings.h"
#include "Runtime/Shop/MerchantWindowBindings.h"
#include "Runtime/Shop/PotPlacementBindings.h"
#include "Runtime/Shop/WalletBindings.h"
#include "Runtime/UI/Guidance/TutorialGuidanceBindings.h"
#include "Runtime/UI/Inventory/InventoryWindowBindings.h"
#include "Runtime/UI/Mobile/MobileInputBindings.h"
#include "Runtime/UI/Notifications/NotificationBindings.h"
#include "Runtime/UI/PlantInspection/PlantInspectionBindings.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindowBindings.h"
#include "Runtime/UI/Windows/WindowBindings.h"

namespace Runtime::Installers {

// Adds every field as it stands, null pointers and empty lists included. Testing for a missing
// reference is left to the code that reads the view, as BindCameras does with the anchor.
Engine::DI::SceneReferences GameplayInstaller::References() const {
    Engine::DI::SceneReferences scene;
    // The view is read by type, so two fields of one type need an id to tell them apart.
    // EnemyDoorTarget and CameraAnchor are both Transform, PlayerCamera and UICamera both Camera;
    // a further field of either type needs its own id too.
    scene.Add(EnemyDoorTarget, DoorTargetId)
        .Add(QuestController)
        .Add(EnemySpawner)
        .Add(WaveDirector)
        .Add(Door)
        .Add(SceneSimpleDoors)
        .Add(PlayerInventory)
        .Add(PlayerInteract)
        .Add(PlayerSaveTarget)
        .Add(SceneGrassCutters)
        .Add(ScenePlantPots)
        .Add(ScenePlantPlaces)
        .Add(SceneWorldItems)
        .Add(SceneBioRoots)
        .Add(PlayerCamera, PlayerCameraId)
        .Add(CameraAnchor, CameraAnchorId)
        .Add(UICamera, UICameraId)
        .Add(WindowsController)
        .Add(WorldInspectCloseButton)
        .Add(PlayerInventoryWindow)
        .Add(BioRootInventoryWindow)
        .Add(MerchantCatalog)
        .Add(GameCalendar)
        .Add(MerchantVisitController)
        .Add(MerchantShopWindow)
        .Add(MerchantDeliveryChest)
        .Add(DeliveryChestWindow)
        .Add(PotPlacementService)
        .Add(GrassCutterPlacementService)
        .Add(SeedBreedingCatalog)
        .Add(ItemQualityBalance)
        .Add(SeedBreedingWorkbench)
        .Add(SeedBreedingWindow)
        .Add(InputMode);
    return scene;
}

// The builder must have set the fields before this runs, because the view is made from them here,
// once, and a field assigned afterwards is not passed to the bindings again.
void GameplayInstaller::InstallBindings() {
    namespace Services = Infrastructure::Services;
    Engine::DI::Container& c = GetContainer();
    // One view serves all the calls below. It is a local that ends with this function, so a
    // binding function must not keep a reference to it for a factory that runs later; it should
    // capture the pointer or value it took out.
    const Engine::DI::SceneReferences scene = References();
    Services::Settings::BindGameSettings(c, scene);
    Services::Inputs::BindInput(c, scene);
    // Takes the InputMode field directly, unlike its neighbours, which read what they need from
    // the view.
    UI::Mobile::BindWorldTapInput(c, InputMode);
    Services::Inputs::BindCursorLock(c, scene);
    Services::PlayerSaves::BindPlayerSave(c, scene);
    Services::GameSignals::BindGameSignals(c, scene);
    Enemy::BindZombieDiscovery(c, scene);
    Audio::BindGameplayAudioBridge(c, scene);
    AnalyticsIntegration::BindGameplayTelemetryBridge(c, scene);
    AnalyticsIntegration::BindGameplayAdsBridge(c, scene);
    Processes::BindProcessAcceleration(c, scene);
    // The clock's rows precede those of the calendar, which BindGameCalendar adds further down;
    // keep that in mind when moving either call.
    Environment::BindGameClock(c, scene);
    Enemy::BindWaveGate(c, scene);
    Shop::BindWallet(c, scene);
    Shop::BindMerchantTrade(c, scene);
    Placement::BindPlacementVisualization(c, scene);
    Environment::BindGameCalendar(c, scene);
    Shop::BindMerchant(c, scene);
    Shop::BindMerchantShopWindow(c, scene);
    Shop::BindPotPlacement(c, scene);
    GrassCutters::BindGrassCutterPlacement(c, scene);
    SeedBreeding::BindSeedBreedingAccess(c, scene);
    UI::Notifications::BindGameplayNotifications(c, scene);
    Inventory::BindItemQualities(c, scene);
    SeedBreeding::BindSeedBreedingQuality(c, scene);
    UI::PlantInspection::BindPlantInspection(c, scene);
    SeedBreeding::BindSeedBreeding(c, scene);
    UI::SeedBreeding::BindSeedBreedingWindow(c, scene);
    Services::Inputs::BindControlLocks(c, scene);
    Player::BindPlayerCamera(c, scene);
    UI::Windows::BindUICamera(c, scene);
    // Adds the camera anchor alone, read from the view under CameraAnchorId. ReadableNote resolves
    // it by the same id when it is injected, and falls back on its own fields if it is absent.
    BindCameras(c, scene);
    Services::Quests::BindQuestController(c, scene);
    UI::Guidance::BindTutorialGuidance(c, scene);
    Inventory::BindPlayerInventory(c, scene);
    Player::BindPlayerInteraction(c, scene);
    Player::BindPlayerSaveTarget(c, scene);
    Enemy::Spawning::BindEnemyDoorTarget(c, scene);
    Factory::BindObjectFactory(c, scene);
    Plants::BindProjectilePools(c, scene);
    Enemy::BindEnemiesRegistry(c, scene);
    GrassCutters::BindGrassCutters(c, scene);
    Plants::Growing::BindPlantPots(c, scene);
    Plants::BindPlantPlaces(c, scene);
    // Builds its service from SceneWorldItems during this call, so the list must be complete by
    // now; items that appear later reach the service through AddSpawned.
    Interactable::Items::BindWorldItems(c, scene);
    Bioroot::BindBioRoots(c, scene);
    Doors::BindSimpleDoors(c, scene);
    Plants::BindPlantField(c, scene);
    Enemy::BindEnemySpawner(c, scene);
    Enemy::BindWaveDirector(c, scene);
    Doors::BindDoor(c, scene);
    UI::Windows::BindWindowsController(c, scene);
    GameOver::BindGameOver(c, scene);
    UI::Windows::BindWorldInspectCloseButton(c, scene);
    UI::Inventory::BindInventoryDrag(c, scene);
    UI::Inventory::BindPlayerInventoryWindow(c, scene);
    Bioroot::BindBioRootWindow(c, scene);
    Shop::BindDeliveryChestWindow(c, scene);
}

} // namespace Runtime::Installers
