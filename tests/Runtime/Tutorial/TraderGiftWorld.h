/*
 * Builds one scene in which the shovel and crawler quest directors, the truck and the trader stand
 * share a single set of services, so a test can drive them by hand. A test constructs GiftWorld,
 * seeds tree and the player's inventory, calls Load once, then moves things along with Step,
 * SetPhase and CompleteWave. Load gives both directors the same save tree, signal bus and quest
 * controller, and gives the stand both directors and the fake trader window. Results are read back
 * from the recording fakes: toasts, windows, trader and the checkpoint counter.
 */
#pragma once
// The two gift quests on a real truck, calendar, chest, wave gate, game clock, quest
// controller and trader stand, over an in-memory save the test seeds; the wave phase the
// truck waits on is scripted and frames step at a fixed time.
#include <memory>
#include <string>
#include <vector>

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Inventory/Item/ShovelItemConfig.h"
#include "Engine/Host.h"
#include "Engine/Platform/IRandomValueSource.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestFakes.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Runtime/Enemy/Spawning/WaveAvailabilityGate.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/GameSignals/WaveCompletedSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Shop/IMerchantTraderWindow.h"
#include "Runtime/Shop/MerchantAssortmentRoller.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/MerchantTradePolicy.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/Shop/ShovelMerchantInteractable.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/Tutorial/CrawlerQuestDirector.h"
#include "Runtime/Tutorial/ShovelQuestDirector.h"
#include "Runtime/UI/Common/IGameplayNotificationService.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/Shop/ShopFixtures.h"

namespace GiftFixtures {

using Infrastructure::Services::PlayerSaves::RunStateSaveData;
using Infrastructure::Services::Quests::QuestConfig;
using Infrastructure::Services::Quests::QuestStepConfig;
using Runtime::Enemy::Spawning::WaveLoopPhase;
using Runtime::Shop::MerchantVisitState;

struct Toasts final : Runtime::UI::Common::IGameplayNotificationService {
    std::vector<std::string> shown;
    void Show(const std::string& message, float) override { shown.push_back(message); }
    // Hands over the messages and leaves shown empty, so each call returns only what came since
    // the last one: after one Show("a") the first Take gives {"a"} and the next gives {}.
    std::vector<std::string> Take() { return std::exchange(shown, {}); }
};

struct PlainWindow final : Runtime::UI::Windows::IWindow {
    // Open and Close only flip this flag. A test may also set it directly to pose as a window that
    // is already on screen.
    bool open = false;
    bool IsOpen() const override { return open; }
    void Initialize() override {}
    void Open() override { open = true; }
    void Close() override { open = false; }
};

// Keeps the current window; opening one makes it current.
struct Windows final : Runtime::UI::Windows::IWindowsController {
    Runtime::UI::Windows::IWindow* current = nullptr;
    std::vector<Runtime::UI::Windows::IWindow*> opened;
    // No method here raises this event, Open included, so a listener hears of a change only when
    // the test raises it.
    Engine::Event<Runtime::UI::Windows::IWindow*> changed;
    Engine::Event<Runtime::UI::Windows::IWindow*>& CurrentWindowChanged() override { return changed; }
    Runtime::UI::Windows::IWindow* CurrentWindow() const override { return current; }
    // Opening by type is ignored: current and opened keep their values. Only the overload that
    // takes a window pointer has an effect.
    void Open(const Runtime::UI::Windows::WindowType&) override {}
    void Open(Runtime::UI::Windows::IWindow* window) override {
        // The window itself is not told, so a PlainWindow passed here still answers IsOpen with
        // false unless something else opens it. opened keeps the whole history, repeats included,
        // even after a close.
        opened.push_back(window);
        current = window;
    }
    // There is no stack: after opening A and then B, closing leaves null and not A, and neither
    // window's own Close is called.
    void CloseCurrent() override { current = nullptr; }
    void CloseAll() override { current = nullptr; }
};

// The merchant window in trader mode as far as the stand needs it: it opens for a quest
// that can claim, and closing it tells the quest.
struct TraderWindow final : Runtime::Shop::IMerchantTraderWindow {
    // The quest being served, not owned; null means the window is closed.
    Runtime::Shop::ITraderGiftQuest* quest = nullptr;
    bool OpenForTrader(Runtime::Shop::ITraderGiftQuest& gift) override {
        // One quest at a time: while one is held every further open is refused, even for the same
        // quest, and so is a quest with nothing to claim. A refusal leaves the field as it was.
        if (quest != nullptr || !gift.CanClaim()) return false;
        quest = &gift;
        return true;
    }
    void Close() {
        // The field is cleared before the callback, so OnTraderClosed already finds the window
        // closed and could open it again. Closing with no quest does nothing, so a quest is told
        // once per opening.
        if (auto* closing = std::exchange(quest, nullptr)) closing->OnTraderClosed();
    }
};

// Every roll the same, so each product rolls its first quantity.
struct EvenRandom final : Engine::IRandomValueSource {
    float Value() override { return 0.5f; }
};

// A HUD that is not exactly the HUD.
class HudLikeWindow final : public Runtime::UI::Windows::MainWindow {};

// Members are built from top to bottom before the constructor body runs, and destroyed from bottom
// to top. Items therefore stand before the products made from them, products before their
// catalogs, and random before values before roller; keep that order when adding a field.
class GiftWorld {
public:
    static constexpr float Dt = 0.1f;

