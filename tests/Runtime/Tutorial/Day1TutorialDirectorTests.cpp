// The day-one director in the real garden: every service and scene object as the game
// builds them, headless. Events go in as the game raises them (signals on the bus, quest
// steps through the quest controller) and the tables say what the quest, the leases, the
// top-ups and the wave director show afterwards.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Config/Shop/MerchantCatalogConfig.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Infrastructure/Services/Save/SaveGameController.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/GameSignals/InventoryItemAddedSignal.h"
#include "Runtime/GameSignals/MerchantItemBoughtSignal.h"
#include "Runtime/GameSignals/MerchantItemSoldSignal.h"
#include "Runtime/GameSignals/PlantPlacedSignal.h"
#include "Runtime/GameSignals/ProcessAcceleratedSignal.h"
#include "Runtime/GameSignals/ReadableNoteClosedSignal.h"
#include "Runtime/GameSignals/WaveCompletedSignal.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Bioroot/BioRootsService.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Shop/IMerchantDeliveryArrivalService.h"
#include "Runtime/Interactable/Target/PlantPlace/IPlantPlacementPolicy.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Shop/IMerchantTradePolicy.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/Tutorial/Day1TutorialQuestDirector.h"
#include "Runtime/Tutorial/Day2ShopTutorialQuestDirector.h"
#include "Runtime/Tutorial/PlantHarvestGate.h"
#include "Runtime/UI/Panels/QuestProgressPanel.h"
#include "Support/HeadlessGameplay.h"
#include "Support/WaitForSaveRestore.h"

namespace {

using Infrastructure::Services::Quests::QuestController;
using Infrastructure::Services::Quests::QuestStepConfig;
using Runtime::Tutorial::Day1TutorialQuestDirector;
namespace Signals = Runtime::GameSignals;

// The quest's steps in order, as the director names them.
enum Step {
    // Unscoped, so a value serves directly as an index into StepAt and as a loop bound. The
    // thirteen steps run from 0 to 12. Done is 13 and has no step config behind it.
    ReadNote, GoToGreenhouse, TakePlants, PlantDefenders, SurviveWave, CollectBodies, FeedBioRoot,
    BuyAccelerators, CollectAccelerators, AccelerateBioRoot, CollectBioRootOutput, StartGrowingPlant,
    AcceleratePlantGrowth, Done
};

// Keeps the text of each message in the order it arrives and drops the level, so a case can look
// for a fault the director logs instead of throwing.
class CapturedLog final : public Engine::ILogSink {
public:
    // The view is copied into a string, since the text it points at need not outlive the call.
    void Write(Engine::LogLevel, std::string_view message) override { lines.emplace_back(message); }
    bool Has(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    std::vector<std::string> lines;
};

// Holds the director and the quest controller of the loaded game, with helpers to move the quest
// to a step, raise signals and read the services back.
class Day1TutorialDirectorTest : public TestSupport::HeadlessGameplayTest {
public:
    using HeadlessGameplayTest::Find;

protected:
    // The sink goes in after the base set-up but before a case calls Start, so what loading logs
    // is captured too. TearDown takes the steps in reverse.
    void SetUp() override {
        HeadlessGameplayTest::SetUp();
        Engine::Log::AddSink(log);
    }
    void TearDown() override {
        Engine::Log::RemoveSink(log);
        HeadlessGameplayTest::TearDown();
    }

