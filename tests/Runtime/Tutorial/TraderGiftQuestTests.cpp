/*
 * Follows two trader gifts, a shovel and a watermelon, from the wave that unlocks them to the
 * quest that closes them. Each test seeds a saved run, loads a GiftWorld, then drives it with wave
 * signals, steps, the stand and Claim, and reads the result from the run state, the truck, the
 * toasts, the wave gate and the clock. The two quests share one truck and one stand, so the shovel
 * goes first and the crawler's quest has to call the truck again. The crawler's quest also blocks
 * waves and pauses the clock until its gift is taken and the window closed.
 */
#include <optional>

#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "TraderGiftWorld.h"

namespace {

using namespace GiftFixtures;
using Infrastructure::Services::Quests::QuestStepState;

// The toasts are compared word for word and in order, so a changed text has to be changed here as
// well.
const char* const ShovelDelivered = "Торговец привёз лопату. Подойди к грузовику и забери подарок.";
const char* const ShovelTaken = "Лопата получена. Закрой окно торговца, чтобы узнать, как ей пользоваться.";
const char* const ShovelNoRoom = "Освободи одну ячейку в рюкзаке. Лопата подождёт у торговца.";
const char* const CrawlerWarning = "Торговец возвращается с предупреждением. Забери бесплатный арбуз перед 11-й волной.";
const char* const MelonAtRoad = "Торговец у дороги. Подойди и забери арбуз — это подарок против ползуна.";
const char* const MelonTaken = "Арбуз получен! Дождись ползуна и посади растение на его линии.";
const char* const MelonNoRoom = "Освободи одну ячейку в рюкзаке. Арбуз подождёт у торговца.";

// Where a saved game stood. The index counts from zero, so 4 is the fifth wave and 9 the tenth.
struct SavedWaves {
    int index;
    WaveLoopPhase phase;
};

// One run of the unlock rules. An empty saved leaves the wave state unseeded, and an empty
// completedWave sends no signal.
struct UnlockCase {
    const char* name;
    std::optional<SavedWaves> saved;
    std::optional<int> completedWave;  // signalled after the first frame
    WaveLoopPhase phase;               // the wave loop's phase while the truck is asked
    bool shovelAlreadyClaimed;
    // Expected after one more frame.
    bool shovelUnlocked;
    bool crawlerUnlocked;
    bool held;  // waves blocked and game time stopped by the crawler quest
    MerchantVisitState truck;
};

// The shovel unlocks with the fifth wave, the crawler's quest with the tenth, and they read a save
// differently. Index 4 in clean-up does not yet count for the shovel; it takes Completed or a
// later index. Index 9 in clean-up is already enough for the crawler. The truck differs too: the
// shovel's visit waits out a running wave, while the crawler's sets off during one.
TEST(TraderGiftQuests, UnlockByFinishedWavesFromSignalsAndSavedGames) {
    const WaveLoopPhase idle = WaveLoopPhase::WaitingForStart;
    const WaveLoopPhase wave = WaveLoopPhase::WaveInProgress;
    const auto cleanup = WaveLoopPhase::PostWaveCleanup;
    const auto done = WaveLoopPhase::Completed;
    const UnlockCase cases[] = {
        {"a new game", std::nullopt, std::nullopt, idle, false, false, false, false, MerchantVisitState::Away},
        {"wave index 3 completed", std::nullopt, 3, idle, false, false, false, false, MerchantVisitState::Away},
        {"wave index 4 completed, between waves", std::nullopt, 4, idle, false, true, false, false, MerchantVisitState::Arriving},
        {"wave index 4 completed, the truck waits out a wave", std::nullopt, 4, wave, false, true, false, false,
         MerchantVisitState::WaitingForSafeMoment},
        {"saved at index 4 in clean-up", SavedWaves{4, cleanup}, std::nullopt, idle, false, false, false, false,
         MerchantVisitState::Away},
        {"saved at index 4 completed", SavedWaves{4, done}, std::nullopt, idle, false, true, false, false,
         MerchantVisitState::Arriving},
        {"saved at index 5 waiting", SavedWaves{5, idle}, std::nullopt, idle, false, true, false, false,
         MerchantVisitState::Arriving},
        {"saved at index 8 completed", SavedWaves{8, done}, std::nullopt, idle, true, true, false, false,
         MerchantVisitState::Away},
        {"wave index 9 completed, during a wave", SavedWaves{9, wave}, 9, wave, true, true, true, true,
         MerchantVisitState::Arriving},
        {"saved at index 9 in clean-up", SavedWaves{9, cleanup}, std::nullopt, wave, true, true, true, true,
         MerchantVisitState::Arriving},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        GiftWorld world;
        if (c.saved) world.SeedWaves(c.saved->index, c.saved->phase);
        // A claimed shovel no longer needs the truck, so whatever the truck does in these cases is
        // the crawler's doing.
        if (c.shovelAlreadyClaimed) {
            world.tree.Tree.RunState->ShovelQuestUnlocked = true;
            world.tree.Tree.RunState->ShovelDelivered = true;
            world.tree.Tree.RunState->ShovelClaimed = true;
        }
        world.phase = c.phase;
        world.Load();
        // Sent after Load, when the directors are there to hear it. The seeded waves and flags, in
        // contrast, must be in the save before Load.
        if (c.completedWave) world.CompleteWave(*c.completedWave);
        world.Step(1);
        EXPECT_EQ(world.Run().ShovelQuestUnlocked, c.shovelUnlocked);
        EXPECT_EQ(world.Run().CrawlerQuestUnlocked, c.crawlerUnlocked);
        EXPECT_EQ(world.crawlerDirector->HoldsWaves(), c.held);
        // The pause is expected exactly where the hold is, so a quest that took one without the
        // other would fail here.
        EXPECT_EQ(world.clock.IsPaused(), c.held);
        EXPECT_EQ(world.truck->State(), c.truck);
        EXPECT_EQ(world.quests->IsQuestStarted(world.crawlerQuest.get()), c.crawlerUnlocked);
    }
}

TEST(TraderGiftQuests, TheShovelComesAfterTheFifthWaveAndIsTakenAtTheStand) {
    GiftWorld world;
    world.Load();
    EXPECT_FALSE(world.UseStand()) << "nothing to serve yet";
    // Counted before the signal, since loading may have made checkpoints of its own. Finishing the
    // fifth wave adds exactly one, before any step runs.
    const int before = world.Checkpoints();
    world.CompleteWave(4);
    EXPECT_EQ(world.Checkpoints(), before + 1);
    world.Arrive();
    ASSERT_EQ(world.truck->State(), MerchantVisitState::Unloading);
    EXPECT_TRUE(world.Run().ShovelDelivered);
    EXPECT_TRUE(world.quests->IsQuestStarted(world.shovelQuest.get()));
    // Take also empties the list, which is why the later check finds the next toast alone.
    EXPECT_EQ(world.toasts.Take(), std::vector<std::string>{ShovelDelivered});
    EXPECT_FALSE(world.gate.IsBlocked()) << "waves go on while the trader waits";

    ASSERT_TRUE(world.UseStand());
    EXPECT_EQ(world.trader.quest, world.shovelDirector);
    // Claims straight from the director, as nothing here presses a button in the trader window.
    // The window stays open, and with it the truck stays parked.
    world.shovelDirector->Claim();
    EXPECT_TRUE(world.Run().ShovelClaimed);
    EXPECT_EQ(world.player.CountItem(world.shovel.get()), 1);
    EXPECT_TRUE(world.quests->IsQuestCompleted(world.shovelQuest.get()));
    EXPECT_EQ(world.toasts.Take(), std::vector<std::string>{ShovelTaken});
    world.Step(5);
    EXPECT_EQ(world.truck->State(), MerchantVisitState::Unloading) << "parked until the window closes";
    world.trader.Close();
    EXPECT_EQ(world.truck->State(), MerchantVisitState::Leaving);
    world.Step(15);
    EXPECT_EQ(world.truck->State(), MerchantVisitState::Away);
    // A longer wait shows that the director does not call the truck again once the gift is
    // claimed.
    world.Step(5);
    EXPECT_EQ(world.truck->State(), MerchantVisitState::Away) << "no second visit for a taken shovel";
}

TEST(TraderGiftQuests, AFullInventoryRefusesTheGiftAndItWaitsAtTheTrader) {
    GiftWorld world;
    world.SeedWaves(9, WaveLoopPhase::PostWaveCleanup);
    // The shovel is saved as delivered but not claimed. That is why the arrival below brings the
    // crawler's warning and no second delivery toast.
    world.tree.Tree.RunState->ShovelQuestUnlocked = true;
    world.tree.Tree.RunState->ShovelDelivered = true;
    world.Load();
    world.FillInventory();
    world.Arrive();
    EXPECT_EQ(world.toasts.Take(), std::vector<std::string>{CrawlerWarning});

    ASSERT_TRUE(world.UseStand());
    // A refused claim changes neither the flag nor the quest, so the same call works as soon as
    // there is room, without using the stand again.
    world.shovelDirector->Claim();
    EXPECT_FALSE(world.Run().ShovelClaimed);
    EXPECT_EQ(world.toasts.Take(), std::vector<std::string>{ShovelNoRoom});
    world.player.TryRemoveItem(world.filler.get(), 1);
    world.shovelDirector->Claim();
    ASSERT_TRUE(world.Run().ShovelClaimed);
    world.trader.Close();
    world.Step(30);  // the truck leaves and comes back for the watermelon
    ASSERT_EQ(world.truck->State(), MerchantVisitState::Unloading);
    // Drops the toasts of the return visit, so the next check sees what the claim alone produced.
    world.toasts.Take();

    world.player.TryAdd(world.filler.get(), 1);
    ASSERT_TRUE(world.UseStand());
    EXPECT_EQ(world.trader.quest, world.crawlerDirector);
    world.crawlerDirector->Claim();
    EXPECT_FALSE(world.Run().CrawlerGiftClaimed);
    EXPECT_EQ(world.toasts.Take(), std::vector<std::string>{MelonNoRoom});
    // A refusal for lack of room must not release the waves, because the player still has no
    // watermelon.
    EXPECT_TRUE(world.gate.IsBlocked());
    world.player.TryRemoveItem(world.filler.get(), 1);
    world.crawlerDirector->Claim();
    EXPECT_TRUE(world.Run().CrawlerGiftClaimed);
    EXPECT_EQ(world.toasts.Take(), std::vector<std::string>{MelonTaken});
    // Taking the gift moves the quest on to its defend step rather than completing it.
    EXPECT_EQ(world.quests->GetState(world.crawlerQuest.get(), world.melonDefend.get()), QuestStepState::Active);
    world.Step(3);
    EXPECT_TRUE(world.gate.IsBlocked()) << "waves wait for the window to close";
    EXPECT_TRUE(world.clock.IsPaused());
    world.trader.Close();
    EXPECT_FALSE(world.gate.IsBlocked());
    EXPECT_FALSE(world.clock.IsPaused());
    EXPECT_EQ(world.truck->State(), MerchantVisitState::Leaving);

    // Index 10 is the eleventh wave, the one the gift was meant for. Its completion marks the
    // encounter survived and closes the quest.
    world.CompleteWave(10);
    EXPECT_TRUE(world.Run().CrawlerEncounterSurvived);
    EXPECT_TRUE(world.quests->IsQuestCompleted(world.crawlerQuest.get()));
}

TEST(TraderGiftQuests, TheShovelIsServedBeforeTheWatermelonWhileTheCrawlerKeepsCallingTheTruck) {
    GiftWorld world;
    // Neither unlock flag is seeded. Index 9 completed is past both thresholds, so the two quests
    // start together.
    world.SeedWaves(9, WaveLoopPhase::Completed);
    world.Load();
    world.Arrive();
    ASSERT_EQ(world.truck->State(), MerchantVisitState::Unloading);
    EXPECT_TRUE(world.crawlerDirector->ShovelPending());
    EXPECT_FALSE(world.crawlerDirector->CanClaim());
    EXPECT_EQ(world.stand->QuestToServe(), world.shovelDirector);
    // The warning comes with the unlock and the delivery with the arrival. The watermelon's own
    // arrival toast is absent, as that gift cannot be claimed while the shovel is pending.
    EXPECT_EQ(world.toasts.Take(), (std::vector<std::string>{CrawlerWarning, ShovelDelivered}));

    ASSERT_TRUE(world.UseStand());
    world.shovelDirector->Claim();
    EXPECT_EQ(world.toasts.Take(), std::vector<std::string>{ShovelTaken});
    // The claim ends the wait for the shovel at once, but the watermelon is not handed over on
    // this visit: closing the window sends the truck away.
    EXPECT_FALSE(world.crawlerDirector->ShovelPending());
    EXPECT_FALSE(world.UseStand()) << "the window is still open";
    world.trader.Close();
    EXPECT_EQ(world.truck->State(), MerchantVisitState::Leaving);
    world.Step(12);
    // Back at once: the crawler asked again as soon as the truck was gone.
    world.Step(14);
    // On the second visit the stand has the crawler's quest to serve, and the toast held back
    // before now appears.
    ASSERT_EQ(world.truck->State(), MerchantVisitState::Unloading);
    EXPECT_TRUE(world.crawlerDirector->CanClaim());
    EXPECT_EQ(world.stand->QuestToServe(), world.crawlerDirector);
    EXPECT_EQ(world.toasts.Take(), std::vector<std::string>{MelonAtRoad});
}

TEST(TraderGiftQuests, GameOverGivesTheCrawlerHoldBackAndStopsBothQuests) {
    GiftWorld world;
    world.SeedWaves(9, WaveLoopPhase::PostWaveCleanup);
    // With the shovel already claimed, the crawler's quest is the one left with anything to do.
    world.tree.Tree.RunState->ShovelQuestUnlocked = true;
    world.tree.Tree.RunState->ShovelClaimed = true;
    world.Load();
    // No step has run yet, so the hold is taken during Load itself. A loaded game gives the waves
    // no chance to move first.
    ASSERT_TRUE(world.gate.IsBlocked());
    ASSERT_TRUE(world.clock.IsPaused());
    // The flag is written straight into the run state with no signal, so the director has to
    // notice it by itself on the next step.
    world.Run().IsGameOver = true;
    world.Step(1);
    EXPECT_FALSE(world.crawlerDirector->HoldsWaves());
    EXPECT_FALSE(world.crawlerDirector->HoldsClock());
    EXPECT_FALSE(world.clock.IsPaused());
    // The quest is still unlocked and its gift unclaimed, which would otherwise be grounds for a
    // hold, so the wait checks that the game over keeps winning.
    world.Step(20);
    EXPECT_FALSE(world.crawlerDirector->HoldsWaves()) << "no new hold once the run is over";
}

TEST(TraderGiftQuests, TheIntroOpensOnlyOverTheHudAndAgainAfterEachReturn) {
    GiftWorld world;
    // The shovel is claimed but its introduction not acknowledged, so the current window alone
    // decides whether the intro opens.
    world.tree.Tree.RunState->ShovelQuestUnlocked = true;
    world.tree.Tree.RunState->ShovelDelivered = true;
    world.tree.Tree.RunState->ShovelClaimed = true;
    world.windows.current = &world.other;
    world.Load();
    world.Step(2);
    EXPECT_TRUE(world.windows.opened.empty()) << "another window is current";
    world.windows.current = world.hudLike;
    world.Step(2);
    EXPECT_TRUE(world.windows.opened.empty()) << "a subclass of the HUD is not the HUD";
    world.windows.current = nullptr;
    world.Step(1);
    EXPECT_TRUE(world.windows.opened.empty());

    world.windows.current = world.hud;
    world.Step(1);
    // The list records each opening in order and is never cleared here, so the sizes below are
    // totals.
    EXPECT_EQ(world.windows.opened, std::vector<Runtime::UI::Windows::IWindow*>{&world.intro});
    world.Step(3);
    EXPECT_EQ(world.windows.opened.size(), 1u) << "the intro is current now";
    world.windows.current = world.hud;  // closed without reading it
    world.Step(1);
    EXPECT_EQ(world.windows.opened.size(), 2u);
    // Acknowledging is what ends the repeats. The HUD is current again, yet the total stays at
    // two.
    world.Run().ShovelIntroAcknowledged = true;
    world.windows.current = world.hud;
    world.Step(3);
    EXPECT_EQ(world.windows.opened.size(), 2u);
}

TEST(TraderGiftQuests, EachQuestKeepsOneVisitShopOverItsTraderCatalogue) {
    GiftWorld world;
    world.Load();
    for (Runtime::Shop::ITraderGiftQuest* quest :
         {static_cast<Runtime::Shop::ITraderGiftQuest*>(world.shovelDirector),
          static_cast<Runtime::Shop::ITraderGiftQuest*>(world.crawlerDirector)}) {
        // The general shop is passed in, but the quest must answer with a visit shop of its own
        // that sells from the trader's catalogue.
        Runtime::Shop::MerchantShopService* first = quest->GetTraderShop(*world.shop);
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first, world.shop.get());
        EXPECT_TRUE(first->IsVisitShop());
        EXPECT_EQ(first->Catalog(), world.traderCatalog.get());
        // Asking again returns the same object, so whatever the visit shop keeps survives from one
        // call to the next.
        EXPECT_EQ(quest->GetTraderShop(*world.shop), first);
    }
    EXPECT_EQ(world.shovelDirector->GiftProduct(), world.shovelProduct.get());
    EXPECT_EQ(world.crawlerDirector->GiftProduct(), world.melonProduct.get());
}

// Without its truck a director would have crashed or held the waves for good.
TEST(TraderGiftQuests, ADirectorWithoutItsTruckSaysSoAndStaysIdle) {
    // Opened before the world is built, so errors logged during Load are caught as well.
    Engine::CaptureLogScope log;
    GiftWorld world;
    world.SeedWaves(9, WaveLoopPhase::PostWaveCleanup);
    // The false leaves both directors without a Visit; everything else is set up as usual.
    world.Load(false);
    // The save and the signal would each unlock the crawler's quest, so the idle state below comes
    // from the missing truck.
    world.CompleteWave(9);
    world.Step(5);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ShovelQuestDirector on 'Gifts' has no Visit"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CrawlerQuestDirector on 'Gifts' has no Visit"));
    EXPECT_FALSE(world.shovelDirector->IsOperational());
    EXPECT_FALSE(world.crawlerDirector->IsOperational());
    EXPECT_FALSE(world.gate.IsBlocked());
    EXPECT_FALSE(world.clock.IsPaused());
    EXPECT_FALSE(world.Run().CrawlerQuestUnlocked);
    EXPECT_FALSE(world.crawlerDirector->CanClaim());
    EXPECT_EQ(world.stand->QuestToServe(), nullptr);
}

} // namespace
