#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Engine/Host.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Platform/IFileSystem.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Inputs/DesktopInputRuntime.h"
#include "Infrastructure/Services/Inputs/ICursorLockService.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Infrastructure/Services/Inputs/IWorldTapInput.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Runtime/Enemy/Spawning/IWaveAvailabilityGate.h"
#include "Runtime/GrassCutters/GrassCuttersService.h"
#include "Runtime/Placement/PlacementVisualizationService.h"
#include "Runtime/Enemy/Core/IPlantFieldService.h"
#include "Runtime/Interactable/Target/PlantPlace/IPlantPlacementPolicy.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlacesService.h"
#include "Runtime/Plants/Attack/PeaProjectilePool.h"
#include "Runtime/Plants/Attack/WatermelonProjectilePool.h"
#include "Runtime/UI/PlantInspection/IPlantInspectionService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/PlayerSaves/DeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/IDeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveDiagnostics.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveLegacyStorage.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveValidator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveSchema.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Infrastructure/Services/Settings/GameSettingsService.h"
#include "Infrastructure/Services/Settings/IGameSettingsApplier.h"
#include "Infrastructure/Services/Settings/IGameSettingsService.h"
#include "Infrastructure/Services/Settings/IGameSettingsStore.h"
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Inventory/IInventoryTransactionStore.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySaveMapper.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Engine/Render/Camera.h"
#include "Infrastructure/Services/Save/ISaveBlocker.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoorsService.h"
#include "Runtime/Enemy/Core/IDoor.h"
#include "Runtime/GameOver/GameOverService.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"
#include "Runtime/Player/PlayerInteract.h"
#include "Runtime/Player/PlayerSaveTarget.h"
#include "Runtime/Shop/IMerchantRandomValueProvider.h"
#include "Runtime/Shop/IMerchantTradePolicy.h"
#include "Runtime/Shop/MerchantAssortmentRoller.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Runtime/UI/WorldSpace/WorldInspectCloseButton.h"

namespace {

using Engine::DI::Container;
using Engine::TypeNameOf;
using Infrastructure::Services::GameSignals::GameSignalBus;
using Infrastructure::Services::GameSignals::IGameSignalBus;
using Infrastructure::Services::GameSignals::IGameSignalHistory;
using Runtime::Environment::GameCalendar;
using Runtime::Environment::GameClock;
using Runtime::Environment::IGameClock;
using Runtime::Environment::TimeOfDayConfig;
using Runtime::Environment::TimeOfDayController;
using Runtime::Installers::GameplayInstaller;
using Runtime::Inventory::IInventoryTransactionStore;
using Runtime::Inventory::Inventory;
using Runtime::Inventory::ItemQualityService;
using QuestController = Infrastructure::Services::Quests::QuestController;
using Engine::DI::IDisposable;
using Engine::DI::ITickable;
using Infrastructure::Services::Inputs::InputMode;
namespace Inputs = Infrastructure::Services::Inputs;
namespace PlayerSaves = Infrastructure::Services::PlayerSaves;
namespace Settings = Infrastructure::Services::Settings;

using Row = std::pair<std::string, std::string>; // contract, id

// A data folder of the test's own, removed after the host that used it is gone.
struct TempDataDirectory {
    std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("garden-installer-" + std::to_string(getpid()));
    ~TempDataDirectory() { std::filesystem::remove_all(Path); }

    Engine::HostOptions Options() const {
        Engine::HostOptions options;
        options.DataDirectory = Path.string();
        return options;
    }
};

// The smallest Gameplay scene the composition root accepts (a sun, the calendar with its
// time-of-day controller and config) with the scene references of the services built so far.
class GameplayInstallerTest : public ::testing::Test {
protected:
    TempDataDirectory data;
    Engine::Host host{data.Options()};
    InputMode inputMode = InputMode::PC;
    std::shared_ptr<TimeOfDayConfig> config = std::make_shared<TimeOfDayConfig>();
    GameCalendar* calendar = nullptr;
    GameplayInstaller* installer = nullptr;
    Inventory* inventory = nullptr;
    Runtime::Doors::Door* door = nullptr;
    Runtime::UI::Windows::WindowsController* windowsController = nullptr;
    bool advanceTime = true;
    float timeScale = 1.0f;

