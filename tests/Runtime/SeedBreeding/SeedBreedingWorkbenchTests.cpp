/*
 * Drives the workbench through its life: opening it, starting a cross, waiting, collecting, buying
 * slots, and saving and restoring. Starting and collecting act on the selected slot, while time
 * runs for the slots together, so tests with several slots select one before each start. Outcomes
 * are read from the workbench and from the recorders for signals, checkpoints and notices.
 * Counters are often reset or noted just before the step under test, because the preparation
 * raises events too. The tests on saves check both hand-made records and a full trip through JSON.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "BreedingWorld.h"
#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Runtime/Shop/WalletService.h"

namespace {

using namespace BreedingFixtures;
using Infrastructure::Services::PlayerSaves::SeedBreedingProcessSaveData;
using Infrastructure::Services::PlayerSaves::SeedBreedingSaveData;
using Runtime::SeedBreeding::SeedBreedingQualityDistribution;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class SeedBreedingWorkbenchTest : public BreedingWorld {};

TEST_F(SeedBreedingWorkbenchTest, ConstructNamesEachMissingServiceInOrder) {
    Workbench& bench = scene->CreateGameObject("Another").AddComponent<Workbench>();
    // Returns the parameter named by the error, or "(none)" when nothing was thrown. Another type
    // of exception is not caught and fails the test.
    const auto error = [&](std::function<void()> call) {
        try {
            call();
        } catch (const Engine::ArgumentNullError& e) {
            return e.Parameter;
        }
        return std::string("(none)");
    };
    // With nine nulls the first argument is the one reported, so the checks follow the order of
    // the parameters. The two calls below leave out one late argument each and show that the later
    // ones are checked as well.
    EXPECT_EQ(error([&] {
                  bench.Construct(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
              }),
              "inventory");
    EXPECT_EQ(error([&] {
                  bench.Construct(inventory, service.get(), clock.get(), &requests, &presenter, &bus, &access, nullptr,
                                  qualities.get());
              }),
              "notifications");
    EXPECT_EQ(error([&] {
                  bench.Construct(inventory, service.get(), clock.get(), &requests, &presenter, &bus, &access,
                                  &notifications, nullptr);
              }),
              "breedingQualityService");
}

// The interaction returns true even while breeding is locked: it was handled, by showing a notice
// instead of the window.
TEST_F(SeedBreedingWorkbenchTest, UseOpensTheWindowOnlyWhileBreedingIsOpen) {
    access.SetUnlocked(false);
    EXPECT_TRUE(workbench->TryInteract(*interactor));
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(notifications.messages, (std::vector<std::string>{Workbench::LockedNotice}));
    EXPECT_FLOAT_EQ(notifications.lastDuration, 2.5f);
    access.SetUnlocked(true);
    EXPECT_TRUE(workbench->TryInteract(*interactor));
    EXPECT_EQ(presenter.shown, (std::vector<Workbench*>{workbench}));
}

TEST_F(SeedBreedingWorkbenchTest, StartChecksComeInOrderAndTakeNothingWhenRefused) {
    // An enhancer in everything but its exact class. It is refused as an input, so deriving from
    // the enhancer class is not enough to make a usable enhancer.
    struct DerivedEnhancer final : Config::Inventory::Item::SeedBreedingEnhancerItemConfig {};
    auto subclass = std::make_shared<DerivedEnhancer>();
    subclass->Id = "derived";
    struct Case {
        const char* name;
        // Runs after the common reset and stock, to bring about the state the case needs.
        std::function<void()> arrange;
        int base, material, enhancerSlot;
        Failure expected;
    };
    // The first two cases have two reasons to refuse at once, which pins down the order: Locked
    // before Busy, and Busy before InvalidInput. The others have one kind of bad input each,
    // starting from an idle workbench.
    const std::vector<Case> cases = {
        {"locked beats busy",
         [&] {
             // A failed ASSERT inside a lambda leaves only the lambda, so the loop would still go
             // on with the case.
             ASSERT_EQ(Start(0, 1), Failure::None);
             access.SetUnlocked(false);
         },
         0, 1, -1, Failure::Locked},
        {"busy beats empty inputs", [&] { ASSERT_EQ(Start(0, 1), Failure::None); }, 10, 11, -1, Failure::Busy},
        {"empty base slot", [] {}, 10, 1, -1, Failure::InvalidInput},
        {"material slot out of range", [] {}, 0, 99, -1, Failure::InvalidInput},
        {"swapped types", [] {}, 1, 0, -1, Failure::InvalidInput},
        {"enhancer index on a seed", [] {}, 0, 1, 0, Failure::InvalidInput},
        {"enhancer index on an empty slot", [] {}, 0, 1, 12, Failure::InvalidInput},
        {"an enhancer's subclass", [&] { Put(4, subclass.get(), 1); }, 0, 1, 4, Failure::InvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing removes what an earlier case put in slot 4, and Build gives an idle workbench,
        // so a cross started by one case cannot make the next one busy.
        inventory->Clear();
        access.SetUnlocked(true);
        Build();
        Stock();
        c.arrange();
        // Taken after arrange, because a cross started there has already used inputs. In the busy
        // case the amounts are 4, 4, 5 and 0 here, and the refused start must leave them so.
        const std::vector<int> before{Amount(0), Amount(1), Amount(2), Amount(4)};
        EXPECT_EQ(Start(c.base, c.material, c.enhancerSlot), c.expected);
        EXPECT_EQ((std::vector<int>{Amount(0), Amount(1), Amount(2), Amount(4)}), before);
    }
}

// Follows one cross without an enhancer from start to Ready: inputs are taken at the start, while
// the result is already fixed and can be read as it runs.
TEST_F(SeedBreedingWorkbenchTest, ACrossTakesOneOfEachInputAndRunsItsRecipesTime) {
    Stock();
    Recorder<Runtime::GameSignals::SeedBreedingStartedSignal> started(bus);
    ASSERT_EQ(Start(0, 1), Failure::None);
    // One seed and one culture are gone from five each; the enhancers are untouched because none
    // was chosen.
    EXPECT_EQ((std::vector<int>{Amount(0), Amount(1), Amount(2)}), (std::vector<int>{4, 4, 5}));
    EXPECT_EQ(workbench->Phase(), Phase::Processing);
    EXPECT_EQ(workbench->ActiveRecipe(), frostRecipe.get());
    EXPECT_EQ(workbench->ResultItem(), frostSeed.get());
    EXPECT_EQ(workbench->ResultAmount(), 2);
    EXPECT_EQ(workbench->ResultQuality(), ItemQuality::Common);
    // 4 game hours of a 240-second day.
    EXPECT_FLOAT_EQ(workbench->Duration(), 40.0f);
    EXPECT_FLOAT_EQ(workbench->RemainingTime(), 40.0f);
    EXPECT_EQ(workbench->ActiveBaseSeed(), peaSeed.get());
    EXPECT_EQ(workbench->ActiveGeneticMaterial(), culture.get());
    EXPECT_EQ(random.Draws(), 0) << "no draw without an enhancer";
    EXPECT_EQ(changed, 1);
    // A successful start asks for a checkpoint at once, so the inputs taken and the running cross
    // are saved together.
    EXPECT_EQ(requests.Checkpoints, 1);
    ASSERT_EQ(started.seen.size(), 1u);
    EXPECT_EQ(started.seen[0].Recipe, frostRecipe.get());

    // Leaves 1 of the 40 seconds.
    clock->AdvanceRealTime(39.0f);
    EXPECT_EQ(workbench->Phase(), Phase::Processing);
    EXPECT_FLOAT_EQ(workbench->RemainingTime(), 1.0f);
    EXPECT_EQ(changed, 1) << "time without a completion raises nothing";
    // One game hour is 10 seconds, more than the 1 second left. The cross finishes, and the
    // remaining time stops at 0 instead of reaching -9. Skipped hours thus count for a cross like
    // time that passes.
    ASSERT_TRUE(clock->TrySkipHours(1.0f));
    EXPECT_EQ(workbench->Phase(), Phase::Ready);
    EXPECT_FLOAT_EQ(workbench->RemainingTime(), 0.0f);
}

// Checks the roll by itself first, then through a real start, where the enhancer is also consumed.
TEST_F(SeedBreedingWorkbenchTest, AnEnhancerDrawsRareOrEpic) {
    struct Case {
        float chance, draw;
        ItemQuality expected;
    };
    // A draw below the chance gives Epic: 0.19 is under 0.2, while 0.2 itself gives Rare. At the
    // ends the chance decides alone: 0 gives Rare even for a draw of 0, and 1 gives Epic even for
    // a draw of 1. A draw of 7, outside the usual range, still gives Rare.
    const Case cases[] = {{0.2f, 0.19f, ItemQuality::Epic}, {0.2f, 0.2f, ItemQuality::Rare},
                          {0.0f, 0.0f, ItemQuality::Rare},  {1.0f, 1.0f, ItemQuality::Epic},
                          {1.0f, 0.5f, ItemQuality::Epic},  {0.5f, 7.0f, ItemQuality::Rare}};
    for (const Case& c : cases) {
        // The service reads the chance from the item at each roll, so changing the asset is enough
        // and no new service is needed.
        enhancer->EpicResultChance = c.chance;
        random.Push({c.draw});
        EXPECT_EQ(qualities->RollResultQuality(enhancer.get()), c.expected) << c.chance << " drawing " << c.draw;
    }
    EXPECT_EQ(qualities->RollResultQuality(nullptr), ItemQuality::Common);
    // 0.125 and 0.875 are exact in binary, so the distribution can be compared with == without
    // rounding trouble. The three shares are Common, Rare and Epic, and add up to 1; without an
    // enhancer the whole share is Common.
    enhancer->EpicResultChance = 0.125f;
    EXPECT_EQ(qualities->GetDistribution(enhancer.get()), (SeedBreedingQualityDistribution{0.0f, 0.875f, 0.125f}));
    EXPECT_EQ(qualities->GetDistribution(nullptr), (SeedBreedingQualityDistribution{1.0f, 0.0f, 0.0f}));
    EXPECT_THROW(Runtime::SeedBreeding::SeedBreedingQualityService(nullptr), Engine::ArgumentNullError);

    // Puts back the fixture's chance, which the cases above have overwritten, so that a draw of
    // 0.19 means Epic again.
    enhancer->EpicResultChance = 0.2f;
    Stock();
    random.Push({0.19f});
    // Earlier rolls in this test have already drawn values, so only the difference shows that the
    // start draws exactly once.
    const int drawsBefore = random.Draws();
    ASSERT_EQ(Start(0, 1, 2), Failure::None);
    EXPECT_EQ(workbench->ResultQuality(), ItemQuality::Epic);
    EXPECT_EQ(random.Draws(), drawsBefore + 1);
    EXPECT_EQ(Amount(2), 4) << "the enhancer is used up";
}

// A pair without a recipe is accepted the first time and costs its inputs and time. Only finishing
// it teaches the workbench that it fails, and from then on it is refused before anything is taken.
TEST_F(SeedBreedingWorkbenchTest, APairWithoutARecipeFailsOnceAndIsThenRefusedBeforeAnythingIsTaken) {
    Stock();
    Put(2, enhancer.get(), 5);
    Recorder<Runtime::GameSignals::SeedBreedingCompletedSignal> completed(bus);
    // Returns None although nothing can come of it, so the player is not told in advance. The
    // enhancer in slot 2 is accepted as well, even though no quality will be rolled.
    ASSERT_EQ(Start(0, 3, 2), Failure::None);
    EXPECT_EQ(random.Draws(), 0) << "without a recipe no value is drawn";
    EXPECT_EQ(workbench->ResultItem(), nullptr);
    EXPECT_EQ(workbench->ResultAmount(), 0);
    EXPECT_FLOAT_EQ(workbench->Duration(), 40.0f) << "the catalogue's no-result time";
    // Starting alone does not mark the pair; it becomes known once the 40 seconds are over.
    EXPECT_FALSE(workbench->IsKnownFailure(peaSeed.get(), otherCulture.get()));
    clock->AdvanceRealTime(40.0f);
    EXPECT_TRUE(workbench->IsFailedResult());
    ASSERT_EQ(completed.seen.size(), 1u);
    EXPECT_EQ(completed.seen[0].Recipe, nullptr);
    EXPECT_EQ(completed.seen[0].Result, nullptr);
    EXPECT_TRUE(workbench->IsKnownFailure(peaSeed.get(), otherCulture.get()));
    // The pair is ordered, seed first and culture second, so the reverse is a different pair.
    EXPECT_FALSE(workbench->IsKnownFailure(otherCulture.get(), peaSeed.get()));

    // Collecting a failure returns None and frees the slot even though there is nothing to put in
    // the inventory. It asks for a checkpoint of its own.
    const int checkpoints = requests.Checkpoints;
    EXPECT_EQ(Collect(), Failure::None);
    EXPECT_EQ(workbench->Phase(), Phase::Idle);
    EXPECT_EQ(requests.Checkpoints, checkpoints + 1);
    // Includes the enhancer slot, since a refusal must not use up the enhancer either.
    const std::vector<int> before{Amount(0), Amount(2), Amount(3)};
    EXPECT_EQ(Start(0, 3, 2), Failure::KnownNoResult);
    EXPECT_EQ((std::vector<int>{Amount(0), Amount(2), Amount(3)}), before);

    // A recipe added later lifts the refusal.
    catalog->Recipes.push_back(MakeRecipe("pea_sun", peaSeed, otherCulture, melonSeed));
    // The service was built before the recipe was added, so the answer follows the catalogue's
    // present list. The remembered failure does not outweigh a recipe that now exists.
    EXPECT_FALSE(workbench->IsKnownFailure(peaSeed.get(), otherCulture.get()));
}

// Signals are raised for each finished slot, while the change event and the checkpoint are raised
// once for the whole advance.
TEST_F(SeedBreedingWorkbenchTest, TwoSlotsFinishingInOneAdvanceRaiseOneChangeAndOneCheckpoint) {
    Stock();
    Runtime::Shop::WalletService wallet;
    // Exactly the price of the second slot.
    wallet.Add(500);
    ASSERT_TRUE(workbench->TryUnlockSlot(1, &wallet));
    ASSERT_EQ(Start(0, 1), Failure::None);
    // Start works on the selected slot, and slot 0 is already busy. Without this the next start
    // would return Busy.
    workbench->SelectSlot(1);
    // This pair has no recipe, so one slot ends with seeds and the other with a failure; both take
    // 40 seconds.
    ASSERT_EQ(Start(0, 3), Failure::None);
    Recorder<Runtime::GameSignals::SeedBreedingCompletedSignal> completed(bus);
    Recorder<Runtime::GameSignals::SeedSpeciesDiscoveredSignal> discovered(bus);
    // Unlocking, selecting and starting have raised changes already. Clearing the count here
    // leaves only those of the advance.
    changed = 0;
    const int checkpoints = requests.Checkpoints;
    // Goes 5 seconds past the end of both crosses, so they finish in the same step.
    clock->AdvanceRealTime(45.0f);
    EXPECT_EQ(completed.seen.size(), 2u);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(requests.Checkpoints, checkpoints + 1);
    // Two completions but one discovery: the failed cross has no seed to discover. The seed
    // becomes known on completion, before it is collected.
    ASSERT_EQ(discovered.seen.size(), 1u);
    EXPECT_EQ(discovered.seen[0].Seed, frostSeed.get());
    EXPECT_TRUE(service->IsSeedDiscovered(frostSeed.get()));
}

TEST_F(SeedBreedingWorkbenchTest, AKnownSeedAtAHigherQualityRaisesTheRecordWithoutTheSpeciesSignal) {
    Stock();
    // Makes the species known at Common beforehand, so that the cross can only raise its quality.
    service->DiscoverSeed(frostSeed.get(), ItemQuality::Common);
    // A draw of 0 is below the enhancer's chance of 0.2, so the result is Epic.
    random.Push({0.0f});
    ASSERT_EQ(Start(0, 1, 2), Failure::None);
    Recorder<Runtime::GameSignals::SeedSpeciesDiscoveredSignal> discovered(bus);
    clock->AdvanceRealTime(40.0f);
    EXPECT_TRUE(discovered.seen.empty());
    EXPECT_TRUE(service->IsQualityDiscovered(frostSeed.get(), ItemQuality::Epic));
}

// A result that does not fit stays in the slot, which remains Ready, and no collected signal is
// sent. The player can try again after making room.
TEST_F(SeedBreedingWorkbenchTest, CollectingIntoAFullBackpackKeepsTheResultUntilThereIsRoom) {
    Stock();
    ASSERT_EQ(Start(0, 1), Failure::None);
    EXPECT_EQ(Collect(), Failure::Busy) << "not ready yet";
    clock->AdvanceRealTime(40.0f);
    // Fills the empty slots with full stacks. Slots 1 to 3 keep their stock, which is of other
    // items, so the two frost seeds find neither an empty slot nor a stack to join.
    for (int i = 0; i < inventory->SlotsLength(); ++i) {
        if (Amount(i) == 0) Put(i, melonSeed.get(), 20);
    }
    Put(0, melonSeed.get(), 20);
    Recorder<Runtime::GameSignals::SeedBreedingCollectedSignal> collected(bus);
    EXPECT_EQ(Collect(), Failure::InventoryFull);
    EXPECT_EQ(workbench->Phase(), Phase::Ready);
    EXPECT_TRUE(collected.seen.empty());
    // Empties one full stack, which makes slot 5 the only place for the result; the two seeds must
    // therefore turn up there.
    inventory->TryRemoveFromSlot(5, 20);
    EXPECT_EQ(Collect(), Failure::None);
    EXPECT_EQ(workbench->Phase(), Phase::Idle);
    EXPECT_EQ(workbench->ResultItem(), nullptr);
    EXPECT_EQ(Amount(5), 2);
    ASSERT_EQ(collected.seen.size(), 1u);
    EXPECT_EQ(collected.seen[0].Amount, 2);
}

// Tries the refusals first and pays last, so the final balance also shows that the refused
// attempts took no coins.
TEST_F(SeedBreedingWorkbenchTest, OnlyTheNextSlotIsBoughtAndOnlyWithEnoughCoins) {
    Runtime::Shop::WalletService wallet;
    wallet.Add(499);
    EXPECT_FALSE(workbench->TryUnlockSlot(2, &wallet));
    // The right slot, but 499 coins are one short of its price of 500. A missing wallet is refused
    // in the same way, without an error.
    EXPECT_FALSE(workbench->TryUnlockSlot(1, &wallet));
    EXPECT_FALSE(workbench->TryUnlockSlot(1, nullptr));
    wallet.Add(1);
    // The balance is now exactly 500, so it is the lock alone that stops the next attempt.
    access.SetUnlocked(false);
    EXPECT_FALSE(workbench->TryUnlockSlot(1, &wallet));
    access.SetUnlocked(true);
    const int checkpoints = requests.Checkpoints;
    EXPECT_TRUE(workbench->TryUnlockSlot(1, &wallet));
    EXPECT_EQ(wallet.Balance(), 0);
    EXPECT_EQ(workbench->UnlockedSlots(), 2);
    EXPECT_EQ(requests.Checkpoints, checkpoints + 1);
    // Counts the successful purchase only: the four refused attempts before it raised nothing.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(workbench->GetUnlockPrice(2), 1200);
    workbench->SelectSlot(2);
    EXPECT_EQ(workbench->SelectedSlot(), 0) << "a closed slot cannot be selected";
    workbench->SelectSlot(1);
    workbench->SelectSlot(1);
    EXPECT_EQ(workbench->SelectedSlot(), 1);
    // One change came from the purchase and two from the three selections above.
    EXPECT_EQ(changed, 3);
    // An index past the end is brought back to the last of the five slots instead of failing, so
    // both calls return the same process.
    EXPECT_EQ(&workbench->GetProcess(9), &workbench->GetProcess(4));
}

// Nothing here calls DiscoverSeed: adding to the inventory is enough, and the quality of the added
// seed is recorded. The seed is in no recipe of the catalogue, so this also holds for seeds that
// cannot be bred. A material that enters the same way is ignored.
TEST_F(SeedBreedingWorkbenchTest, SeedsEnteringTheInventoryAreDiscovered) {
    EXPECT_FALSE(service->IsSeedDiscovered(melonSeed.get()));
    ASSERT_TRUE(inventory->TryAdd(melonSeed.get(), 1, ItemQuality::Rare));
    ItemQuality quality;
    ASSERT_TRUE(service->TryGetHighestDiscoveredQuality(melonSeed.get(), quality));
    EXPECT_EQ(quality, ItemQuality::Rare);
    ASSERT_TRUE(inventory->TryAdd(culture.get(), 1, ItemQuality::Common));
    EXPECT_FALSE(service->IsSeedDiscovered(culture.get()));
}

// ---- Saves ----

SeedBreedingProcessSaveData Running(const std::string& recipe, const std::string& result, float remaining = 10.0f) {
    // A saved cross in progress, with pea seed and frost culture as inputs. Phase 10 is read back
    // as Processing and quality 1 as Rare. The recipe and result ids are free, so a test can name
    // ones that the catalogue lacks.
    SeedBreedingProcessSaveData process;
    process.Phase = 10;
    process.RecipeId = recipe;
    process.ResultItemId = result;
    process.ResultAmount = 2;
    process.ResultQuality = 1;
    process.Duration = 40.0f;
    process.RemainingTime = remaining;
    process.BaseSeedId = "pea_shooter_seed";
    process.GeneticMaterialId = "frost_gene_culture";
    return process;
}

TEST_F(SeedBreedingWorkbenchTest, RestoreClampsSlotsAndDropsMalformedFailedPairs) {
    struct Case {
        int saved, unlocked;
    };
    // 9 is lowered to the five slots there are, and 0 is raised to 1, since the first slot is open
    // from the start; 3 is in range and stays.
    for (const Case c : {Case{9, 5}, Case{0, 1}, Case{3, 3}}) {
        SeedBreedingSaveData data;
        data.UnlockedSlots = c.saved;
        // A pair needs text on both sides of the bar. The first has an empty left side, the second
        // has no bar, the third is blank and the fourth is null. Only "a|b" is kept, although no
        // item has those ids: the form is checked, not the names.
        data.FailedPairs = std::vector<std::optional<std::string>>{"|x", "nopair", "  ", std::nullopt, "a|b"};
        workbench->RestoreSave(&data);
        EXPECT_EQ(workbench->UnlockedSlots(), c.unlocked) << c.saved;
        EXPECT_EQ(workbench->SelectedSlot(), 0);
        EXPECT_EQ(*workbench->CaptureSave().FailedPairs, (std::vector<std::optional<std::string>>{std::string("a|b")}));
    }
    EXPECT_THROW(workbench->RestoreSave(nullptr), Engine::ArgumentNullError);
}

// A slot that cannot be restored is given up alone. The restore goes on with the next one and does
// not throw.
TEST_F(SeedBreedingWorkbenchTest, ASlotTheCatalogueNoLongerKnowsIsLoggedAndLeftIdleWhileTheOthersComeBack) {
    auto log = std::make_shared<RecordingLog>();
    Engine::Log::AddSink(log);
    SeedBreedingSaveData data;
    data.UnlockedSlots = 4;
    // Slot 0 names a missing recipe and slot 1 a missing result, so each tests one lookup. Slot 2
    // is sound, with 5 seconds left, and slot 3 is a default record that stands for an empty slot.
    data.Processes = std::vector<std::optional<SeedBreedingProcessSaveData>>{
        Running("gone_recipe", "frost_pea_shooter_seed"), Running("pea_frost", "gone_seed"),
        Running("pea_frost", "frost_pea_shooter_seed", 5.0f), SeedBreedingProcessSaveData{}};
    changed = 0;
    workbench->RestoreSave(&data);
    // Taken out before the first ASSERT, because a failed ASSERT leaves the test at once and the
    // sink would stay registered for later tests.
    Engine::Log::RemoveSink(log);
    // One change for the whole restore, not one for each slot.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(workbench->GetProcess(0).Phase, Phase::Idle);
    EXPECT_EQ(workbench->GetProcess(1).Phase, Phase::Idle);
    const auto& kept = workbench->GetProcess(2);
    EXPECT_EQ(kept.Phase, Phase::Processing);
    EXPECT_EQ(kept.ActiveRecipe, frostRecipe.get());
    EXPECT_EQ(kept.ResultQuality, ItemQuality::Rare);
    EXPECT_FLOAT_EQ(kept.RemainingTime, 5.0f);
    EXPECT_EQ(kept.BaseSeed, peaSeed.get());
    // One error for each broken slot, in slot order. The empty slot 3 is not an error and logs
    // nothing.
    ASSERT_EQ(log->errors.size(), 2u);
    EXPECT_NE(log->errors[0].find("slot 0"), std::string::npos) << log->errors[0];
    EXPECT_NE(log->errors[0].find("Missing recipe: gone_recipe"), std::string::npos) << log->errors[0];
    EXPECT_NE(log->errors[1].find("slot 1"), std::string::npos) << log->errors[1];
    EXPECT_NE(log->errors[1].find("Missing result: gone_seed"), std::string::npos) << log->errors[1];
    // The restored cross still finishes.
    clock->AdvanceRealTime(5.0f);
    EXPECT_EQ(workbench->GetProcess(2).Phase, Phase::Ready);
}

TEST_F(SeedBreedingWorkbenchTest, TheOlderRootOnlyFormFillsTheFirstSlot) {
    SeedBreedingSaveData data;
    // The save record derives from the process record, so this fills only the inherited part, the
    // root, and leaves the slot list and the other fields alone.
    static_cast<SeedBreedingProcessSaveData&>(data) = Running("pea_frost", "frost_pea_shooter_seed");
    data.UnlockedSlots = 2;
    // Absent, not merely empty: without a slot list the restore reads the root as slot 0, and the
    // second open slot stays idle.
    data.Processes.reset();
    workbench->RestoreSave(&data);
    EXPECT_EQ(workbench->GetProcess(0).Phase, Phase::Processing);
    EXPECT_EQ(workbench->GetProcess(0).ResultItem, frostSeed.get());
    EXPECT_EQ(workbench->GetProcess(1).Phase, Phase::Idle);
}

// Through the whole save record, its JSON and the validator, and back into a new workbench.
TEST_F(SeedBreedingWorkbenchTest, ARunningReadyAndFailedWorkbenchRoundTripsThroughTheSave) {
    // Slots are started one after another: slot 0 runs from 0 to 40 seconds, slot 1 from 40 to 80,
    // and slot 2 from 80, stopping at 95. At the save they are a failure, a finished seed and a
    // cross with 40 - 15 = 25 seconds left.
    Stock();
    Runtime::Shop::WalletService wallet;
    wallet.Add(5000);
    ASSERT_TRUE(workbench->TryUnlockSlot(1, &wallet));
    ASSERT_TRUE(workbench->TryUnlockSlot(2, &wallet));
    ASSERT_EQ(Start(0, 3), Failure::None); // fails after 40 s
    clock->AdvanceRealTime(40.0f);
    workbench->SelectSlot(1);
    // Not below the enhancer's chance of 0.2, so the quality is Rare. Slot 0 had no enhancer and
    // drew nothing, so this value is still waiting for slot 1.
    random.Push({0.5f});
    ASSERT_EQ(Start(0, 1, 2), Failure::None); // Rare, ready after 40 s
    clock->AdvanceRealTime(40.0f);
    workbench->SelectSlot(2);
    ASSERT_EQ(Start(0, 1), Failure::None); // running
    clock->AdvanceRealTime(15.0f);

    Infrastructure::Services::PlayerSaves::PlayerSaveData tree;
    tree.SeedBreeding = workbench->CaptureSave();
    const Infrastructure::Services::PlayerSaves::PlayerSaveValidator validator;
    // Checked both before writing and after reading, which shows whether the workbench or the JSON
    // step is at fault when a record is refused.
    ASSERT_NO_THROW(validator.ValidateOrThrow(tree));
    const Infrastructure::Services::PlayerSaves::PlayerSaveJsonSerializer serializer;
    const auto loaded = serializer.Deserialize(serializer.Serialize(tree));
    ASSERT_TRUE(loaded.has_value());
    ASSERT_NO_THROW(validator.ValidateOrThrow(*loaded));
    const SeedBreedingSaveData& saved = *loaded->SeedBreeding;
    // One entry for each unlocked slot, not for the five possible ones.
    EXPECT_EQ(saved.Processes->size(), 3u);
    EXPECT_EQ(saved.Phase, 20) << "the root repeats slot 0";
    EXPECT_EQ(*saved.BaseSeedId, "") << "without its inputs";
    EXPECT_EQ(*saved.FailedPairs,
              (std::vector<std::optional<std::string>>{std::string("pea_shooter_seed|sun_gene_culture")}));

    // Inputs come back only when the catalogue names them; a recipe of its own makes the
    // other culture known.
    catalog->Recipes.push_back(MakeRecipe("melon_sun", melonSeed, otherCulture, frostSeed));
    // Build also replaces the service, so what is known about the frost seed further down has to
    // come from the save and not from the earlier crosses.
    Workbench& restored = Build();
    restored.RestoreSave(&*loaded->SeedBreeding);
    EXPECT_EQ(restored.UnlockedSlots(), 3);
    // The failure is still waiting to be collected, and the pair is remembered separately in the
    // list of failed pairs.
    EXPECT_TRUE(restored.GetProcess(0).IsFailedResult());
    EXPECT_EQ(restored.GetProcess(1).Phase, Phase::Ready);
    EXPECT_EQ(restored.GetProcess(1).ResultQuality, ItemQuality::Rare);
    EXPECT_EQ(restored.GetProcess(2).Phase, Phase::Processing);
    EXPECT_FLOAT_EQ(restored.GetProcess(2).RemainingTime, 25.0f);
    EXPECT_EQ(restored.GetProcess(2).GeneticMaterial, culture.get());
    EXPECT_TRUE(restored.IsKnownFailure(peaSeed.get(), otherCulture.get()));
    ItemQuality quality;
    ASSERT_TRUE(service->TryGetHighestDiscoveredQuality(frostSeed.get(), quality));
    EXPECT_EQ(quality, ItemQuality::Rare);
    // Captures the restored workbench and compares the texts. A saved field that the restore loses
    // or changes would show up here even if no check above names it.
    Infrastructure::Services::PlayerSaves::PlayerSaveData again;
    again.SeedBreeding = restored.CaptureSave();
    EXPECT_EQ(serializer.Serialize(again), serializer.Serialize(*loaded));
}

TEST_F(SeedBreedingWorkbenchTest, ARecipeOfNoSeedsStillSavesAResultOfOne) {
    // The catalogue holds this same recipe object, so the change reaches the service that SetUp
    // has already built.
    frostRecipe->ResultAmount = 0;
    Stock();
    ASSERT_EQ(Start(0, 1), Failure::None);
    // An amount of 0 is raised to 1 when the cross starts. The running cross then carries an
    // amount that the validator below accepts.
    EXPECT_EQ(workbench->ResultAmount(), 1);
    Infrastructure::Services::PlayerSaves::PlayerSaveData tree;
    tree.SeedBreeding = workbench->CaptureSave();
    EXPECT_NO_THROW(Infrastructure::Services::PlayerSaves::PlayerSaveValidator().ValidateOrThrow(tree));
}

} // namespace