    GiftWorld() {
        // Render settings outlive a world, so they are reset here and again in the destructor to
        // keep one test's changes out of the next.
        Engine::RenderSettings::Reset();
        shovelQuest->Id = "ShovelGift";
        shovelQuest->StartAutomatically = false;
        shovelTake->Id = "ShovelGift_01_Take";
        shovelQuest->Steps = {shovelTake};
        crawlerQuest->Id = "CrawlerWarning";
        crawlerQuest->StartAutomatically = false;
        melonTake->Id = "CrawlerWarning_01_TakeWatermelon";
        melonDefend->Id = "CrawlerWarning_02_Defend";
        crawlerQuest->Steps = {melonTake, melonDefend};
        shovel->Id = "garden_shovel";
        // A shovel needs a slot of its own, while up to 10 watermelons share one. With the 4 slots
        // configured below, a test can fill the inventory with few items.
        shovel->MaxStack = 1;
        watermelon->Id = "watermelon";
        watermelon->Stackable = true;
        watermelon->MaxStack = 10;
        player.ConfigureSlots(4);
        // At 0.1 s a frame, arriving takes 10 frames, unloading 5 and departing 10. Arrive counts
        // on this: its 14 frames make 1.4 s, past the 1.0 s of arrival and short of the 1.5 s at
        // which unloading would be over too.
        schedule->ArrivalDuration = 1.0f;
        schedule->UnloadingDuration = 0.5f;
        schedule->DepartureDuration = 1.0f;
    }
    ~GiftWorld() { Engine::RenderSettings::Reset(); }