    // Waits for the save restore and a few frames before looking anything up. The restore cases
    // call it twice in one test: director and quests are then looked up again, so they point at
    // what the latest load built.
    void Start() {
        Load();
        TestSupport::WaitForSaveRestore(*host);
        Step(3);
        director = Find<Day1TutorialQuestDirector>();
        quests = Find<QuestController>();
        ASSERT_NE(director, nullptr) << "the bootstrapper made the director";
        ASSERT_NE(quests, nullptr);
        // Day two starts on day one's end with leases of its own; these cases watch day one's.
        if (auto* day2 = Find<Runtime::Tutorial::Day2ShopTutorialQuestDirector>()) day2->GetGameObject().SetActive(false);
    }

public:
    // Public from here on, because the progress cases' lambdas live outside the class and call
    // these helpers. The table follows the order of the Step enum and must be changed together
    // with it. The index has to lie between 0 and 12; passing Done would read past the end.
    std::shared_ptr<const QuestStepConfig> StepAt(int index) const {
        const Day1TutorialQuestDirector::StepPtr* steps[] = {
            &director->ReadNoteStep,          &director->GoToGreenhouseStep,         &director->TakePlantsStep,
            &director->PlantDefendersStep,    &director->SurviveWaveStep,            &director->CollectBodiesStep,
            &director->FeedBioRootStep,       &director->BuyProcessAcceleratorsStep, &director->CollectProcessAcceleratorsStep,
            &director->AccelerateBioRootStep, &director->CollectBioRootOutputStep,   &director->StartGrowingPlantStep,
            &director->AcceleratePlantGrowthStep};
        return *steps[index];
    }
    // Completes every step before this one, as the player would have.
    void AdvanceTo(int index) {
        // Sets each earlier step to its full required progress, so AdvanceTo(TakePlants) completes
        // indices 0 and 1 and leaves 2 current. It runs no frames, so what a case sees right
        // afterwards was done inside the SetStep calls. Calling it again with a later step is fine
        // and repeats the early ones.
        for (int i = 0; i < index; ++i) {
            const auto step = StepAt(i);
            quests->SetStep(director->Quest.get(), step.get(), step->RequiredProgress);
        }
    }
    // The finished quest is checked first, because Done has no config to compare with. The result
    // is -1 when none of the thirteen steps is current, which makes a comparison with a Step value
    // fail instead of matching by accident.
    int CurrentIndex() {
        if (quests->IsQuestCompleted(director->Quest.get())) return Done;
        for (int i = ReadNote; i < Done; ++i) {
            if (quests->IsCurrentStep(director->Quest.get(), StepAt(i).get())) return i;
        }
        return -1;
    }
    // Reads whichever step is current now, so an event that finishes a step shows the next step's
    // progress, usually 0, and not the full count of the finished one.
    int Progress() { return quests->GetCurrentStepProgress(); }

    // The bus is resolved anew on each call, so a case that has started twice still publishes to
    // the game now loaded.
    template <class T> void Publish(const T& signal) { Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>().Publish(signal); }
    // The pea shooter comes from the director's own reference and the watermelon from its asset
    // path; other ids are looked up in the merchant's catalogue.
    const Config::Inventory::Item::InventoryItemConfig* Item(const std::string& id) {
        if (id == "pea_shooter") return director->RequiredPlantItem.get();
        if (id == "watermelon") return Asset<Config::Inventory::Item::InventoryItemConfig>("Items/Plants/Watermelon").get();
        return Resolve<Runtime::Shop::MerchantShopService>().ResolveCatalogItem(id);
    }
    Runtime::Inventory::Inventory& Player() { return Resolve<Runtime::Inventory::Inventory>(); }
    Runtime::Enemy::Spawning::WaveDirector& Waves() { return Resolve<Runtime::Enemy::Spawning::WaveDirector>(); }
    // Finds a place by its lane and column, both counted from 0, and gives null when no place has
    // that pair.
    Runtime::Interactable::Target::PlantPlace::PlantPlace* Place(int lane, int column) {
        for (auto* place : scene->FindAll<Runtime::Interactable::Target::PlantPlace::PlantPlace>(true)) {
            if (place->LaneIndex() == lane && place->ColumnIndex() == column) return place;
        }
        return nullptr;
    }
    // The accelerator has to be in the catalogue, since the product found is dereferenced at once.
    // The case that swaps in an accelerator the merchant does not sell therefore stays away from
    // this helper.
    int AcceleratorPrice() {
        auto& shop = Resolve<Runtime::Shop::MerchantShopService>();
        return shop.Catalog()->Find(director->RequiredProcessAccelerator.get())->BuyPrice;
    }
    int AcceleratorStock() {
        auto& shop = Resolve<Runtime::Shop::MerchantShopService>();
        return shop.GetStock(shop.Catalog()->Find(director->RequiredProcessAccelerator.get()));
    }

    // Held as a shared pointer because the same object is given to the log and taken out again by
    // TearDown, while the cases read its lines in between.
    std::shared_ptr<CapturedLog> log = std::make_shared<CapturedLog>();
    Day1TutorialQuestDirector* Director() { return director; }

