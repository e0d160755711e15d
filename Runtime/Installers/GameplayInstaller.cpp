#include "Runtime/Installers/GameplayInstaller.h"

#include "Infrastructure/Services/GameSignals/GameSignalBindings.h"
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
#include "Runtime/Installers/CameraBindings.h"
#include "Runtime/Interactable/Items/WorldItemBindings.h"
#include "Runtime/Inventory/InventoryBindings.h"
#include "Runtime/Plants/Growing/PlantPotBindings.h"
#include "Runtime/Plants/PlantBindings.h"
#include "Runtime/SeedBreeding/SeedBreedingBindings.h"
#include "Runtime/Player/PlayerBindings.h"
#include "Runtime/Shop/MerchantBindings.h"
#include "Runtime/Shop/MerchantWindowBindings.h"
#include "Runtime/Shop/WalletBindings.h"
#include "Runtime/UI/Inventory/InventoryWindowBindings.h"
#include "Runtime/UI/Mobile/MobileInputBindings.h"
#include "Runtime/UI/Notifications/NotificationBindings.h"
#include "Runtime/UI/PlantInspection/PlantInspectionBindings.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindowBindings.h"
#include "Runtime/UI/Windows/WindowBindings.h"

namespace Runtime::Installers {

void GameplayInstaller::InstallBindings() {
    namespace Services = Infrastructure::Services;
    Engine::DI::Container& c = GetContainer();
    Services::Settings::BindGameSettings(c, *this);
    Services::Inputs::BindInput(c, *this);
    UI::Mobile::BindWorldTapInput(c, InputMode);
    Services::Inputs::BindCursorLock(c, *this);
    Services::PlayerSaves::BindPlayerSave(c, *this);
    Services::GameSignals::BindGameSignals(c, *this);
    Enemy::BindZombieDiscovery(c, *this);
    Audio::BindGameplayAudioBridge(c, *this);
    AnalyticsIntegration::BindGameplayTelemetryBridge(c, *this);
    Plants::Growing::BindProcessAcceleration(c, *this);
    Environment::BindGameClock(c, *this);
    Enemy::BindWaveGate(c, *this);
    Shop::BindWallet(c, *this);
    Shop::BindMerchantTrade(c, *this);
    Enemy::BindPlacementVisualization(c, *this);
    Environment::BindGameCalendar(c, *this);
    Shop::BindMerchant(c, *this);
    Shop::BindMerchantShopWindow(c, *this);
    Plants::Growing::BindPotPlacement(c, *this);
    Enemy::BindGrassCutterPlacement(c, *this);
    SeedBreeding::BindSeedBreedingAccess(c, *this);
    UI::Notifications::BindGameplayNotifications(c, *this);
    Inventory::BindItemQualities(c, *this);
    SeedBreeding::BindSeedBreedingQuality(c, *this);
    UI::PlantInspection::BindPlantInspection(c, *this);
    SeedBreeding::BindSeedBreeding(c, *this);
    UI::SeedBreeding::BindSeedBreedingWindow(c, *this);
    Services::Inputs::BindControlLocks(c, *this);
    Player::BindPlayerCamera(c, *this);
    UI::Windows::BindUiCamera(c, *this);
    BindCameras(c, *this);
    Services::Quests::BindQuestController(c, *this);
    Inventory::BindPlayerInventory(c, *this);
    Player::BindPlayerInteraction(c, *this);
    Player::BindPlayerSaveTarget(c, *this);
    Enemy::Spawning::BindEnemyDoorTarget(c, *this);
    Factory::BindObjectFactory(c, *this);
    Plants::BindProjectilePools(c, *this);
    Enemy::BindEnemiesRegistry(c, *this);
    Enemy::BindGrassCutters(c, *this);
    Plants::Growing::BindPlantPots(c, *this);
    Plants::BindPlantPlaces(c, *this);
    Interactable::Items::BindWorldItems(c, *this);
    Bioroot::BindBioRoots(c, *this);
    Doors::BindSimpleDoors(c, *this);
    Plants::BindPlantField(c, *this);
    Enemy::BindEnemySpawner(c, *this);
    Enemy::BindWaveDirector(c, *this);
    Doors::BindDoor(c, *this);
    UI::Windows::BindWindowsController(c, *this);
    GameOver::BindGameOver(c, *this);
    UI::Windows::BindWorldInspectCloseButton(c, *this);
    UI::Inventory::BindInventoryDrag(c, *this);
    UI::Inventory::BindPlayerInventoryWindow(c, *this);
    Bioroot::BindBioRootWindow(c, *this);
    Shop::BindDeliveryChestWindow(c, *this);
}

} // namespace Runtime::Installers
