#pragma once
#include <memory>
#include <vector>

#include "Engine/DI/MonoInstaller.h"
#include "Engine/DI/SceneReferences.h"
#include "Infrastructure/Services/Inputs/InputMode.h"
#include "Infrastructure/Services/SceneLoaders/GameplayBindingIds.h"

namespace Config::Inventory::Item { class ItemQualityBalanceConfig; }
namespace Engine {
class Camera;
class Transform;
} // namespace Engine
namespace Infrastructure::Services::Quests { class QuestController; }
namespace Runtime::Doors {
class Door;
class SimpleDoor;
} // namespace Runtime::Doors
namespace Config::Shop { class MerchantCatalogConfig; }
namespace Config::SeedBreeding { class SeedBreedingCatalogConfig; }
namespace Runtime::SeedBreeding { class SeedBreedingWorkbench; }
namespace Runtime::UI::SeedBreeding { class SeedBreedingWindow; }
namespace Runtime::Environment { class GameCalendar; }
namespace Runtime::Shop { class MerchantDeliveryChest; class MerchantVisitController; }
namespace Runtime::Interactable::Target::PlantPlace { class PlantPlace; }
namespace Runtime::Enemy::Spawning {
class EnemySpawner;
class WaveDirector;
} // namespace Runtime::Enemy::Spawning
namespace Runtime::GrassCutters {
class GrassCutter;
class GrassCutterPlacementService;
} // namespace Runtime::GrassCutters
namespace Runtime::Bioroot {
class BioRootInventoryWindow;
class BioRootProcessor;
} // namespace Runtime::Bioroot
namespace Runtime::Interactable::Items { class WorldItem; }
namespace Runtime::Inventory { class Inventory; }
namespace Runtime::Plants::Growing { class PlantPot; }
namespace Runtime::Shop { class PotPlacementService; }
namespace Runtime::Player {
class PlayerInteract;
class PlayerSaveTarget;
} // namespace Runtime::Player
namespace Runtime::UI::Windows {
class DeliveryChestWindow;
class MerchantShopWindow;
class PlayerInventoryWindow;
class WindowsController;
class WorldInspectCloseButton;
} // namespace Runtime::UI::Windows

namespace Runtime::Installers {

// Composition root of the Gameplay scene: binds every gameplay service in one fixed
// order. Lists of one contract reach their consumers in that order, and the container
// runs initialise and tick hooks in it.
//
// A feature adds its rows as one function beside the feature, declared in its folder's
// <Feature>Bindings.h, and one call in InstallBindings at its rows' place in the order:
//
//   void BindGameClock(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
//
// It binds only what its name says and reads the scene references it binds from the view
// of the fields below (References()); only the installer, the scene builders and tests
// include this header.
class GameplayInstaller final : public Engine::DI::MonoInstaller {
public:
    static constexpr const char* DoorTargetId = Infrastructure::Services::SceneLoaders::DoorTargetId;
    static constexpr const char* PlayerCameraId = Infrastructure::Services::SceneLoaders::PlayerCameraId;
    static constexpr const char* UICameraId = Infrastructure::Services::SceneLoaders::UICameraId;
    static constexpr const char* CameraAnchorId = Infrastructure::Services::SceneLoaders::CameraAnchorId;

    // Scene references and assets, set by the scene's builder. A reference left unset is
    // not bound, so whatever needs it fails naming the contract.
    Engine::Transform* EnemyDoorTarget = nullptr;
    Infrastructure::Services::Quests::QuestController* QuestController = nullptr;
    Enemy::Spawning::EnemySpawner* EnemySpawner = nullptr;
    Enemy::Spawning::WaveDirector* WaveDirector = nullptr;
    Doors::Door* Door = nullptr;
    std::vector<Doors::SimpleDoor*> SceneSimpleDoors;
    Inventory::Inventory* PlayerInventory = nullptr;
    Player::PlayerInteract* PlayerInteract = nullptr;
    Player::PlayerSaveTarget* PlayerSaveTarget = nullptr;
    std::vector<GrassCutters::GrassCutter*> SceneGrassCutters;
    std::vector<Plants::Growing::PlantPot*> ScenePlantPots;
    std::vector<Interactable::Target::PlantPlace::PlantPlace*> ScenePlantPlaces;
    std::vector<Interactable::Items::WorldItem*> SceneWorldItems;
    std::vector<Bioroot::BioRootProcessor*> SceneBioRoots;
    Engine::Camera* PlayerCamera = nullptr;
    Engine::Transform* CameraAnchor = nullptr;
    Engine::Camera* UICamera = nullptr;
    UI::Windows::WindowsController* WindowsController = nullptr;
    UI::Windows::WorldInspectCloseButton* WorldInspectCloseButton = nullptr;
    UI::Windows::PlayerInventoryWindow* PlayerInventoryWindow = nullptr;
    // With the window the bioroot machines work as workbenches.
    Bioroot::BioRootInventoryWindow* BioRootInventoryWindow = nullptr;
    // The merchant: its catalogue, the truck (whose schedule the shop follows), its window
    // and the roadside chest with its window; a scene without the windows refuses the
    // computer and the chest.
    std::shared_ptr<const Config::Shop::MerchantCatalogConfig> MerchantCatalog;
    // Required: the game clock is built from its values.
    Environment::GameCalendar* GameCalendar = nullptr;
    Shop::MerchantVisitController* MerchantVisitController = nullptr;
    UI::Windows::MerchantShopWindow* MerchantShopWindow = nullptr;
    Shop::MerchantDeliveryChest* MerchantDeliveryChest = nullptr;
    UI::Windows::DeliveryChestWindow* DeliveryChestWindow = nullptr;
    Shop::PotPlacementService* PotPlacementService = nullptr;
    GrassCutters::GrassCutterPlacementService* GrassCutterPlacementService = nullptr;
    // Seed breeding: its catalogue, the workbench and its window. A scene without the
    // workbench binds neither it nor the window.
    std::shared_ptr<const Config::SeedBreeding::SeedBreedingCatalogConfig> SeedBreedingCatalog;
    std::shared_ptr<const Config::Inventory::Item::ItemQualityBalanceConfig> ItemQualityBalance;
    SeedBreeding::SeedBreedingWorkbench* SeedBreedingWorkbench = nullptr;
    UI::SeedBreeding::SeedBreedingWindow* SeedBreedingWindow = nullptr;
    Infrastructure::Services::Inputs::InputMode InputMode = Infrastructure::Services::Inputs::InputMode::PC;

    // The fields above as the bindings read them: by type, the cameras and transforms by
    // their ids.
    Engine::DI::SceneReferences References() const;

protected:
    void InstallBindings() override;
};

} // namespace Runtime::Installers
