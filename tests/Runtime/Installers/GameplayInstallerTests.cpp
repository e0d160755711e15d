/*
 * Loads the real gameplay scene into a test host and checks what its dependency container holds
 * once the installer has run. The fixture registers a scene under its own name whose builder calls
 * the game's builders and then hands the installer to the running test, which may change it.
 * Loading that scene, entering gameplay and taking its container is one call, and the tests then
 * compare resolved objects with each other, with the objects in the scene, or with expected lists
 * in bind order. Problems during installation reach the tests through the captured log, so the log
 * scope has to be open before the scene loads. The last test steps the host's frames to see game
 * time move.
 */
#include <gtest/gtest.h>

#include "Engine/UI/SpriteRegistry.h"

#include "Support/EnterGameplay.h"

#include "Support/TestBackends.h"

#include "Runtime/GameOver/GameOverService.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <unistd.h>

#include "Content/GameContent.h"
#include "Content/Scenes/GameplayScene.h"
#include "Content/Scenes/ZombieField.h"
#include "Content/Templates/Zombies.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/TypeName.h"
#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Engine/Host.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Inputs/DesktopInputRuntime.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Infrastructure/Services/Inputs/IWorldTapInput.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/PlayerSaves/DeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveDiagnostics.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveLegacyStorage.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveValidator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveSchema.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/UI/Guidance/TutorialGuidanceController.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Infrastructure/Services/Settings/GameSettingsService.h"
#include "Infrastructure/Services/Settings/IGameSettingsApplier.h"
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
#include "Runtime/UI/Mobile/MobileWorldTapInput.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"
#include "Infrastructure/Services/Save/ISaveBlocker.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Enemy/Core/IDoor.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/GameOver/ISecondChanceWaves.h"
#include "Runtime/Placement/PlacementVisualizationService.h"
#include "Runtime/Plants/Attack/PeaProjectilePool.h"
#include "Runtime/SeedBreeding/ISeedBreedingInteractionPresenter.h"
#include "Runtime/Shop/IMerchantDeliveryArrivalService.h"
#include "Runtime/Shop/IMerchantTraderWindow.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"
#include "Runtime/UI/Windows/MerchantShopWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace {

using Engine::DI::Container;
using Runtime::Installers::GameplayInstaller;
using Infrastructure::Services::Inputs::InputMode;
namespace Env = Runtime::Environment;
namespace Inputs = Infrastructure::Services::Inputs;
namespace PlayerSaves = Infrastructure::Services::PlayerSaves;
namespace Settings = Infrastructure::Services::Settings;
namespace Signals = Infrastructure::Services::GameSignals;

// The real Gameplay scene after the game's load hooks, loaded straight away, with a data
// folder of its own. A test may change the installer after the scene's builder ran and
// before it installs.
class GameplaySceneTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's files. Process
    // 4321, for example, works in garden-installer-4321 under the temporary folder. Tests of one
    // process share the path one after another, which is why TearDown deletes it.
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("garden-installer-" + std::to_string(getpid()));
    std::unique_ptr<Engine::Host> host;
    // Empty unless a test sets it, and the scene builder checks for that, since calling an empty
    // std::function throws. It is read when the scene loads, not when it is registered, so a test
    // must assign it before Load and may assign another one between two loads.
    std::function<void(GameplayInstaller&)> adjust;

    // The load hooks and the render settings are reached through static calls and so outlive a
    // single host. They are reset before the new host exists, so that nothing a previous test
    // registered or set leaks in. The content has to be registered before RunLoadHooks, and both
    // come before the scene is registered.
    void SetUp() override {
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::HostOptions options;
        options.DataDirectory = data.string();
        host = std::make_unique<TestSupport::PhysicsHost>(options);
        Content::RegisterGameContent(*host);
        Engine::Host::RunLoadHooks();
        // The builder runs on each LoadScene, not here. A test that loads several times therefore
        // gets a freshly built scene each time, and changes made to one installer do not carry
        // over to the next.
        host->Scenes().Register("Adjusted", [this](Engine::Scene& scene) {
            auto& resources = host->Get<Engine::IResources>();
            // The zombies first, as the game registers them: the encyclopedia's catalogue names them.
            const Content::ZombieTemplates zombies = Content::RegisterZombieTemplates(host->Templates(), resources);
            // The scene comes before the zombie field, and both before adjust. By the time a test
            // gets the installer, the objects it refers to, such as the calendar and its
            // time-of-day controller, are in place and can be changed or taken away.
            Content::BuildGameplayScene(scene, resources, host->Templates(), host->Find<Engine::UI::SpriteRegistry>());
            Content::BuildZombieField(scene, resources, zombies);
            if (adjust) adjust(*scene.FindFirst<GameplayInstaller>(true));
        });
    }
    // The host goes first, so its data folder is deleted only when no host is using it any more.
    // The static state is reset here as well as in SetUp, so tests of other fixtures in the same
    // process do not inherit it.
    void TearDown() override {
        host.reset();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        std::filesystem::remove_all(data);
    }

    // Builds the scene, passes through the entry into gameplay and returns the container of the
    // scene that is active afterwards. The reference belongs to that scene, so after a second Load
    // the new return value must be used. An installation that fails does not throw from here; it
    // shows up in the log.
    Container& Load() {
        host->Scenes().LoadScene("Adjusted");
        TestSupport::EnterGameplay(*host->Scenes().ActiveScene());
        return *host->Scenes().ActiveScene()->Container();
    }
    // Searches the active scene and not the container. That gives the tests a second, independent
    // way to an object, so they can tell whether a binding leads to the scene's own component or
    // to another instance.
    template <class T> T* Find() { return host->Scenes().ActiveScene()->FindFirst<T>(true); }
};