    void SetUp() override { Engine::RenderSettings::Reset(); }
    void TearDown() override { Engine::RenderSettings::Reset(); }

    void Load() {
        host.Scenes().Register("Gameplay", [this](Engine::Scene& scene) {
            auto& sun = scene.CreateGameObject("Sun").AddComponent<Engine::Light>(Engine::LightType::Directional);
            auto& holder = scene.CreateGameObject("Calendar");
            auto& timeOfDay = holder.AddComponent<TimeOfDayController>();
            timeOfDay.Config = config;
            timeOfDay.Sun = &sun;
            calendar = &holder.AddComponent<GameCalendar>();
            calendar->TimeOfDay = &timeOfDay;
            calendar->AdvanceTime = advanceTime;
            calendar->SetTimeScale(timeScale);
            installer = &scene.CreateGameObject("Installer").AddComponent<GameplayInstaller>();
            installer->GameCalendar = calendar;
            installer->InputMode = inputMode;
            installer->CameraAnchor = &scene.CreateGameObject("CameraAnchor").GetTransform();
            installer->EnemyDoorTarget = &scene.CreateGameObject("DoorTarget").GetTransform();
            installer->QuestController = &scene.CreateGameObject("Quests").AddComponent<QuestController>();
            auto& player = scene.CreateGameObject("Player");
            inventory = &player.AddComponent<Inventory>();
            installer->PlayerInventory = inventory;
            installer->PlayerInteract = &player.AddComponent<Runtime::Player::PlayerInteract>();
            installer->PlayerSaveTarget = &player.AddComponent<Runtime::Player::PlayerSaveTarget>();
            installer->PlayerCamera = &scene.CreateGameObject("Camera").AddComponent<Engine::Camera>();
            door = &scene.CreateGameObject("Door").AddComponent<Runtime::Doors::Door>();
            installer->Door = door;
            auto& windows = scene.CreateGameObject("Windows");
            windowsController = &windows.AddComponent<Runtime::UI::Windows::WindowsController>();
            installer->WindowsController = windowsController;
            installer->WorldInspectCloseButton = &windows.AddComponent<Runtime::UI::WorldSpace::WorldInspectCloseButton>();
        });
        host.Scenes().LoadScene("Gameplay");
    }

    Container& C() { return *host.Scenes().ActiveScene()->Container(); }