    // Builds the scene; the seeded save is read by the directors as they start.
    void Load(bool withVisit = true) {
        // The builder runs inside LoadScene further down, not here, so the pointers it fills in
        // stay null until then.
        host.Scenes().Register("Gifts", [this, withVisit](Engine::Scene& scene) {
            auto& sun = scene.CreateGameObject("Sun").AddComponent<Engine::Light>(Engine::LightType::Directional);
            auto& holder = scene.CreateGameObject("Calendar");
            auto& timeOfDay = holder.AddComponent<Runtime::Environment::TimeOfDayController>();
            timeOfDay.Config = std::make_shared<Runtime::Environment::TimeOfDayConfig>();
            timeOfDay.Sun = &sun;
            calendar = &holder.AddComponent<Runtime::Environment::GameCalendar>();
            calendar->TimeOfDay = &timeOfDay;
            calendar->InitialDay = 6;
            calendar->Construct(&saves, &clock);
            auto& chestObject = scene.CreateGameObject("DeliveryChest");
            chestObject.AddComponent<Runtime::Inventory::Inventory>();
            chest = &chestObject.AddComponent<Runtime::Shop::MerchantDeliveryChest>();
            // The shop has to be made at this point: it takes the calendar and the chest, which
            // exist only once the scene is being built, and the truck's Construct below takes its
            // pointer.
            shop = std::make_unique<Runtime::Shop::MerchantShopService>(catalog.get(), &player, &wallet, &signals, &policy,
                                                                         &saves, &roller, calendar, schedule.get(), chest, &random);
            auto& road = scene.CreateGameObject("Road");
            auto& vehicle = scene.CreateGameObject("Truck");
            vehicle.GetTransform().SetParent(&road.GetTransform(), false);
            truck = &road.AddComponent<Runtime::Shop::MerchantVisitController>();
            truck->Schedule = schedule;
            truck->VehicleRoot = &vehicle;
            truck->Construct(calendar, &gate, nullptr, shop.get(), &signals, &saves, &toasts);
            // The lambda reads the live phase field when it is called, while changes are announced
            // through the event. Tests should go through SetPhase, since writing phase alone
            // raises nothing.
            truck->UseWavePhase([this] { return phase; }, &phaseChanged);

            // Created before the directors, because both take this pointer in their Construct.
            quests = &scene.CreateGameObject("Quests").AddComponent<Infrastructure::Services::Quests::QuestController>();
            quests->Quests = {shovelQuest, crawlerQuest};
            quests->Construct(&tree, &saves);

            auto& gifts = scene.CreateGameObject("Gifts");
            shovelDirector = &gifts.AddComponent<Runtime::Tutorial::ShovelQuestDirector>();
            shovelDirector->Quest = shovelQuest;
            shovelDirector->CollectStep = shovelTake;
            shovelDirector->Shovel = shovel;
            shovelDirector->Intro = &intro;
            shovelDirector->TraderCatalog = traderCatalog;
            shovelDirector->ShovelProduct = shovelProduct;
            // With withVisit false both directors get a null Visit, although the truck is still
            // built and still runs in the scene.
            shovelDirector->Visit = withVisit ? truck : nullptr;
            shovelDirector->Construct(&tree, &saves, quests, &player, &windows, &toasts, &signals);
            crawlerDirector = &gifts.AddComponent<Runtime::Tutorial::CrawlerQuestDirector>();
            crawlerDirector->Quest = crawlerQuest;
            crawlerDirector->CollectStep = melonTake;
            crawlerDirector->DefendStep = melonDefend;
            crawlerDirector->Watermelon = watermelon;
            crawlerDirector->WatermelonProduct = melonProduct;
            crawlerDirector->TraderCatalog = traderCatalog;
            crawlerDirector->Visit = withVisit ? truck : nullptr;
            crawlerDirector->Construct(&tree, &saves, quests, &player, &toasts, &signals, &gate, &clock);

            auto& standObject = scene.CreateGameObject("Trader Stand");
            stand = &standObject.AddComponent<Runtime::Shop::ShovelMerchantInteractable>();
            // One stand is given both directors and the fake window, so after a use trader.quest
            // tells which of the two quests was opened.
            stand->Quest = shovelDirector;
            stand->CrawlerQuest = crawlerDirector;
            stand->Construct(&trader);

            // Never active: only their classes matter.
            auto& screens = scene.CreateGameObject("Screens");
            // Switched off before the components are added, so none of them is ever added to an
            // active object.
            screens.SetActive(false);
            hud = &screens.AddComponent<Runtime::UI::Windows::MainWindow>();
            hudLike = &screens.AddComponent<HudLikeWindow>();
            player_ = &screens.AddComponent<Runtime::Player::Interactor>();
        });
        // Subscribed before LoadScene, so checkpoints requested while the scene starts are counted
        // too. A second Load would subscribe again and count each later checkpoint twice.
        subscriptions.push_back(saves.Requested().Add([this](Infrastructure::Services::Save::SaveRequestKind kind) {
            if (kind == Infrastructure::Services::Save::SaveRequestKind::Checkpoint) ++checkpoints;
        }));
        host.Scenes().LoadScene("Gifts");
        // The HUD is current unless the test chose another window.
        if (windows.current == nullptr) windows.current = hud;
        // This frame comes after the current window is settled, so whatever reads windows during
        // it finds the HUD or the test's own choice.
        Step(1);
    }

    void Step(int frames) { host.RunFrames(frames, Dt); }
    // Writes to the save only; the live phase field stays as it is. emplace replaces an earlier
    // state, so after two calls just the last index and phase remain. Call it before Load for the
    // directors to find it.
    void SeedWaves(int index, WaveLoopPhase savedPhase) {
        tree.Tree.WaveDirector.emplace();
        tree.Tree.WaveDirector->HasState = true;
        tree.Tree.WaveDirector->CurrentWaveIndex = index;
        tree.Tree.WaveDirector->Phase = static_cast<int>(savedPhase);
    }
    // Only the index carries information: both pointers are null, and no wave state is checked or
    // changed here.
    void CompleteWave(int index) { signals.Publish(Runtime::GameSignals::WaveCompletedSignal{nullptr, nullptr, index}); }
    void SetPhase(WaveLoopPhase next) {
        // The field is set before the event is raised, so a listener that asks the truck's phase
        // lambda during the event gets the new phase and not the old one.
        phase = next;
        phaseChanged.Raise(next, 0);
    }
    // Dereferences RunState without a check, so call it only when the save holds a run.
    RunStateSaveData& Run() { return *tree.Tree.RunState; }
    // Drives the truck in and parks it.
    void Arrive() { Step(14); }
    // Needs Load first, since stand and player_ are null before it. player_ is the Interactor; the
    // inventory is the field named player.
    bool UseStand() { return stand->TryInteract(*player_); }
    int Checkpoints() const { return checkpoints; }
    void FillInventory() {
        auto stone = ShopFixtures::MakeItem("stone", 1);
        // The refusal of one more stone ends the loop, so the slot count need not be known here.
        while (player.TryAdd(stone.get(), 1)) {
        }
        // TryAdd gets a bare pointer, so this keeps the stone item alive after the method returns.
        filler = stone;
    }