// Every contract and id the container holds after installation resolves, in both input
// modes; lists the coordinators read come in the composition root's order.
TEST_F(GameplaySceneTest, EveryBindingResolvesAndTheOrderedListsKeepTheirOrder) {
    // Both modes run in one test, each with its own load, because the mode decides which input
    // contracts get bound. The trace names the mode in any failure message.
    for (InputMode mode : {InputMode::PC, InputMode::Mobile}) {
        SCOPED_TRACE(mode == InputMode::PC ? "PC" : "Mobile");
        adjust = [mode](GameplayInstaller& installer) { installer.InputMode = mode; };
        // Opened before Load, so that errors logged while the installer runs are counted along
        // with those from the resolves below.
        Engine::CaptureLogScope log;
        Container& c = Load();
        // The contract is known here only as a value, so the raw resolve is used with the
        // binding's own id. It returns a list, which lets contracts with several bindings, such as
        // the twelve save participants, pass the same check as those with one.
        for (const auto& binding : c.Bindings()) {
            SCOPED_TRACE(binding->ContractName + (binding->Id.empty() ? "" : "#" + binding->Id));
            std::vector<void*> resolved;
            EXPECT_NO_THROW(resolved = c.ResolveAllRaw(binding->Contract, binding->Id));
            EXPECT_FALSE(resolved.empty());
            for (void* object : resolved) EXPECT_NE(object, nullptr);
        }
        // A failure that the engine catches and logs would slip past EXPECT_NO_THROW, so the log
        // must hold neither exceptions nor errors as well.
        EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Exception), 0u);
        EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 0u);

        // typeid on the dereferenced pointer gives the concrete class behind the interface. The
        // whole list is compared, so a participant that is added, dropped or moved fails the test,
        // and the expected list has to change together with the installer.
        std::vector<std::string> participants;
        for (const auto* participant : c.ResolveAll<Infrastructure::Services::Save::ISaveParticipant>()) {
            participants.push_back(Engine::ShortTypeName(typeid(*participant)));
        }
        EXPECT_EQ(participants,
                  (std::vector<std::string>{"PlayerTransformSaveParticipant", "PlayerInventorySaveParticipant",
                                            "PlantPotsSaveParticipant", "PlantPlacesSaveParticipant",
                                            "GrassCuttersSaveParticipant", "SimpleDoorsSaveParticipant",
                                            "DoorSaveParticipant", "WorldItemsSaveParticipant", "BioRootsSaveParticipant",
                                            "ShopStateSaveParticipant", "WaveSaveParticipant",
                                            "SeedBreedingSaveParticipant"}));
    }
}