    // Neither pointer owns anything, and both are null until Start has run.
    Day1TutorialQuestDirector* director = nullptr;
    QuestController* quests = nullptr;
};

// --- progress ---------------------------------------------------------------------------

struct ProgressCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made only of
    // letters, digits and underscores.
    const char* Name;
    // The step the quest stands on when the event is raised. StepAfter equals it when the event
    // should count nothing or only a part.
    int At;
    // Stored as a function and run only after Start, because the list of cases is built before any
    // scene, director or item exists.
    std::function<void(Day1TutorialDirectorTest&)> Event;
    int StepAfter;
    int ProgressAfter;
};

class Day1TutorialProgressTest : public Day1TutorialDirectorTest, public ::testing::WithParamInterface<ProgressCase> {};

// Moves the quest to the case's step, raises one event and compares both the step and its
// progress. Progress tells a partial count from an ignored event: one plant gives step TakePlants
// with 1, a plant in another inventory gives the same step with 0.
TEST_P(Day1TutorialProgressTest, AnEventAdvancesOnlyItsCurrentStep) {
    const ProgressCase& c = GetParam();
    Start();
    AdvanceTo(c.At);
    // Stops here if the quest is not on the expected step, so a wrong start is not mistaken for a
    // wrong reaction to the event.
    ASSERT_EQ(CurrentIndex(), c.At);
    c.Event(*this);
    EXPECT_EQ(CurrentIndex(), c.StepAfter);
    EXPECT_EQ(Progress(), c.ProgressAfter);
}

using T = Day1TutorialDirectorTest;
// Returns the event for a given amount. The inner lambda captures by value, since it runs long
// after this call has returned.
const auto Plants = [](int amount) {
    return [amount](T& g) {
        g.Publish(Signals::InventoryItemAddedSignal{&g.Player(), g.Item("pea_shooter"), amount});
    };
};
// Plants at lane 1, column 1, one of the three places the tutorial marks, so the two planting
// cases differ only in the item.
const auto Planted = [](const char* item) {
    return [item](T& g) {
        // Item returns the general item config while the signal carries a plant config. The cast
        // gives null for an item that is not a plant.
        g.Publish(Signals::PlantPlacedSignal{g.Place(1, 1),
                                             dynamic_cast<const Config::Inventory::Item::PlantItemConfig*>(g.Item(item)),
                                             nullptr});
    };
};
const auto Bought = [](const char* item, int amount) {
    // The last value is 0 here, whereas the top-up case passes the real price. Two accelerators
    // still finish the step, so the count rests on the item and the amount.
    return [item, amount](T& g) { g.Publish(Signals::MerchantItemBoughtSignal{g.Item(item), amount, 0}); };
};

INSTANTIATE_TEST_SUITE_P(
    Events, Day1TutorialProgressTest,
    ::testing::Values(
        ProgressCase{"TheLetterClosedReadsTheNote", ReadNote,
                     [](T& g) { g.Publish(Signals::ReadableNoteClosedSignal{}); }, GoToGreenhouse, 0},
        ProgressCase{"ThreePlantsAtOnceTakeThemAll", TakePlants, Plants(3), PlantDefenders, 0},
        ProgressCase{"OnePlantCountsOne", TakePlants, Plants(1), TakePlants, 1},
        ProgressCase{"PlantsBeforeTheirStepCountNothing", ReadNote, Plants(3), ReadNote, 0},
        ProgressCase{"APlantInAnotherInventoryCountsNothing", TakePlants,
                     [](T& g) {
                         // Three pea shooters would finish the step if they went to the player.
                         // With a null inventory the progress stays 0, which shows that the owner
                         // is compared and not just the item.
                         g.Publish(Signals::InventoryItemAddedSignal{nullptr, g.Item("pea_shooter"), 3});
                     },
                     TakePlants, 0},
        ProgressCase{"APeaShooterPlantedCounts", PlantDefenders, Planted("pea_shooter"), PlantDefenders, 1},
        ProgressCase{"AnotherDefenderPlantedCountsNothing", PlantDefenders, Planted("watermelon"), PlantDefenders, 0},
        // Nested completion: the fallback finishes planting, and the survive step that
        // starts inside that completion gets its one at once.
        ProgressCase{"TheFirstWaveDoneFinishesPlantingAndSurviving", PlantDefenders,
                     [](T& g) {
                         // Wave index 0 is the first wave. The next case sends the same wave
                         // config with index 1, so only the index separates a wave that counts
                         // from one that does not.
                         g.Publish(Signals::WaveCompletedSignal{nullptr, g.Director()->RequiredWave.get(), 0});
                     },
                     CollectBodies, 0},
        ProgressCase{"ALaterWaveDoneCountsNothing", PlantDefenders,
                     [](T& g) {
                         g.Publish(Signals::WaveCompletedSignal{nullptr, g.Director()->RequiredWave.get(), 1});
                     },
                     PlantDefenders, 0},
        ProgressCase{"ACorpsePickedUpCollectsTheBodies", CollectBodies,
                     [](T& g) {
                         // One corpse is enough to finish this step, and the corpse is found in
                         // the merchant's catalogue by its id.
                         g.Publish(Signals::InventoryItemAddedSignal{&g.Player(), g.Item("zombie_corpse"), 1});
                     },
                     FeedBioRoot, 0},
        ProgressCase{"TwoAcceleratorsInOnePurchase", BuyAccelerators, Bought("bio_catalyst", 2), CollectAccelerators, 0},
        ProgressCase{"OneAcceleratorBought", BuyAccelerators, Bought("bio_catalyst", 1), BuyAccelerators, 1},
        ProgressCase{"AnotherItemBoughtCountsNothing", BuyAccelerators, Bought("fertile_soil", 2), BuyAccelerators, 0},
        ProgressCase{"APotAcceleratedWhileTheMachineIsAskedForCountsNothing", AccelerateBioRoot,
                     [](T& g) {
                         // The pot gets the very accelerator the machine step asks for. Only the
                         // target is wrong, so a count here would mean the target is not checked.
                         auto* pot = g.Find<Runtime::Plants::Growing::PlantPot>();
                         g.Publish(Signals::ProcessAcceleratedSignal{
                             pot, g.Director()->RequiredProcessAccelerator.get(), nullptr});
                     },
                     AccelerateBioRoot, 0},
        ProgressCase{"TheMachineAcceleratedCounts", AccelerateBioRoot,
                     [](T& g) {
                         // Same accelerator as the case before, now on the machine, and a single
                         // use finishes the step.
                         auto* machine = g.Find<Runtime::Bioroot::BioRootProcessor>();
                         g.Publish(Signals::ProcessAcceleratedSignal{
                             machine, g.Director()->RequiredProcessAccelerator.get(), nullptr});
                     },
                     CollectBioRootOutput, 0}),
    [](const ::testing::TestParamInfo<ProgressCase>& param) { return std::string(param.param.Name); });

// --- leases -----------------------------------------------------------------------------

struct LeaseCase {
    int At;
    // What the director should hold on this step. The last three are compared with the services as
    // well, so a lease the director claims but never took, or forgot to give back, shows up.
    bool PrePlanting, PurchaseRestricted, ImmediateDelivery, ProcessPause;
};

// Walks one quest from the first step to the end, a row per step, so each lease is checked both
// when taken and when released. The pre-planting pause covers steps 0 to 3 and the process pause
// steps 7 to 9; they never overlap.
TEST_F(Day1TutorialDirectorTest, EachStepHoldsItsLeasesAndTheClockStandsOnlyWhileOneIsHeld) {
    Start();
    const LeaseCase cases[] = {
        {ReadNote, true, false, false, false},
        {GoToGreenhouse, true, false, false, false},
        {TakePlants, true, false, false, false},
        {PlantDefenders, true, false, false, false},
        {SurviveWave, false, false, false, false},
        {CollectBodies, false, false, false, false},
        {FeedBioRoot, false, false, false, false},
        {BuyAccelerators, false, true, true, true},
        // Held on through the collect step, so the corpse's job still runs when the
        // accelerators arrive.
        {CollectAccelerators, false, false, true, true},
        {AccelerateBioRoot, false, false, false, true},
        {CollectBioRootOutput, false, false, false, false},
        {StartGrowingPlant, false, false, false, false},
        {AcceleratePlantGrowth, false, false, false, false},
        {Done, false, false, false, false},
    };
    // Resolved once, since the whole walk stays in a single load.
    auto& clock = Resolve<Runtime::Environment::IGameClock>();
    auto& trade = Resolve<Runtime::Shop::IMerchantTradePolicy>();
    auto& shop = Resolve<Runtime::Shop::MerchantShopService>();
    int reached = ReadNote;
    for (const LeaseCase& c : cases) {
        AdvanceTo(c.At);
        // AdvanceTo completes the earlier steps again; only the ones past `reached` move.
        reached = c.At;
        ASSERT_EQ(CurrentIndex(), c.At);
        SCOPED_TRACE("step " + std::to_string(c.At));
        EXPECT_EQ(director->HoldsPrePlantingCalendarPause(), c.PrePlanting);
        EXPECT_EQ(director->HoldsAcceleratorPurchaseRestriction(), c.PurchaseRestricted);
        EXPECT_EQ(trade.IsPurchaseRestricted(), c.PurchaseRestricted);
        EXPECT_EQ(director->HoldsImmediateDeliveryExpectation(), c.ImmediateDelivery);
        EXPECT_EQ(shop.IsImmediateDeliveryExpected(), c.ImmediateDelivery);
        EXPECT_EQ(director->HoldsAcceleratorProcessCalendarPause(), c.ProcessPause);
        // Either pause stops the clock. On CollectAccelerators the process pause alone keeps it
        // standing; on FeedBioRoot neither is held and it runs.
        EXPECT_EQ(clock.IsPaused(), c.PrePlanting || c.ProcessPause);
    }
    EXPECT_EQ(reached, Done);
}

// The wallet is emptied before each check, so the balance read afterwards is just what the
// director added.
TEST_F(Day1TutorialDirectorTest, TheBuyStepTopsUpWhatIsMissingAndASoldAcceleratorIsMadeGood) {
    Start();
    auto& wallet = Resolve<Runtime::Shop::WalletService>();
    // Emptied before the step starts, because the top-up happens as the step begins. From 0 it has
    // to reach the price of two accelerators.
    wallet.SetBalance(0);
    AdvanceTo(BuyAccelerators);
    const int price = AcceleratorPrice();
    EXPECT_GE(AcceleratorStock(), 2);
    EXPECT_EQ(wallet.Balance(), 2 * price);

    // One bought: the step asks for one more, and no more than the player already has.
    Publish(Signals::MerchantItemBoughtSignal{director->RequiredProcessAccelerator.get(), 1, price});
    // With one of the two bought, one is still missing, so the floor drops from two prices to one.
    // A wallet holding five prices lies above that floor and is left alone.
    wallet.SetBalance(0);
    director->RefreshAcceleratorPurchase();
    EXPECT_EQ(wallet.Balance(), price);
    wallet.SetBalance(5 * price);
    director->RefreshAcceleratorPurchase();
    EXPECT_EQ(wallet.Balance(), 5 * price) << "a top-up only raises";

    // Selling two on the collect step: stock and coins for two again; another item, nothing.
    Publish(Signals::MerchantItemBoughtSignal{director->RequiredProcessAccelerator.get(), 1, price});
    ASSERT_EQ(CurrentIndex(), CollectAccelerators);
    // The second purchase brought the count to two and moved the quest on. The sale signals are
    // published directly, not through the shop, so their 10 and 40 coins are never paid in and the
    // expected balances are exact.
    wallet.SetBalance(0);
    Publish(Signals::MerchantItemSoldSignal{Item("fertile_soil"), 2, 10});
    EXPECT_EQ(wallet.Balance(), 0);
    Publish(Signals::MerchantItemSoldSignal{director->RequiredProcessAccelerator.get(), 2, 40});
    EXPECT_EQ(wallet.Balance(), 2 * price);
    EXPECT_GE(AcceleratorStock(), 2);
}

TEST_F(Day1TutorialDirectorTest, SellingAnAcceleratorBeforeTheBuyStepTopsNothingUp) {
    Start();
    auto& wallet = Resolve<Runtime::Shop::WalletService>();
    AdvanceTo(FeedBioRoot);
    // Emptied after AdvanceTo, so nothing the earlier steps did is counted. The sale is the same
    // one that fills the wallet on the collect step; here, one step before the buy step, it must
    // leave the balance at 0.
    wallet.SetBalance(0);
    Publish(Signals::MerchantItemSoldSignal{director->RequiredProcessAccelerator.get(), 2, 40});
    EXPECT_EQ(wallet.Balance(), 0);
}

// --- waves ------------------------------------------------------------------------------

TEST_F(Day1TutorialDirectorTest, TakingThePlantsAsksForTheFirstWaveOnce) {
    Start();
    auto& waves = Waves();
    EXPECT_EQ(waves.Phase(), Runtime::Enemy::Spawning::WaveLoopPhase::None) << "no wave before the plants are taken";
    AdvanceTo(TakePlants);
    // Standing on the take-plants step is not enough. The request comes when the step is finished,
    // here by three plants in one signal.
    EXPECT_FALSE(director->WaveStartRequested());
    Publish(Signals::InventoryItemAddedSignal{&Player(), Item("pea_shooter"), 3});
    EXPECT_TRUE(director->WaveStartRequested());
    EXPECT_EQ(waves.CurrentWaveIndex(), 0);
    EXPECT_EQ(waves.Phase(), Runtime::Enemy::Spawning::WaveLoopPhase::CountdownToWave);
    const float countdown = waves.CountdownRemainingTime();
    // Lets the countdown fall for 30 frames first. If the extra pea shooter started it again, the
    // remaining time would be back at the remembered value and the comparison would fail.
    Step(30);
    Publish(Signals::InventoryItemAddedSignal{&Player(), Item("pea_shooter"), 1});
    EXPECT_LT(waves.CountdownRemainingTime(), countdown) << "a later pickup does not start the countdown again";

    // The quest done while the first wave still counts down: the next wave is asked for only
    // from the row after the tutorial's, so the countdown just runs on.
    const float running = waves.CountdownRemainingTime();
    AdvanceTo(Done);
    EXPECT_EQ(waves.CurrentWaveIndex(), 0);
    EXPECT_EQ(waves.Phase(), Runtime::Enemy::Spawning::WaveLoopPhase::CountdownToWave);
    // Less or equal, because AdvanceTo runs no frame and the time may not have moved. A restarted
    // countdown would read higher.
    EXPECT_LE(waves.CountdownRemainingTime(), running);
}

TEST_F(Day1TutorialDirectorTest, SurvivingMeansEveryZombieOfTheFirstWave) {
    Start();
    const int zombies = director->RequiredWave->TotalEnemies();
    // The number of defeats asked for has to match the wave's own total, otherwise the step could
    // end early or never.
    EXPECT_EQ(director->RequiredZombieDefeats, zombies);
    AdvanceTo(SurviveWave);
    auto* spawner = Waves().Spawner;
    ASSERT_NE(spawner, nullptr);
    // Raises the spawner's event by hand with the number defeated and the total, so no zombie has
    // to be spawned or fought. All but one leaves the step open; the full number ends it.
    spawner->WaveProgressChanged.Raise(director->RequiredWave.get(), 0, zombies - 1, zombies);
    EXPECT_EQ(CurrentIndex(), SurviveWave) << "one zombie still walks";
    spawner->WaveProgressChanged.Raise(director->RequiredWave.get(), 0, zombies, zombies);
    EXPECT_EQ(CurrentIndex(), CollectBodies);
}

// A planting restriction that cannot be lifted.
struct StuckRestriction final : Runtime::Interactable::Target::PlantPlace::IPlantPlacementPolicy {
    // Lets everything be planted and ignores new restrictions, so only the release misbehaves.
    bool IsPlantingAllowed(const Runtime::Interactable::Target::PlantPlace::PlantPlace*) const override { return true; }
    void RestrictTo(const void*, const std::vector<Runtime::Interactable::Target::PlantPlace::PlantPlace*>&) override {}
    // The case looks for this message in the log to see that the exception was caught and
    // reported.
    void ClearRestriction(const void*) override { throw std::runtime_error("stuck"); }
};

// --- activation -------------------------------------------------------------------------

TEST_F(Day1TutorialDirectorTest, DisablingAndEnablingAgainSubscribesOnceAndCountsNothingTwice) {
    Start();
    // The full set of subscriptions while active. It must fall to 0 on each disable and come back
    // to the same number, neither more nor less.
    EXPECT_EQ(director->SignalSubscriptionCount(), 15u);
    Publish(Signals::ReadableNoteClosedSignal{});
    ASSERT_EQ(CurrentIndex(), GoToGreenhouse);
    // Two rounds, so that a handler left behind by a disable would push the final count above 15
    // and make one pea shooter count more than once.
    for (int i = 0; i < 2; ++i) {
        director->GetGameObject().SetActive(false);
        EXPECT_EQ(director->SignalSubscriptionCount(), 0u);
        EXPECT_FALSE(director->HoldsPrePlantingCalendarPause());
        director->GetGameObject().SetActive(true);
    }
    EXPECT_EQ(director->SignalSubscriptionCount(), 15u);
    // Planting is still ahead on the greenhouse step, so enabling has to take the pause again, not
    // only the subscriptions.
    EXPECT_TRUE(director->HoldsPrePlantingCalendarPause());
    AdvanceTo(TakePlants);
    Publish(Signals::InventoryItemAddedSignal{&Player(), Item("pea_shooter"), 1});
    EXPECT_EQ(Progress(), 1) << "one handler, one count";
    // The note was counted in this scene already: a second reading of it adds nothing.
    Publish(Signals::ReadableNoteClosedSignal{});
    EXPECT_EQ(CurrentIndex(), TakePlants);
}

// Compares every place in the five lanes and three columns with the rule, then moves on and
// expects the restriction to be gone.
TEST_F(Day1TutorialDirectorTest, OnlyTheMarkedPlacesAcceptAPlantWhileDefendersArePlanted) {
    Start();
    auto& policy = Resolve<Runtime::Interactable::Target::PlantPlace::IPlantPlacementPolicy>();
    EXPECT_TRUE(policy.IsPlantingAllowed(Place(0, 0))) << "before the step nothing is restricted";
    AdvanceTo(PlantDefenders);
    ASSERT_EQ(director->TutorialPlantPlaces().size(), 3u);
    for (int lane = 0; lane < 5; ++lane) {
        for (int column = 0; column < 3; ++column) {
            // Fifteen places are tried and three are marked: lanes 1, 2 and 3 in column 1. Lane 0,
            // column 1 has the right column but the wrong lane, so it is refused.
            const bool marked = column == 1 && lane >= 1 && lane <= 3;
            EXPECT_EQ(policy.IsPlantingAllowed(Place(lane, column)), marked) << "lane " << lane << " column " << column;
        }
    }
    AdvanceTo(SurviveWave);
    EXPECT_TRUE(policy.IsPlantingAllowed(Place(0, 0)));
    EXPECT_TRUE(director->TutorialPlantPlaces().empty());
}

TEST_F(Day1TutorialDirectorTest, AMissingAcceleratorProductIsLoggedAndTheStepStillReachesThePanel) {
    Start();
    // An accelerator the merchant does not sell.
    auto stranger = std::make_shared<Config::Inventory::Item::ProcessAcceleratorItemConfig>();
    // Built in memory with a name and an id of its own. The id is what the logged message has to
    // contain.
    stranger->SetName("Items/Boosters/Stranger");
    stranger->Id = "stranger_catalyst";
    // Swapped before the buy step begins, because that is when the director looks for the product.
    director->RequiredProcessAccelerator = stranger;
    AdvanceTo(BuyAccelerators);
    EXPECT_TRUE(log->Has("Merchant product for tutorial accelerator 'stranger_catalyst' is missing or cannot be bought."));
    EXPECT_FALSE(director->HoldsAcceleratorPurchaseRestriction());
    // The refreshes after it still ran.
    EXPECT_TRUE(director->HoldsImmediateDeliveryExpectation());
    EXPECT_TRUE(director->HoldsAcceleratorProcessCalendarPause());
    auto* panel = Find<Runtime::UI::Panels::QuestProgressPanel>();
    ASSERT_NE(panel, nullptr);
    // The panel follows the quest over several frames, so it is given up to 600 of them and the
    // loop ends as soon as it shows the step.
    for (int frame = 0; frame < 600 && panel->CurrentStep() != director->BuyProcessAcceleratorsStep.get(); ++frame) Step(1);
    EXPECT_EQ(panel->CurrentStep(), director->BuyProcessAcceleratorsStep.get());
}

TEST_F(Day1TutorialDirectorTest, AThrowingReleaseLeavesEveryOtherLeaseGiven) {
    Start();
    // A planting restriction that cannot be lifted: the clock still runs once the
    // director goes.
    static StuckRestriction stuck;
    // Wires the director again with the game's own services, only the planting policy replaced.
    // The replacement is static because the director keeps using it after this body ends, when the
    // fixture tears the scene down.
    director->Construct(quests, &Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>(), &stuck,
                        &Resolve<Runtime::Environment::GameCalendar>(), nullptr, &Player(),
                        &Resolve<Runtime::Bioroot::BioRootsService>(), &Resolve<Runtime::Shop::WalletService>(),
                        &Resolve<Runtime::Shop::MerchantShopService>(), &Resolve<Runtime::Shop::IMerchantTradePolicy>(),
                        &Resolve<Runtime::Shop::IMerchantDeliveryArrivalService>(), &Waves());
    ASSERT_TRUE(director->HoldsPrePlantingCalendarPause());
    // Releasing the planting restriction throws. The pause, the clock and the subscriptions must
    // still be let go, and the exception must end in the log and not in the test.
    director->DeactivateTutorial();
    EXPECT_FALSE(director->HoldsPrePlantingCalendarPause());
    EXPECT_FALSE(Resolve<Runtime::Environment::IGameClock>().IsPaused());
    EXPECT_EQ(director->SignalSubscriptionCount(), 0u);
    EXPECT_TRUE(log->Has("stuck"));
    director->GetGameObject().SetActive(false);
}

// --- restore ----------------------------------------------------------------------------

TEST_F(Day1TutorialDirectorTest, ASaveOnTheBuyStepWithNoCoinsComesBackReadyToBuy) {
    Start();
    AdvanceTo(BuyAccelerators);
    const int price = AcceleratorPrice();
    // The buy step has already topped the wallet up on starting, so it is emptied again just
    // before saving. The save then holds the buy step with no coins.
    Resolve<Runtime::Shop::WalletService>().SetBalance(0);
    ASSERT_TRUE(Find<Infrastructure::Services::Save::SaveGameController>()->TrySaveNow());

    // The next start: the coordinator restores the empty wallet after the director's first
    // refresh; its start-up refreshes run after that restore.
    Start();
    ASSERT_EQ(CurrentIndex(), BuyAccelerators);
    // No accelerator was bought before the save, so both are missing and the top-up goes from 0 to
    // two prices.
    EXPECT_EQ(Resolve<Runtime::Shop::WalletService>().Balance(), 2 * price);
    EXPECT_GE(AcceleratorStock(), 2);
    auto& trade = Resolve<Runtime::Shop::IMerchantTradePolicy>();
    EXPECT_TRUE(trade.IsPurchaseRestricted());
    EXPECT_TRUE(trade.IsPurchaseAllowed(director->RequiredProcessAccelerator.get()));
    EXPECT_FALSE(trade.IsPurchaseAllowed(Item("fertile_soil")));
    EXPECT_TRUE(Resolve<Runtime::Shop::MerchantShopService>().IsImmediateDeliveryExpected());
}

// The plants taken before their step: a player of a build before the note-first harvest
// gate who skipped the letter, harvested the three ripe pots and planted two of them, then
// read the letter and walked into the greenhouse, stands on the take-plants step with one
// carried (the step counts what is carried).
// Quit there, the game comes back with the step done and still one carried: what is in
// the field counts, whichever step the save is on.
TEST_F(Day1TutorialDirectorTest, PlantsTakenAndPlantedBeforeTheirStepAreNotGivenBackTwice) {
    Start();
    auto* interactor = Find<Runtime::Player::Interactor>();
    ASSERT_NE(interactor, nullptr);
    // The gates would keep the pots closed until the note is read. Without them the harvest can
    // come first, as in the old saves this case stands for.
    for (auto* gate : scene->FindAll<Runtime::Tutorial::PlantHarvestGate>(true)) Engine::Destroy(*gate);
    Step(1);
    int harvested = 0;
    for (auto* pot : scene->FindAll<Runtime::Plants::Growing::PlantPot>(true)) {
        // Only a ripe pot is tried, and only a successful harvest counts. Three are expected,
        // which is also what the step asks for.
        if (pot->IsReadyToHarvest() && pot->TryInteract(*interactor)) ++harvested;
    }
    ASSERT_EQ(harvested, 3);
    ASSERT_EQ(Player().CountItem(director->RequiredPlantItem.get()), 3);
    // Both places lie outside the marked column. They accept a plant because the restriction
    // starts only with the plant-defenders step.
    for (const auto& [lane, column] : {std::pair{0, 0}, std::pair{4, 0}}) {
        Runtime::Inventory::InventorySlot slot;
        int index = 0;
        while (Player().TryGetSlot(index, slot) && slot.Stack().Item() != director->RequiredPlantItem.get()) ++index;
        // The loop above stops at the first slot with a pea shooter or past the last slot. Asking
        // again tells the two apart, so an inventory without one fails here instead of planting
        // from a wrong slot.
        ASSERT_TRUE(Player().TryGetSlot(index, slot));
        ASSERT_TRUE(Place(lane, column)->TryUseItem(*interactor, slot)) << lane << "-" << column;
    }
    ASSERT_EQ(Player().CountItem(director->RequiredPlantItem.get()), 1);
    Publish(Signals::ReadableNoteClosedSignal{});
    AdvanceTo(TakePlants);
    ASSERT_EQ(CurrentIndex(), TakePlants);
    // Three harvested less two planted leaves one carried, and the step starts with that one.
    ASSERT_EQ(Progress(), 1);
    ASSERT_TRUE(Find<Infrastructure::Services::Save::SaveGameController>()->TrySaveNow());

    Start();
    // One carried and two in the field make the three the step needs, so the quest moves on
    // without handing out more plants.
    EXPECT_EQ(CurrentIndex(), PlantDefenders) << "the repair counts the three pots taken";
    EXPECT_EQ(Player().CountItem(director->RequiredPlantItem.get()), 1) << "two are in the field, one in the hand";
}

} // namespace