    std::vector<Row> Rows() {
        std::vector<Row> rows;
        for (const auto& binding : C().Bindings()) rows.emplace_back(binding->ContractName, binding->Id);
        return rows;
    }
};

template <class T> Row R(std::string id = {}) { return {TypeNameOf<T>(), std::move(id)}; }

std::vector<Row> InputRows(InputMode mode) {
    if (mode == InputMode::Mobile) return {R<Inputs::IInput>(), R<Inputs::IMobileInputCommands>()};
    return {R<Inputs::IInput>()};
}

std::vector<Row> ExpectedRows(InputMode mode) {
    std::vector<Row> rows{
        // Game settings.
        R<Settings::IGameSettingsStore>(), R<Settings::IGameSettingsApplier>(),
        R<Settings::GameSettingsService>(), R<Settings::IGameSettingsService>(),
    };
    for (Row& row : InputRows(mode)) rows.push_back(std::move(row));
    const std::vector<Row> rest{
        // Cursor lock, then the desktop input runtime under its hooks only.
        R<Inputs::PCCursorLockService>(), R<Inputs::ICursorLockService>(), R<ITickable>(), R<IDisposable>(),
        // Player save.
        R<PlayerSaves::PlayerSaveSchema>(), R<PlayerSaves::IPlayerSaveJsonSerializer>(),
        R<PlayerSaves::IPlayerSaveValidator>(), R<Infrastructure::Services::Save::ISaveRequestService>(),
        R<Runtime::Inventory::InventorySaveMapper>(),
        R<PlayerSaves::IPlayerSaveStorage>(), R<PlayerSaves::IPlayerSaveLegacyStorage>(),
        R<PlayerSaves::IPlayerSaveDiagnostics>(), R<PlayerSaves::IPlayerSaveMigrator>(),
        R<PlayerSaves::IPlayerSaveService>(), R<PlayerSaves::IDeathRecoveryCheckpointService>(),
        // Game signals.
        R<GameSignalBus>(), R<IGameSignalBus>(), R<IGameSignalHistory>(), R<Engine::DI::IDisposable>(),
        // The zombie discovery record.
        R<Runtime::Enemy::Encyclopedia::ZombieDiscoveryService>(),
        // The shop group opens with the clock, the wave gate, the wallet, the trade policy and the
        // merchant's rolls, placement visualisation, then the calendar twice (this scene has no merchant).
        R<GameClock>(), R<IGameClock>(), R<Engine::DI::ITickable>(),
        R<Runtime::Enemy::Spawning::IWaveAvailabilityGate>(), R<Runtime::Shop::WalletService>(),
        R<Runtime::Shop::IMerchantTradePolicy>(), R<Runtime::Shop::IMerchantRandomValueProvider>(),
        R<Runtime::Shop::MerchantAssortmentRoller>(),
        R<Runtime::Placement::PlacementVisualizationService>(), R<Runtime::Placement::IPlacementVisualizationService>(),
        R<Engine::DI::IInitializable>(), R<Engine::DI::IDisposable>(),
        R<GameCalendar>(), R<Runtime::Enemy::Spawning::IWaveGameCalendar>(),
        // Seed breeding: the item qualities, the plant card.
        R<ItemQualityService>(), R<Runtime::UI::PlantInspection::IPlantInspectionService>(),
        // Control locks.
        R<Inputs::IPlayerControlLockService>(),
        // Cameras, the quest controller, the player's inventory twice, interaction and save target.
        R<Engine::Camera>(GameplayInstaller::PlayerCameraId),
        R<Engine::Transform>(GameplayInstaller::CameraAnchorId),
        R<QuestController>(),
        R<Inventory>(), R<IInventoryTransactionStore>(),
        R<Runtime::Player::PlayerInteract>(), R<Runtime::Player::PlayerSaveTarget>(),
        // Enemy door target, then the object factory.
        R<Engine::Transform>(GameplayInstaller::DoorTargetId),
        R<Runtime::Factory::ISceneObjectFactory>(),
        // The two projectile pools, the watermelon's disposed with the scene.
        R<Runtime::Plants::Attack::PeaProjectilePool>(), R<Runtime::Plants::Attack::IPeaProjectilePool>(),
        R<Runtime::Plants::Attack::WatermelonProjectilePool>(), R<Engine::DI::IDisposable>(),
        // Scene services: the living zombies, the mowers, the plant places, world items, simple doors.
        R<Runtime::Enemy::Spawning::EnemiesService>(), R<Runtime::GrassCutters::GrassCuttersService>(),
        R<Runtime::Interactable::Target::PlantPlace::PlantPlacesService>(),
        R<Runtime::Interactable::Items::WorldItemsService>(), R<Runtime::Doors::SimpleDoorsService>(),
        // The plant field and the placement policy.
        R<Runtime::Enemy::Core::IPlantFieldService>(),
        R<Runtime::Interactable::Target::PlantPlace::IPlantPlacementPolicy>(),
        // The house door twice, the windows controller twice, game over, the close button.
        R<Runtime::Doors::Door>(), R<Runtime::Enemy::Core::IDoor>(),
        R<Runtime::UI::Windows::WindowsController>(), R<Runtime::UI::Windows::IWindowsController>(),
        R<Runtime::GameOver::GameOverService>(), R<Runtime::GameOver::IGameOverService>(),
        R<Engine::DI::IInitializable>(), R<Infrastructure::Services::Save::ISaveBlocker>(),
        R<Runtime::UI::WorldSpace::IWorldInspectCloseButton>(),
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

TEST_F(GameplayInstallerTest, BindsItsRowsInTheFixedOrder) {
    for (const InputMode mode : {InputMode::PC, InputMode::Mobile}) {
        SCOPED_TRACE(mode == InputMode::PC ? "PC" : "Mobile");
        inputMode = mode;
        Load();
        EXPECT_EQ(Rows(), ExpectedRows(mode));
    }
}

TEST_F(GameplayInstallerTest, NonLazySetAndHookOrder) {
    Load();
    std::vector<std::string> nonLazy;
    for (const auto& binding : C().Bindings()) {
        if (!binding->NonLazy) continue;
        if (nonLazy.empty() || nonLazy.back() != binding->Source->ConcreteName) {
            nonLazy.push_back(binding->Source->ConcreteName);
        }
        EXPECT_NE(binding->Source->Instance, nullptr) << binding->ContractName << " is made at install end";
    }
    EXPECT_EQ(nonLazy, (std::vector<std::string>{TypeNameOf<Settings::GameSettingsService>(),
                                                 TypeNameOf<Inputs::DesktopInputRuntime>(),
                                                 TypeNameOf<Runtime::Placement::PlacementVisualizationService>(),
                                                 TypeNameOf<Runtime::GameOver::GameOverService>()}));

    const auto names = [](const auto& hooks) {
        std::vector<std::string> result;
        for (const auto* hook : hooks) result.push_back(Engine::ShortTypeName(typeid(*hook)));
        return result;
    };
    EXPECT_EQ(names(C().ResolveAll<Engine::DI::IInitializable>()),
              (std::vector<std::string>{"PlacementVisualizationService", "GameOverService"}));
    EXPECT_EQ(names(C().ResolveAll<Engine::DI::ITickable>()),
              (std::vector<std::string>{"DesktopInputRuntime", "GameClock"}));
    EXPECT_EQ(names(C().ResolveAll<Engine::DI::IDisposable>()),
              (std::vector<std::string>{"DesktopInputRuntime", "GameSignalBus", "PlacementVisualizationService",
                                        "WatermelonProjectilePool"}));
}

TEST_F(GameplayInstallerTest, ContractsOfOneServiceResolveToTheSameObject) {
    Load();
    Container& c = C();
    EXPECT_EQ(&c.Resolve<GameCalendar>(), calendar);
    EXPECT_EQ(dynamic_cast<GameCalendar*>(&c.Resolve<Runtime::Enemy::Spawning::IWaveGameCalendar>()), calendar);
    GameClock& clock = c.Resolve<GameClock>();
    EXPECT_EQ(&c.Resolve<IGameClock>(), static_cast<IGameClock*>(&clock));
    EXPECT_EQ(c.ResolveAll<Engine::DI::ITickable>().back(), static_cast<Engine::DI::ITickable*>(&clock));
    GameSignalBus& bus = c.Resolve<GameSignalBus>();
    EXPECT_EQ(&c.Resolve<IGameSignalBus>(), static_cast<IGameSignalBus*>(&bus));
    EXPECT_EQ(&c.Resolve<IGameSignalHistory>(), static_cast<IGameSignalHistory*>(&bus));
    EXPECT_EQ(&c.Resolve<Runtime::Factory::ISceneObjectFactory>(), &c.Resolve<Runtime::Factory::ISceneObjectFactory>());
    EXPECT_EQ(&c.Resolve<Inventory>(), inventory);
    EXPECT_EQ(dynamic_cast<Inventory*>(&c.Resolve<IInventoryTransactionStore>()), inventory);
    EXPECT_EQ(c.ResolveAll<Inventory>().size(), 1u) << "the player's inventory is the only Inventory binding";
    EXPECT_EQ(calendar->Clock(), static_cast<IGameClock*>(&clock)) << "the calendar runs on the bound clock";
    auto& settings = c.Resolve<Settings::GameSettingsService>();
    EXPECT_EQ(&c.Resolve<Settings::IGameSettingsService>(), static_cast<Settings::IGameSettingsService*>(&settings));
    auto& cursor = c.Resolve<Inputs::PCCursorLockService>();
    EXPECT_EQ(&c.Resolve<Inputs::ICursorLockService>(), static_cast<Inputs::ICursorLockService*>(&cursor));
    EXPECT_EQ(&c.Resolve<PlayerSaves::PlayerSaveSchema>(), &c.Resolve<PlayerSaves::PlayerSaveSchema>());
    EXPECT_EQ(dynamic_cast<Runtime::Doors::Door*>(&c.Resolve<Runtime::Enemy::Core::IDoor>()), door);
    EXPECT_EQ(&c.Resolve<Runtime::Doors::Door>(), door);
    EXPECT_EQ(dynamic_cast<Runtime::UI::Windows::WindowsController*>(&c.Resolve<Runtime::UI::Windows::IWindowsController>()),
              windowsController);
    auto& gameOver = c.Resolve<Runtime::GameOver::GameOverService>();
    EXPECT_EQ(&c.Resolve<Runtime::GameOver::IGameOverService>(), static_cast<Runtime::GameOver::IGameOverService*>(&gameOver));
    EXPECT_EQ(c.ResolveAll<Infrastructure::Services::Save::ISaveBlocker>().front(),
              static_cast<Infrastructure::Services::Save::ISaveBlocker*>(&gameOver))
        << "the game-over service is the first save blocker";
    EXPECT_TRUE(c.Resolve<Runtime::Interactable::Items::WorldItemsService>().SceneItems().empty())
        << "no scene items gives an empty service";
}

TEST_F(GameplayInstallerTest, InputBindingsFollowTheInputMode) {
    {
        SCOPED_TRACE("PC");
        inputMode = InputMode::PC;
        Load();
        Container& c = C();
        EXPECT_NE(dynamic_cast<Inputs::PCInput*>(&c.Resolve<Inputs::IInput>()), nullptr);
        EXPECT_FALSE(c.HasBinding<Inputs::IMobileInputCommands>());
        EXPECT_FALSE(c.HasBinding<Inputs::IWorldTapInput>());
        EXPECT_NO_THROW(c.Resolve<Inputs::IPlayerControlLockService>()) << "the world tap input is optional";
    }
    {
        SCOPED_TRACE("Mobile");
        inputMode = InputMode::Mobile;
        Load();
        Container& c = C();
        auto* mobile = dynamic_cast<Inputs::MobileInput*>(&c.Resolve<Inputs::IInput>());
        ASSERT_NE(mobile, nullptr);
        EXPECT_EQ(&c.Resolve<Inputs::IMobileInputCommands>(), static_cast<Inputs::IMobileInputCommands*>(mobile));
        // Touch commands written through one contract are read through the other.
        c.Resolve<Inputs::IMobileInputCommands>().SetMove({0.0f, 1.0f});
        EXPECT_FLOAT_EQ(c.Resolve<Inputs::IInput>().Move().y, 1.0f);
        EXPECT_NO_THROW(c.Resolve<Inputs::IPlayerControlLockService>());
    }
}

TEST_F(GameplayInstallerTest, SaveFilesLiveInTheAppsDataFolder) {
    Load();
    Container& c = C();
    const std::string folder = host.Get<Engine::IApplication>().PersistentDataPath();
    EXPECT_EQ(c.Resolve<PlayerSaves::IPlayerSaveStorage>().Location(),
              Engine::CombinePath(folder, PlayerSaves::PlayerSaveSchema::CurrentFileName));
    EXPECT_EQ(c.Resolve<PlayerSaves::IPlayerSaveLegacyStorage>().Location(),
              Engine::CombinePath(folder, PlayerSaves::PlayerSaveSchema::LegacyFileName));
    EXPECT_EQ(c.Resolve<PlayerSaves::IPlayerSaveService>().SavePath(),
              c.Resolve<PlayerSaves::IPlayerSaveStorage>().Location());
    auto* checkpoints =
        dynamic_cast<PlayerSaves::DeathRecoveryCheckpointService*>(&c.Resolve<PlayerSaves::IDeathRecoveryCheckpointService>());
    ASSERT_NE(checkpoints, nullptr);
    EXPECT_EQ(checkpoints->CheckpointPath(12),
              Engine::CombinePath(Engine::CombinePath(folder, "death_recovery"), "morning_day_000012.json"));
}

TEST_F(GameplayInstallerTest, ItemQualitiesComeFromTheBalanceAssetAndFailClearlyWithoutIt) {
    Load();
    EXPECT_THROW(C().Resolve<ItemQualityService>(), Engine::ArgumentNullError);
}

TEST_F(GameplayInstallerTest, BuildsTheClockFromTheCalendarsValues) {
    config->CycleDurationSeconds = 480.0f;
    advanceTime = false;
    timeScale = 2.5f;
    Load();
    const GameClock& clock = C().Resolve<GameClock>();
    EXPECT_FLOAT_EQ(clock.CycleDurationSeconds(), 480.0f);
    EXPECT_FALSE(clock.AdvancesAutomatically());
    EXPECT_FLOAT_EQ(clock.TimeScale(), 2.5f);
}

TEST_F(GameplayInstallerTest, MissingCalendarPartsFailNamingWhatIsMissing) {
    Load();
    struct Case {
        const char* Missing;
        const char* Message;
    };
    const Case cases[] = {
        {"calendar", "GameplayInstaller requires a GameCalendar."},
        {"controller", "GameplayInstaller requires the GameCalendar's TimeOfDayController."},
        {"config", "GameplayInstaller requires the TimeOfDayController's TimeOfDayConfig."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Missing);
        TimeOfDayController* timeOfDay = calendar->TimeOfDay;
        const auto keptConfig = timeOfDay->Config;
        const std::string missing = c.Missing;
        if (missing == "calendar") installer->GameCalendar = nullptr;
        if (missing == "controller") calendar->TimeOfDay = nullptr;
        if (missing == "config") timeOfDay->Config = nullptr;

        Container fresh;
        try {
            installer->Install(fresh);
            FAIL() << "no error";
        } catch (const Engine::InvalidOperationError& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
        installer->GameCalendar = calendar;
        calendar->TimeOfDay = timeOfDay;
        timeOfDay->Config = keptConfig;
    }
}

TEST_F(GameplayInstallerTest, GameTimeRunsFromTheEnginesFrames) {
    Load();
    const float start = calendar->Hour();
    // Ten real seconds of a 240 s day are one game hour.
    for (int i = 0; i < 600; ++i) host.Step(1.0f / 60.0f);
    EXPECT_NEAR(calendar->Hour() - start, 1.0f, 0.01f);
}

TEST_F(GameplayInstallerTest, ALongFrameCappedByTheEngineStillRaisesTheMorning) {
    Load();
    host.Step(1.0f / 60.0f);
    std::vector<int> mornings;
    const auto morningReachedSubscription = calendar->MorningReached.Add([&](int day) { mornings.push_back(day); });
    calendar->Restore(4, 4.99f);

    host.Step(5.0f); // a hitch: the engine caps the game's frame at 1/3 s
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(calendar->Hour(), 4.99f + 1.0f / 30.0f, 1e-4f);
    EXPECT_EQ(mornings, std::vector<int>{4});
}

} // namespace