// Contracts the composition root binds to one object reach one object.
TEST_F(GameplaySceneTest, ContractsOfOneObjectShareIt) {
    // The lambda below takes a std::type_identity so that T is deduced from an argument. Naming T
    // at the call would need the clumsy object.template operator()<T>() form. It captures the
    // container by reference and is used only within this test.
    Container& c = Load();
    // The most derived object behind a contract, so two contracts compare.
    const auto object = [&c]<class T>(std::type_identity<T>) { return dynamic_cast<void*>(&c.Resolve<T>()); };
    // The pointers are untyped because the rows mix unrelated classes. They are comparable only
    // after the cast to the most derived object: with several base classes, two interface pointers
    // into one object may hold different addresses.
    struct Pair {
        const char* Name;
        void* First;
        void* Second;
    };
    namespace Shop = Runtime::Shop;
    namespace Breeding = Runtime::SeedBreeding;
    using std::type_identity;
    // All rows are resolved while the array is built, so a resolve that throws ends the test
    // before the first comparison. The last row differs from the others: save blockers are a list,
    // and the drag service is expected at its end, behind the game over service.
    const Pair pairs[] = {
        {"settings", object(type_identity<Settings::GameSettingsService>{}),
         object(type_identity<Settings::IGameSettingsService>{})},
        {"cursor lock", object(type_identity<Inputs::PCCursorLockService>{}),
         object(type_identity<Inputs::ICursorLockService>{})},
        {"signal bus", object(type_identity<Signals::IGameSignalBus>{}), object(type_identity<Signals::IGameSignalHistory>{})},
        {"clock", object(type_identity<Env::GameClock>{}), object(type_identity<Env::IGameClock>{})},
        {"placement visuals", object(type_identity<Runtime::Placement::PlacementVisualizationService>{}),
         object(type_identity<Runtime::Placement::IPlacementVisualizationService>{})},
        {"calendar", object(type_identity<Env::GameCalendar>{}),
         object(type_identity<Runtime::Enemy::Spawning::IWaveGameCalendar>{})},
        {"merchant truck", object(type_identity<Shop::MerchantVisitController>{}),
         object(type_identity<Shop::IMerchantDeliveryArrivalService>{})},
        {"merchant window", object(type_identity<Runtime::UI::Windows::MerchantShopWindow>{}),
         object(type_identity<Shop::IMerchantTraderWindow>{})},
        {"breeding window", object(type_identity<Runtime::UI::SeedBreeding::SeedBreedingWindow>{}),
         object(type_identity<Breeding::ISeedBreedingInteractionPresenter>{})},
        {"player inventory", object(type_identity<Runtime::Inventory::Inventory>{}),
         object(type_identity<Runtime::Inventory::IInventoryTransactionStore>{})},
        {"pea pool", object(type_identity<Runtime::Plants::Attack::PeaProjectilePool>{}),
         object(type_identity<Runtime::Plants::Attack::IPeaProjectilePool>{})},
        {"waves", object(type_identity<Runtime::Enemy::Spawning::WaveDirector>{}),
         object(type_identity<Runtime::GameOver::ISecondChanceWaves>{})},
        {"door", object(type_identity<Runtime::Doors::Door>{}), object(type_identity<Runtime::Enemy::Core::IDoor>{})},
        {"windows", object(type_identity<Runtime::UI::Windows::WindowsController>{}),
         object(type_identity<Runtime::UI::Windows::IWindowsController>{})},
        {"game over", object(type_identity<Runtime::GameOver::GameOverService>{}),
         object(type_identity<Runtime::GameOver::IGameOverService>{})},
        {"inventory drag", object(type_identity<Runtime::UI::Inventory::InventoryDragService>{}),
         dynamic_cast<void*>(c.ResolveAll<Infrastructure::Services::Save::ISaveBlocker>().back())},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.Name);
        // Two null pointers would count as equal in the next check, so one side is tested for null
        // on its own.
        EXPECT_NE(pair.First, nullptr);
        EXPECT_EQ(pair.First, pair.Second);
    }
}

