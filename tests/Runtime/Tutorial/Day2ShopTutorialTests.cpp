/*
 * Drives the second day's shop quest in the loaded game: finishing day one starts it, two breeding
 * materials are bought and collected from the delivery chest, and a cross ends it. Along the way
 * the cases read what the director holds in the shared services, namely the paused clock, the
 * purchase restriction, the wave gate and the locked workbench, and how it tops up coins and
 * stock. The first fixture finishes day one by hand after loading, while the last loads an edited
 * save to check the same top-ups after a restore.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Config/Shop/MerchantCatalogConfig.h"
#include "Config/Shop/MerchantProductConfig.h"
#include "Config/SeedBreeding/SeedCrossRecipeConfig.h"
#include "Engine/Core/Log.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/PlayerSaves/WaveDirectorSaveData.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/Enemy/Spawning/IWaveAvailabilityGate.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/GameSignals/SeedBreedingStartedSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/SeedBreeding/ISeedBreedingAccessPolicy.h"
#include "Runtime/Shop/IMerchantTradePolicy.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/Tutorial/Day2ShopTutorialQuestDirector.h"
#include "Support/HeadlessGameplay.h"

namespace {

using Infrastructure::Services::Quests::QuestConfig;
using Infrastructure::Services::Quests::QuestController;
using Infrastructure::Services::Quests::QuestStepConfig;
using Runtime::Shop::MerchantTransactionFailure;
using Runtime::Tutorial::Day2ShopTutorialQuestDirector;

// The real garden with its shop, truck, wave gate and workbench; day one is finished by
// hand, so what follows is the day-two director's own doing.
class Day2ShopTutorialTest : public TestSupport::HeadlessGameplayTest {
protected:
    // Loads the game and runs a few frames before looking anything up. The raw pointers kept here
    // own nothing and belong to this load.
    void SetUp() override {
        HeadlessGameplayTest::SetUp();
        Load();
        Step(3);
        director = Find<Day2ShopTutorialQuestDirector>();
        quests = Find<QuestController>();
        ASSERT_NE(director, nullptr);
        ASSERT_NE(quests, nullptr);
        shop = &Resolve<Runtime::Shop::MerchantShopService>();
        wallet = &Resolve<Runtime::Shop::WalletService>();
        player = &Resolve<Runtime::Inventory::Inventory>();
        trade = &Resolve<Runtime::Shop::IMerchantTradePolicy>();
        access = &Resolve<Runtime::SeedBreeding::ISeedBreedingAccessPolicy>();
        clock = &Resolve<Runtime::Environment::IGameClock>();
        gate = &Resolve<Runtime::Enemy::Spawning::IWaveAvailabilityGate>();
        seed = director->RequiredPeaSeed.get();
        culture = director->RequiredFrostCulture.get();
        ASSERT_TRUE(seed && culture && director->Quest && director->PrerequisiteQuest);
        // The quest refers to items while price and stock belong to products, so both products are
        // looked up once and must exist.
        seedProduct = shop->Catalog()->Find(seed);
        cultureProduct = shop->Catalog()->Find(culture);
        ASSERT_TRUE(seedProduct && cultureProduct);
    }

    // Fills each of day one's steps in order. Completing the last one starts day two within the
    // same call, so a case that wants an empty wallet or inventory at that start has to arrange it
    // before calling this.
    void FinishDayOne() {
        const QuestConfig* day1 = director->PrerequisiteQuest.get();
        quests->StartQuest(day1);
        for (int i = 0; i < static_cast<int>(day1->Steps.size()); ++i) {
            const QuestStepConfig* step = day1->StepAt(i);
            ASSERT_TRUE(quests->SetStep(day1, step, step->RequiredProgress)) << step->RuntimeId();
        }
        ASSERT_TRUE(quests->IsQuestCompleted(day1));
    }
    // Gives null while another quest is current, so a day-one step can never pass for one of day
    // two's.
    const QuestStepConfig* CurrentDay2Step() {
        return quests->CurrentQuest() == director->Quest.get() ? quests->CurrentStep() : nullptr;
    }
    // Asks for a named step, not the current one, so it can be read whichever step the quest is
    // on.
    int Progress(const std::shared_ptr<const QuestStepConfig>& step) {
        return quests->GetStepProgress(director->Quest.get(), step.get());
    }
    // Buys a single piece through the shop itself, so coins, stock and restrictions all apply. The
    // reason for a refusal is dropped.
    bool Buy(const Config::Shop::MerchantProductConfig* product) {
        MerchantTransactionFailure failure = MerchantTransactionFailure::None;
        return shop->TryBuy(product, 1, failure);
    }
    void ArriveAndEmptyTheChest() {
        // Runs frame by frame until the order has arrived, with 3600 frames as the limit so that a
        // truck that never comes fails the case instead of hanging it.
        for (int frame = 0; frame < 60 * 60 && shop->HasPendingDelivery(); ++frame) Step(1);
        ASSERT_FALSE(shop->HasPendingDelivery()) << "the truck never brought the order";
        std::vector<Runtime::Inventory::ItemStack> taken;
        ASSERT_TRUE(Resolve<Runtime::Shop::MerchantDeliveryChest>().TryTakeAllTo(player, taken));
    }
    // Only announces that a cross has started. No workbench or seeds are involved, which lets a
    // case name any recipe.
    void StartCross(const Config::SeedBreeding::SeedCrossRecipeConfig* recipe) {
        Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>().Publish(
            Runtime::GameSignals::SeedBreedingStartedSignal{nullptr, recipe});
    }

    Day2ShopTutorialQuestDirector* director = nullptr;
    QuestController* quests = nullptr;
    Runtime::Shop::MerchantShopService* shop = nullptr;
    Runtime::Shop::WalletService* wallet = nullptr;
    Runtime::Inventory::Inventory* player = nullptr;
    Runtime::Shop::IMerchantTradePolicy* trade = nullptr;
    Runtime::SeedBreeding::ISeedBreedingAccessPolicy* access = nullptr;
    Runtime::Environment::IGameClock* clock = nullptr;
    Runtime::Enemy::Spawning::IWaveAvailabilityGate* gate = nullptr;
    const Config::Inventory::Item::InventoryItemConfig* seed = nullptr;
    const Config::Inventory::Item::InventoryItemConfig* culture = nullptr;
    const Config::Shop::MerchantProductConfig* seedProduct = nullptr;
    const Config::Shop::MerchantProductConfig* cultureProduct = nullptr;
};

TEST_F(Day2ShopTutorialTest, DayOnesEndStartsDayTwoAtOnceWithItsLeasesTopUpsAndALockedWorkbench) {
    EXPECT_FALSE(access->IsUnlocked()) << "locked from the first activation, before day two starts";
    EXPECT_FALSE(quests->IsQuestStarted(director->Quest.get())) << "day two never starts itself";
    // Nothing held and nothing to pay with, so both materials are missing when day two starts and
    // the top-up has to cover the two of them.
    player->Clear();
    wallet->SetBalance(0);
    FinishDayOne();

    ASSERT_TRUE(quests->IsQuestStarted(director->Quest.get()));
    EXPECT_EQ(CurrentDay2Step(), director->BuyBreedingMaterialsStep.get());
    EXPECT_TRUE(clock->IsPaused());
    EXPECT_TRUE(director->HoldsCalendarPause());
    EXPECT_TRUE(shop->IsImmediateDeliveryExpected());
    EXPECT_GE(shop->GetStock(seedProduct), 1);
    EXPECT_GE(shop->GetStock(cultureProduct), 1);
    // A lower bound, since the wallet may already hold more. Once it is emptied below, the refresh
    // must give exactly the two prices added together.
    EXPECT_GE(wallet->Balance(), seedProduct->BuyPrice + cultureProduct->BuyPrice);
    wallet->SetBalance(0);  // day one's own top-up may have left more
    director->EnsureCurrentStepResources();
    EXPECT_EQ(wallet->Balance(), seedProduct->BuyPrice + cultureProduct->BuyPrice);
    EXPECT_TRUE(trade->IsPurchaseAllowed(seed));
    EXPECT_TRUE(trade->IsPurchaseAllowed(culture));
    EXPECT_FALSE(trade->IsPurchaseAllowed(shop->ResolveCatalogItem("fertile_soil"))) << "only the materials";
    EXPECT_FALSE(access->IsUnlocked());
}

TEST_F(Day2ShopTutorialTest, TheQuestWalksFromOrderToTruckToCrossWhileTheCalendarStandsStill) {
    player->Clear();
    wallet->SetBalance(0);
    FinishDayOne();
    auto& calendar = *Find<Runtime::Environment::GameCalendar>();
    // Remembered so that the hour can be compared exactly after the delivery. The clock has to
    // stand still for the whole ride.
    const float hour = calendar.Hour();

    // The pea seed ordered: one of two, only the culture may still be bought, the floor its price.
    ASSERT_TRUE(Buy(seedProduct));
    EXPECT_EQ(Progress(director->BuyBreedingMaterialsStep), 1);
    EXPECT_FALSE(trade->IsPurchaseAllowed(seed));
    EXPECT_TRUE(trade->IsPurchaseAllowed(culture));
    wallet->SetBalance(0);
    director->EnsureCurrentStepResources();
    // The seed is already ordered, so only the culture's price is put back, not the sum of both.
    EXPECT_EQ(wallet->Balance(), cultureProduct->BuyPrice);

    ASSERT_TRUE(Buy(cultureProduct));
    // The second order completes the two the step asks for. The restriction is released at once,
    // before the truck has come.
    EXPECT_EQ(CurrentDay2Step(), director->CollectBreedingMaterialsStep.get());
    EXPECT_FALSE(director->HoldsPurchaseRestriction());
    ArriveAndEmptyTheChest();
    EXPECT_EQ(calendar.Hour(), hour) << "the truck runs on frame time while game time stands still";
    EXPECT_EQ(CurrentDay2Step(), director->StartBreedingStep.get());
    EXPECT_TRUE(access->IsUnlocked()) << "the workbench opens at the cross step";

    // Another cross adds nothing; the required one finishes the quest and lets everything go.
    auto other = std::make_shared<Config::SeedBreeding::SeedCrossRecipeConfig>();
    // A recipe with an id of its own. Its signal must leave the quest unfinished.
    other->Id = "some_other_cross";
    StartCross(other.get());
    EXPECT_FALSE(quests->IsQuestCompleted(director->Quest.get()));
    StartCross(director->RequiredBreedingRecipe.get());
    EXPECT_TRUE(quests->IsQuestCompleted(director->Quest.get()));
    EXPECT_FALSE(clock->IsPaused());
    EXPECT_FALSE(shop->IsImmediateDeliveryExpected());
    EXPECT_TRUE(access->IsUnlocked()) << "unlocked for good";
    // Calls the director's own disable and enable. The workbench was locked on the first
    // activation, so this shows that activating it after the quest is done does not lock it again.
    director->OnDisable();
    director->OnEnable();
    EXPECT_TRUE(access->IsUnlocked());
}

TEST_F(Day2ShopTutorialTest, ASaleDuringTheCollectStepIsToppedUpAndKeepsProgress) {
    player->Clear();
    FinishDayOne();
    ASSERT_TRUE(Buy(seedProduct));
    ASSERT_TRUE(Buy(cultureProduct));
    ArriveAndEmptyTheChest();
    // Selling one back drops it below held; what was reached stays.
    ASSERT_TRUE(player->TryAdd(culture, 1));
    EXPECT_EQ(CurrentDay2Step(), director->StartBreedingStep.get());
    wallet->SetBalance(0);
    MerchantTransactionFailure failure = MerchantTransactionFailure::None;
    // One culture came from the chest and one was added, so selling two leaves none. The sale pays
    // coins of its own, which is why the balance below is checked as a minimum.
    ASSERT_TRUE(shop->TrySell(cultureProduct, 2, failure));
    EXPECT_GE(shop->GetStock(cultureProduct), 1);
    EXPECT_GE(wallet->Balance(), cultureProduct->BuyPrice);
    EXPECT_EQ(CurrentDay2Step(), director->StartBreedingStep.get());
}

TEST_F(Day2ShopTutorialTest, TheSecondWaveWaitsForTheQuestOrTheDirectorsDisable) {
    Infrastructure::Services::PlayerSaves::WaveDirectorSaveData saved;
    saved.HasState = true;
    // Counted from 0, so 1 is the second wave, the one day two holds back.
    saved.CurrentWaveIndex = 1;
    saved.Phase = 10;
    auto& waves = Resolve<Runtime::Enemy::Spawning::WaveDirector>();
    player->Clear();
    FinishDayOne();
    waves.RestoreSave(&saved);
    // The wave state is put in by hand after day two has started, so the director is asked to look
    // at it again.
    director->RefreshWaveReservation();
    EXPECT_TRUE(director->HoldsWaveReservation());
    EXPECT_TRUE(gate->IsBlocked());

    director->OnDisable();
    EXPECT_FALSE(gate->IsBlocked()) << "a disabled director holds nothing";
    EXPECT_FALSE(clock->IsPaused());
    // Enabling in the middle of the quest has to take the reservation again, since disabling gave
    // it up.
    director->OnEnable();
    EXPECT_TRUE(gate->IsBlocked());

    // Both steps need a progress of 2, one for the seed and one for the culture. Setting them
    // directly skips the shop and the truck.
    ASSERT_TRUE(quests->SetStep(director->Quest.get(), director->BuyBreedingMaterialsStep.get(), 2));
    ASSERT_TRUE(quests->SetStep(director->Quest.get(), director->CollectBreedingMaterialsStep.get(), 2));
    StartCross(director->RequiredBreedingRecipe.get());
    ASSERT_TRUE(quests->IsQuestCompleted(director->Quest.get()));
    EXPECT_FALSE(gate->IsBlocked());
}

TEST_F(Day2ShopTutorialTest, AMaterialTheShopDoesNotSellIsNamedAtLoadAndLoggedAtRunTime) {
    // The content as shipped must report no problem, otherwise the single problem expected below
    // would prove little.
    EXPECT_EQ(director->CheckContent(shop->Catalog()), std::vector<std::string>{});

    player->Clear();
    FinishDayOne();
    auto unsold = std::make_shared<Config::Inventory::Item::InventoryItemConfig>();
    unsold->Id = "moon_culture";
    // Swapped after day two has started, so the buy step is already running when its material
    // turns out to be unsold.
    director->RequiredFrostCulture = unsold;
    const std::vector<std::string> problems = director->CheckContent(shop->Catalog());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Day2ShopTutorialQuestDirector"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("Tutorial merchant product for 'moon_culture' is missing."), std::string::npos);

    // Opened only now, so the entries searched come from the two refreshes below and not from
    // loading or the content check.
    Engine::CaptureLogScope log;
    director->EnsureCurrentStepResources();
    director->RefreshTradeRestrictions();
    bool named = false;
    for (const auto& entry : log.Sink().Entries())
        named |= entry.Message.find("Tutorial merchant product for 'moon_culture' is missing.") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_TRUE(director->HoldsPurchaseRestriction()) << "the fault skips only the top-up";
}

TEST_F(Day2ShopTutorialTest, AQuestThatStartsItselfIsRefused) {
    // Day two has to wait for day one, so a quest that starts by itself is not allowed in its
    // place.
    director->Quest = director->PrerequisiteQuest;  // day one starts itself
    const std::vector<std::string> problems = director->CheckContent(shop->Catalog());
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("starts itself"), std::string::npos) << problems[0];
}

// A game continued after day one, or on day two's buy step, with nothing left to pay with
// and the culture sold out: the save is restored a frame after the director took up its
// quest, and the shop's opening once it is in tops the restored wallet and stock up again.
class Day2ShopTutorialContinuedTest : public TestSupport::HeadlessGameplayTest {};

TEST_F(Day2ShopTutorialContinuedTest, TheRestoredWalletAndStockAreToppedUpForTheMissingMaterials) {
    struct Case {
        const char* name;
        bool onTheBuyStep;
    };
    // Both cases must end the same way, whether the director starts the quest itself or finds it
    // already begun in the save.
    for (const Case c : {Case{"day one just finished", false}, Case{"quit on the buy step", true}}) {
        SCOPED_TRACE(c.name);
        std::ifstream in(std::string(GARDEN_TEST_DATA_DIR) + "/App/Playthroughs/day-two.save.json");
        nlohmann::json save = nlohmann::json::parse(in);
        // The stored save is changed before it is written out: no coins, and none of the culture
        // left in stock.
        save["Shop"]["Coins"] = 0;
        for (auto& row : save["Shop"]["Stock"])
            if (row["ItemId"] == "frost_gene_culture") row["Remaining"] = 0;
        if (c.onTheBuyStep) {
            // Adds day two as started on its first step with nothing bought. Without this row the
            // save has only day one behind it.
            save["QuestProgress"].push_back({{"QuestId", "Day2ShopTutorial"}, {"QuestName", "Day2ShopTutorial"},
                                             {"CurrentStepId", "Day2_01_BuyBreedingMaterials"}, {"CurrentStepIndex", 0},
                                             {"CurrentStepProgress", 0}, {"IsStarted", true}, {"IsCompleted", false}});
        }
        // The first round finds no scene and uses the fixture as set up. The second takes the
        // fixture down and sets it up again, so it does not run on the first one's game.
        if (scene != nullptr) {
            TearDown();
            SetUp();
        }
        std::filesystem::create_directories(data);
        // Must be written before Load, which is when the save is picked up.
        std::ofstream(data / "player_save.v2.json") << save.dump(2);
        Load();
        Step(10);

        auto* director = Find<Day2ShopTutorialQuestDirector>();
        ASSERT_NE(director, nullptr);
        auto& shop = Resolve<Runtime::Shop::MerchantShopService>();
        const auto* seedProduct = shop.Catalog()->Find(director->RequiredPeaSeed.get());
        const auto* cultureProduct = shop.Catalog()->Find(director->RequiredFrostCulture.get());
        ASSERT_TRUE(seedProduct && cultureProduct);
        EXPECT_TRUE(Find<QuestController>()->IsQuestStarted(director->Quest.get()));
        // Restored at 0 and with neither material owned, so the wallet must hold exactly both
        // prices.
        EXPECT_EQ(Resolve<Runtime::Shop::WalletService>().Balance(), seedProduct->BuyPrice + cultureProduct->BuyPrice);
        EXPECT_GE(shop.GetStock(cultureProduct), 1);
        MerchantTransactionFailure failure = MerchantTransactionFailure::None;
        // Buys for real, so coins, stock and the restriction are tested together. The balance
        // covers both prices, so the second purchase must still go through after the first.
        EXPECT_TRUE(shop.TryBuy(seedProduct, 1, failure)) << static_cast<int>(failure);
        EXPECT_TRUE(shop.TryBuy(cultureProduct, 1, failure)) << static_cast<int>(failure);
    }
}

} // namespace