    std::shared_ptr<QuestConfig> shovelQuest = std::make_shared<QuestConfig>();
    std::shared_ptr<QuestStepConfig> shovelTake = std::make_shared<QuestStepConfig>();
    std::shared_ptr<QuestConfig> crawlerQuest = std::make_shared<QuestConfig>();
    std::shared_ptr<QuestStepConfig> melonTake = std::make_shared<QuestStepConfig>();
    std::shared_ptr<QuestStepConfig> melonDefend = std::make_shared<QuestStepConfig>();
    std::shared_ptr<Config::Inventory::Item::ShovelItemConfig> shovel =
        std::make_shared<Config::Inventory::Item::ShovelItemConfig>();
    std::shared_ptr<Config::Inventory::Item::PlantItemConfig> watermelon =
        std::make_shared<Config::Inventory::Item::PlantItemConfig>();
    // Runs before the constructor body, so the Id and stack limits assigned there are not yet set
    // on the items at this point.
    std::shared_ptr<Config::Shop::MerchantProductConfig> shovelProduct = ShopFixtures::MakeProduct(shovel, 0, 0);
    std::shared_ptr<Config::Shop::MerchantProductConfig> melonProduct = ShopFixtures::MakeProduct(watermelon, 0, 0);
    std::shared_ptr<Config::Shop::MerchantProductConfig> seeds =
        ShopFixtures::MakeProduct(ShopFixtures::MakeItem("watermelon_seed"), 60, 20);
    // The catalog the directors get. It lists both gifts beside ordinary seeds, while catalog
    // below is the shop's and holds only soil.
    std::shared_ptr<Config::Shop::MerchantCatalogConfig> traderCatalog = ShopFixtures::MakeCatalog(
        {ShopFixtures::MakeRule(shovelProduct, 0.0f, {{1, 1.0f}}), ShopFixtures::MakeRule(melonProduct, 0.0f, {{1, 1.0f}}),
         ShopFixtures::MakeRule(seeds, 1.0f, {{2, 1.0f}})},
        "Shop/TraderCatalog");
    std::shared_ptr<Config::Shop::MerchantCatalogConfig> catalog =
        ShopFixtures::MakeCatalog({ShopFixtures::MakeRule(ShopFixtures::MakeProduct(ShopFixtures::MakeItem("soil"), 10, 5))});
    std::shared_ptr<Config::Shop::MerchantScheduleConfig> schedule = std::make_shared<Config::Shop::MerchantScheduleConfig>();
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> filler;

    // Holds the save data that tests seed and read; saves below is the separate channel on which
    // saving is requested.
    FakePlayerSaveService tree;
    Runtime::Environment::GameClock clock{240.0f, false, 1.0f};
    Infrastructure::Services::Save::SaveRequestService saves;
    Infrastructure::Services::GameSignals::GameSignalBus signals;
    // One gate for the truck and the crawler director, so a change made through either is seen by
    // the other.
    Runtime::Enemy::Spawning::WaveAvailabilityGate gate;
    Runtime::Inventory::Inventory player;
    Runtime::Shop::WalletService wallet;
    Runtime::Shop::MerchantTradePolicy policy;
    EvenRandom random;
    Runtime::Shop::UniformMerchantRandomValueProvider values{random};
    Runtime::Shop::MerchantAssortmentRoller roller{&values};
    Toasts toasts;
    Windows windows;
    PlainWindow intro;
    PlainWindow other;
    TraderWindow trader;
    // Declared below the services whose addresses the scene's components receive, so it is
    // destroyed before tree, saves, signals and the others above it.
    Engine::Host host;
    WaveLoopPhase phase = WaveLoopPhase::WaitingForStart;
    Engine::Event<WaveLoopPhase, int> phaseChanged;

    // The pointers from here on are null until Load fills them. Apart from shop, which this world
    // owns, they point to components that belong to the scene.
    Runtime::Environment::GameCalendar* calendar = nullptr;
    Runtime::Shop::MerchantDeliveryChest* chest = nullptr;
    std::unique_ptr<Runtime::Shop::MerchantShopService> shop;
    Runtime::Shop::MerchantVisitController* truck = nullptr;
    Infrastructure::Services::Quests::QuestController* quests = nullptr;
    Runtime::Tutorial::ShovelQuestDirector* shovelDirector = nullptr;
    Runtime::Tutorial::CrawlerQuestDirector* crawlerDirector = nullptr;
    Runtime::Shop::ShovelMerchantInteractable* stand = nullptr;
    Runtime::UI::Windows::MainWindow* hud = nullptr;
    HudLikeWindow* hudLike = nullptr;
    Runtime::Player::Interactor* player_ = nullptr;
    int checkpoints = 0;
    // Declared last and so destroyed first, while saves still exists.
    std::vector<Engine::Subscription> subscriptions;
};

} // namespace GiftFixtures