// Each feature's bindings resolve in the real scene, to the objects the scene holds.
TEST_F(GameplaySceneTest, EachFeaturesBindingsResolve) {
    Engine::CaptureLogScope log;
    Container& c = Load();
    // Each check returns void, which the ASSERT macros require because they leave the enclosing
    // function with a plain return. Inside a lambda that ends just the one feature's check, and
    // the features after it still run.
    struct Feature {
        const char* Name;
        std::function<void()> Check;
    };
    const Feature features[] = {
        {"game settings",
         [&] {
             auto& service = c.Resolve<Settings::GameSettingsService>();
             // The cast to the interface moves the pointer to that base part of the service, so
             // both sides are addresses of the same type. Equality then means that the interface
             // leads to this very object.
             EXPECT_EQ(&c.Resolve<Settings::IGameSettingsService>(), static_cast<Settings::IGameSettingsService*>(&service));
             EXPECT_NO_THROW(c.Resolve<Settings::IGameSettingsStore>());
             EXPECT_NO_THROW(c.Resolve<Settings::IGameSettingsApplier>());
         }},
        {"input",
         [&] {
             // This test sets no adjust, so the mode is the one the scene's builder gave the
             // installer, and that has to be PC.
             EXPECT_NE(dynamic_cast<Inputs::PCInput*>(&c.Resolve<Inputs::IInput>()), nullptr);
             // TryResolve answers null where a contract has no binding, which makes absence
             // something a test can check. A touch contract bound in PC mode would fail here.
             EXPECT_EQ(c.TryResolve<Inputs::IMobileInputCommands>(), nullptr) << "PC mode binds no touch commands";
             EXPECT_EQ(c.TryResolve<Inputs::IWorldTapInput>(), nullptr);
         }},
        {"cursor lock",
         [&] {
             auto& cursor = c.Resolve<Inputs::PCCursorLockService>();
             EXPECT_EQ(&c.Resolve<Inputs::ICursorLockService>(), static_cast<Inputs::ICursorLockService*>(&cursor));
             // The front of the list is what ticks first in a frame. Input has to be there so that
             // the audio bridge and the clock, which follow it, tick after the input of the same
             // frame was handled.
             EXPECT_NE(dynamic_cast<Inputs::DesktopInputRuntime*>(c.ResolveAll<Engine::DI::ITickable>().front()), nullptr)
                 << "the input runtime ticks first";
         }},
        {"player save",
         [&] {
             const std::string folder = c.Resolve<Engine::IApplication>().PersistentDataPath();
             // rfind with position 0 can match only at the very start, so this is a prefix test: 0
             // means the save folder lies under the test's data folder, and npos means it does
             // not. It keeps the tests from writing among a player's real saves.
             EXPECT_EQ(folder.rfind(data.string(), 0), 0u) << folder;
             EXPECT_EQ(c.Resolve<PlayerSaves::IPlayerSaveService>().SavePath(),
                       Engine::CombinePath(folder, PlayerSaves::PlayerSaveSchema::CurrentFileName));
             EXPECT_EQ(c.Resolve<PlayerSaves::IPlayerSaveLegacyStorage>().Location(),
                       Engine::CombinePath(folder, PlayerSaves::PlayerSaveSchema::LegacyFileName));
             auto* checkpoints = dynamic_cast<PlayerSaves::DeathRecoveryCheckpointService*>(
                 &c.Resolve<PlayerSaves::IDeathRecoveryCheckpointService>());
             ASSERT_NE(checkpoints, nullptr);
             // The day is padded with zeros to six digits, so 12 becomes 000012. With that width,
             // file names sorted as text are also in the order of the days.
             EXPECT_EQ(checkpoints->CheckpointPath(12), Engine::CombinePath(Engine::CombinePath(folder, "death_recovery"),
                                                                            "morning_day_000012.json"));
             EXPECT_NO_THROW(c.Resolve<Runtime::Inventory::InventorySaveMapper>());
         }},
        {"game signals",
         [&] {
             auto& bus = c.Resolve<Signals::GameSignalBus>();
             EXPECT_EQ(&c.Resolve<Signals::IGameSignalBus>(), static_cast<Signals::IGameSignalBus*>(&bus));
             EXPECT_EQ(&c.Resolve<Signals::IGameSignalHistory>(), static_cast<Signals::IGameSignalHistory*>(&bus));
         }},
        {"game clock and calendar",
         [&] {
             // The calendar comes from the scene and the clock from the container. The checks
             // below tie the two together, so code that reads time through either one sees the
             // same hour.
             auto* calendar = Find<Env::GameCalendar>();
             auto& clock = c.Resolve<Env::GameClock>();
             EXPECT_EQ(&c.Resolve<Env::IGameClock>(), static_cast<Env::IGameClock*>(&clock));
             EXPECT_EQ(&c.Resolve<Env::GameCalendar>(), calendar);
             // The wave contract is a different base of the calendar, so the pointer is cast back
             // to the calendar's own type before it is compared.
             EXPECT_EQ(dynamic_cast<Env::GameCalendar*>(&c.Resolve<Runtime::Enemy::Spawning::IWaveGameCalendar>()), calendar);
             EXPECT_EQ(calendar->Clock(), static_cast<Env::IGameClock*>(&clock)) << "the calendar runs on the bound clock";
             EXPECT_FLOAT_EQ(clock.CycleDurationSeconds(), calendar->TimeOfDay->Config->CycleDurationSeconds);
         }},
        {"item qualities", [&] { EXPECT_NO_THROW(c.Resolve<Runtime::Inventory::ItemQualityService>()); }},
        {"control locks", [&] { EXPECT_NO_THROW(c.Resolve<Inputs::IPlayerControlLockService>()); }},
        {"cameras",
         [&] {
             // Transform is bound more than once, for the camera anchor and for the door target,
             // so each needs its id. The result must be the very transform that the installer's
             // field points to.
             EXPECT_EQ(&c.Resolve<Engine::Transform>(GameplayInstaller::CameraAnchorId),
                       Find<GameplayInstaller>()->CameraAnchor);
         }},
        {"quests",
         [&] {
             auto& quests = c.Resolve<Infrastructure::Services::Quests::QuestController>();
             // Equal addresses show that the container hands out the component in the scene and
             // did not build a second controller with quest state of its own.
             EXPECT_EQ(&quests, Find<Infrastructure::Services::Quests::QuestController>());
         }},
        {"tutorial guidance",
         [&] {
             auto& guidance = c.Resolve<Runtime::UI::Guidance::ITutorialGuidanceService>();
             EXPECT_EQ(dynamic_cast<Runtime::UI::Guidance::TutorialGuidanceController*>(&guidance),
                       Find<Runtime::UI::Guidance::TutorialGuidanceController>());
         }},
        {"player inventory",
         [&] {
             auto& inventory = c.Resolve<Runtime::Inventory::Inventory>();
             EXPECT_EQ(inventory.GetGameObject().Name(), "Player");
             EXPECT_EQ(dynamic_cast<Runtime::Inventory::Inventory*>(&c.Resolve<Runtime::Inventory::IInventoryTransactionStore>()),
                       &inventory);
             // Other objects in the scene may carry an inventory too. A second one under this
             // contract would leave open which inventory a consumer receives, so the player's must
             // stay alone.
             EXPECT_EQ(c.ResolveAll<Runtime::Inventory::Inventory>().size(), 1u) << "the only Inventory binding";
         }},
        {"enemy door target",
         [&] {
             EXPECT_EQ(&c.Resolve<Engine::Transform>(GameplayInstaller::DoorTargetId),
                       Find<GameplayInstaller>()->EnemyDoorTarget);
         }},
        {"object factory", [&] { EXPECT_NO_THROW(c.Resolve<Runtime::Factory::ISceneObjectFactory>()); }},
        {"inventory drag and window",
         [&] {
             auto& drag = c.Resolve<Runtime::UI::Inventory::InventoryDragService>();
             const auto blockers = c.ResolveAll<Infrastructure::Services::Save::ISaveBlocker>();
             // An ASSERT, because the lines below index the list: with fewer than two blockers
             // they would read past its end.
             ASSERT_EQ(blockers.size(), 2u);
             EXPECT_NE(dynamic_cast<Runtime::GameOver::GameOverService*>(blockers[0]), nullptr) << "game over first";
             EXPECT_EQ(blockers[1], static_cast<Infrastructure::Services::Save::ISaveBlocker*>(&drag));
             EXPECT_EQ(&c.Resolve<Runtime::UI::Windows::PlayerInventoryWindow>(),
                       Find<Runtime::UI::Windows::PlayerInventoryWindow>());
         }},
    };
    // The log is checked once after the loop, so a logged error is not tied to a feature by its
    // trace. Failures of the expectations themselves do carry the feature's name.
    for (const Feature& feature : features) {
        SCOPED_TRACE(feature.Name);
        feature.Check();
    }
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Exception), 0u);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 0u);
}

// Touch controls write through one contract and gameplay reads through another, and this works
// only if both lead to the same MobileInput. A move of (0, 1) set on the commands side is
// therefore read back on the input side as y = 1, with no frame stepped in between.
TEST_F(GameplaySceneTest, InTheMobileModeTheTouchCommandsAreTheInputGameplayReads) {
    adjust = [](GameplayInstaller& installer) { installer.InputMode = InputMode::Mobile; };
    Container& c = Load();
    auto* mobile = dynamic_cast<Inputs::MobileInput*>(&c.Resolve<Inputs::IInput>());
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(&c.Resolve<Inputs::IMobileInputCommands>(), static_cast<Inputs::IMobileInputCommands*>(mobile));
    c.Resolve<Inputs::IMobileInputCommands>().SetMove({0.0f, 1.0f});
    EXPECT_FLOAT_EQ(c.Resolve<Inputs::IInput>().Move().y, 1.0f);
    EXPECT_NO_THROW(c.Resolve<Inputs::IPlayerControlLockService>());

    // World taps come from the touch detector, one instance at the default threshold.
    auto& taps = c.Resolve<Inputs::IWorldTapInput>();
    // typeid compares the exact class, so a subclass would fail too. The static_cast to the same
    // class two lines down relies on it.
    EXPECT_EQ(typeid(taps), typeid(Runtime::UI::Mobile::MobileWorldTapInput));
    // Resolving again must give the same address, otherwise each reader would follow touches with
    // an instance of its own.
    EXPECT_EQ(&c.Resolve<Inputs::IWorldTapInput>(), &taps);
    EXPECT_FLOAT_EQ(static_cast<Runtime::UI::Mobile::MobileWorldTapInput&>(taps).CancelDragThreshold(), 0.025f);
}

// Compares the services made without being asked for, and the three hook lists, with the order in
// which the installer binds them. Moving a binding in the installer changes these lists even if
// everything still resolves.
TEST_F(GameplaySceneTest, NonLazyServicesAndHooksInBindOrder) {
    Container& c = Load();
    std::vector<std::string> nonLazy;
    for (const auto& binding : c.Bindings()) {
        if (!binding->NonLazy) continue;
        // A service bound under several contracts gives several bindings in a row with the same
        // source, which count as one here. Only neighbours are merged: A, A, B, A becomes A, B, A,
        // so a service bound in two separate places would appear twice and fail the comparison.
        if (nonLazy.empty() || nonLazy.back() != binding->Source->ConcreteName) nonLazy.push_back(binding->Source->ConcreteName);
        // The test itself has resolved nothing so far, so an instance found here was made during
        // the load.
        EXPECT_NE(binding->Source->Instance, nullptr) << binding->ContractName << " is made at install end";
    }
    EXPECT_EQ(nonLazy, (std::vector<std::string>{Engine::TypeNameOf<Settings::GameSettingsService>(),
                                                 Engine::TypeNameOf<Inputs::DesktopInputRuntime>(),
                                                 "Runtime::Audio::GameplayAudioBridge",
                                                 "Runtime::AnalyticsIntegration::GameplayTelemetryBridge",
                                                 "Runtime::AnalyticsIntegration::GameplayAdsBridge",
                                                 "Runtime::Placement::PlacementVisualizationService",
                                                 Engine::TypeNameOf<Runtime::GameOver::GameOverService>()}));
    // Works for any list of hook pointers and yields class names without their namespace, unlike
    // ConcreteName above, which carries it.
    const auto names = [](const auto& hooks) {
        std::vector<std::string> result;
        for (const auto* hook : hooks) result.push_back(Engine::ShortTypeName(typeid(*hook)));
        return result;
    };
    // These are the non-lazy services without the settings and the input runtime, in the same
    // relative order.
    EXPECT_EQ(names(c.ResolveAll<Engine::DI::IInitializable>()), (std::vector<std::string>{"GameplayAudioBridge", "GameplayTelemetryBridge",
                                                                                    "GameplayAdsBridge", "PlacementVisualizationService",
                                                                                    "GameOverService"}));
    // The clock ticks although it is missing from the non-lazy list above, so a hook can belong to
    // a lazily bound service. The same holds for the signal bus and the watermelon pool among the
    // disposables.
    EXPECT_EQ(names(c.ResolveAll<Engine::DI::ITickable>()), (std::vector<std::string>{"DesktopInputRuntime", "GameplayAudioBridge", "GameClock"}));
    EXPECT_EQ(names(c.ResolveAll<Engine::DI::IDisposable>()),
              (std::vector<std::string>{"DesktopInputRuntime", "GameSignalBus", "GameplayAudioBridge",
                                        "GameplayTelemetryBridge", "GameplayAdsBridge", "PlacementVisualizationService",
                                        "WatermelonProjectilePool"}));
}

// The installer reads the calendar once, while installing. Cycle length, automatic advance and
// time scale are therefore set through adjust, which runs before that, and each differs from what
// the scene normally uses, such as its 240 s day, so a clock built from defaults would fail.
TEST_F(GameplaySceneTest, TheClockIsBuiltFromTheCalendarsValuesAtInstallTime) {
    adjust = [](GameplayInstaller& installer) {
        // The configuration is held by a shared pointer, so it is copied and the copy is changed
        // and put in its place. Other holders of the original keep their values.
        auto config = std::make_shared<Env::TimeOfDayConfig>(*installer.GameCalendar->TimeOfDay->Config);
        config->CycleDurationSeconds = 480.0f;
        installer.GameCalendar->TimeOfDay->Config = config;
        installer.GameCalendar->AdvanceTime = false;
        installer.GameCalendar->SetTimeScale(2.5f);
    };
    const Env::GameClock& clock = Load().Resolve<Env::GameClock>();
    EXPECT_FLOAT_EQ(clock.CycleDurationSeconds(), 480.0f);
    EXPECT_FALSE(clock.AdvancesAutomatically());
    EXPECT_FLOAT_EQ(clock.TimeScale(), 2.5f);
}

// Walks down the chain of calendar, controller and configuration and cuts it one link deeper each
// time. Each load builds the scene anew, so the links above the cut are whole again and the
// message must name exactly the link that is missing.
TEST_F(GameplaySceneTest, MissingCalendarPartsFailTheInstallationNamingWhatIsMissing) {
    struct Case {
        const char* Missing;
        std::function<void(GameplayInstaller&)> Remove;
        const char* Message;
    };
    const Case cases[] = {
        {"calendar", [](GameplayInstaller& i) { i.GameCalendar = nullptr; }, "GameplayInstaller requires a GameCalendar."},
        {"controller", [](GameplayInstaller& i) { i.GameCalendar->TimeOfDay = nullptr; },
         "GameplayInstaller requires the GameCalendar's TimeOfDayController."},
        {"config", [](GameplayInstaller& i) { i.GameCalendar->TimeOfDay->Config = nullptr; },
         "GameplayInstaller requires the TimeOfDayController's TimeOfDayConfig."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Missing);
        adjust = c.Remove;
        // A new scope for each case, so a message from an earlier load cannot satisfy a later
        // check.
        Engine::CaptureLogScope log;
        // The return value is not used: the container of a failed installation is of no interest
        // here, only what was logged.
        Load();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, c.Message));
    }
}

TEST_F(GameplaySceneTest, GameTimeRunsFromTheEnginesFramesAndALongFrameStillRaisesTheMorning) {
    Load();
    // Past the first day's tutorial, which holds the clock until the defenders are planted.
    TestSupport::SetTutorialAside(*host->Scenes().ActiveScene());
    auto* calendar = Find<Env::GameCalendar>();
    const float start = calendar->Hour();
    // Ten real seconds of a 240 s day are one game hour.
    for (int i = 0; i < 600; ++i) host->Step(1.0f / 60.0f);
    // 600 steps of 1/60 s make 10 s, and a 240 s day passes 24 / 240 = 0.1 hours per second, which
    // gives 1 hour. The tolerance of 0.01 hours leaves room for the rounding of 600 float
    // additions.
    EXPECT_NEAR(calendar->Hour() - start, 1.0f, 0.01f);

    std::vector<int> mornings;
    // Added only now, so mornings from the steps above cannot be counted. The token is declared
    // after the vector its handler writes to and is therefore destroyed before it.
    const auto morning = calendar->MorningReached.Add([&](int day) { mornings.push_back(day); });
    // Day 4, just short of the morning hour. The capped frame of 1/3 s is worth 1/3 * 0.1 = 1/30
    // hours and ends at about 5.023, past the morning, which must be raised once and with day 4.
    // Uncapped, 5 s would have carried the hour to 5.49.
    calendar->Restore(4, 4.99f);
    host->Step(5.0f); // a hitch: the engine caps the game's frame at 1/3 s
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(calendar->Hour(), 4.99f + 1.0f / 30.0f, 1e-4f);
    EXPECT_EQ(mornings, std::vector<int>{4});
}

} // namespace
