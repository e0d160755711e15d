/*
 * Exercises the growth arithmetic of a recipe and the life of a plant pot that follows it, from
 * soil and seed through ripening to harvest and save. The tests build on the PotWorld fixture:
 * items go into the pot through the interactor's selected inventory slot, and time comes from the
 * game clock or from direct calls that advance the pot. Save requests and signals that a test
 * subscribes to are written into one shared log, so a single comparison checks both what happened
 * and in which order. That log already holds entries from the setup steps, so tests clear it just
 * before the action they check.
 */
#include <cmath>
#include <limits>

#include "Engine/Core/Errors.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Runtime/GameSignals/PlantPotHarvestedSignal.h"
#include "Runtime/GameSignals/PlantPotSeedPlantedSignal.h"
#include "Runtime/Plants/Growing/IPlantHarvestGate.h"
#include "Runtime/Plants/Growing/PotRig.h"

#include <array>

namespace {

using Config::Inventory::Item::ItemQuality;
using Runtime::Environment::GameDuration;
using Runtime::Environment::GameDurationMode;
using Runtime::Environment::GameDurationUnit;
using Runtime::Plants::Growing::PlantPotInitialState;
using PotSave = Infrastructure::Services::PlayerSaves::PlantPotSaveData;

// A duration in game hours, which the recipe turns into real seconds by the day length it is
// given: 2 hours on a 1200 s day are 2 * 3600 * 1200 / 86400 = 100 s.
GameDuration Hours(float hours) { return {GameDurationMode::GameTime, GameDurationUnit::Hours, hours}; }

// Adds nothing to PotWorld; a separate type is needed because googletest groups tests by fixture
// class.
class PlantGrowthRecipeTest : public PotWorld {};

// A stage scales with the day length: 8 hours are 400 s on a 1200 s day and 28800 s on an 86400 s
// day, so three stages fill exactly one day in both cases.
TEST_F(PlantGrowthRecipeTest, TheDefaultRecipeGrowsOneGameDayInThreeEqualStages) {
    Recipe recipe;
    for (const float day : {1200.0f, 86400.0f}) {
        EXPECT_FLOAT_EQ(recipe.GetTotalDuration(day), day) << day;
        EXPECT_FLOAT_EQ(recipe.ResolveStageDuration(1, day), 8.0f * 3600.0f * day / 86400.0f) << day;
    }
    // A stage of zero hours still resolves to a small positive time, so a stage's length never
    // reads as 0 here.
    recipe.StageDurations = {Hours(0), Hours(2)};
    EXPECT_FLOAT_EQ(recipe.ResolveStageDuration(0, Day), 0.01f) << "a 0 duration counts 0.01";
    // With no stages left, the total and the stage duration are 0 and the visible index is -1, the
    // same index as before the first stage has ended.
    recipe.StageDurations.clear();
    EXPECT_EQ(recipe.GetTotalDuration(Day), 0.0f);
    EXPECT_EQ(recipe.GetVisibleStageIndex(5.0f, Day), -1);
    EXPECT_EQ(recipe.GetCurrentStageDuration(5.0f, Day), 0.0f);
}

// The visible index is that of the last stage that has ended, so it trails the running stage by
// one. A boundary belongs to the next stage: at 400 s stage 0 becomes visible and the time in the
// stage restarts at 0.
TEST_F(PlantGrowthRecipeTest, StageTimesFollowTheFirstStageNotYetEnded) {
    Recipe recipe;  // three stages of 400 s on a 1200 s day
    struct Case {
        float elapsed;
        int visible;
        float inStage;
    };
    // The last two cases lie at and past the 1200 s total: no stage follows, so the visible index
    // stays at 2 and the time in the stage stops at the full 400 s instead of growing on.
    for (const Case c : {Case{0, -1, 0}, Case{399, -1, 399}, Case{400, 0, 0}, Case{799, 0, 399}, Case{800, 1, 0},
                         Case{1199, 1, 399}, Case{1200, 2, 400}, Case{5000, 2, 400}}) {
        EXPECT_EQ(recipe.GetVisibleStageIndex(c.elapsed, Day), c.visible) << c.elapsed;
        EXPECT_NEAR(recipe.GetCurrentStageElapsedTime(c.elapsed, Day), c.inStage, 0.01f) << c.elapsed;
        EXPECT_NEAR(recipe.GetCurrentStageDuration(c.elapsed, Day), 400.0f, 0.01f) << c.elapsed;
    }
    // Both an index below the range and an index with no template behind it give null; the default
    // recipe has three durations but no templates.
    EXPECT_EQ(recipe.GetStageTemplate(-1), nullptr);
    EXPECT_EQ(recipe.GetStageTemplate(0), nullptr);
}

// The pot's stage index with as many templates as stages, fewer, and none.
TEST_F(PlantGrowthRecipeTest, ThePotShowsTheVisibleStageClampedToItsTemplates) {
    // The builder does nothing, as only the presence, index and parent of the visual matter here.
    const auto stage = [](const char* name) { return std::make_unique<Engine::Template>(name, [](Engine::GameObject&) {}); };
    const auto templateA = stage("Stage A"), templateB = stage("Stage B"), templateC = stage("Stage C");
    const Engine::Template* a = templateA.get();
    const Engine::Template* b = templateB.get();
    const Engine::Template* c = templateC.get();
    struct Case {
        std::vector<const Engine::Template*> templates;
        std::vector<int> expected;  // after 0, 500, 900 s and once ripe
    };
    // With the single template a, the recipe's visible stages 0, 1 and 2 all show template 0,
    // because the index is clamped to the last template. With no templates the index stays at -1
    // even when the pot is ripe.
    for (const Case& k : {Case{{a, b, c}, {-1, 0, 1, 2}}, Case{{a}, {-1, 0, 0, 0}}, Case{{}, {-1, -1, -1, -1}}}) {
        peaRecipe->StageTemplates = k.templates;
        // The recipe is changed before the pot is made and planted, and each case gets a new pot
        // that starts from zero growth.
        PlantPot& pot = Growing();
        std::vector<int> seen{pot.CurrentStageIndex()};
        clock->AdvanceRealTime(500.0f);
        seen.push_back(pot.CurrentStageIndex());
        clock->AdvanceRealTime(400.0f);
        seen.push_back(pot.CurrentStageIndex());
        // 500 + 400 + 400 = 1300 s, which is past the 1200 s total, so the pot must be ripe by
        // now.
        clock->AdvanceRealTime(400.0f);
        ASSERT_TRUE(pot.IsReadyToHarvest());
        seen.push_back(pot.CurrentStageIndex());
        EXPECT_EQ(seen, k.expected) << k.templates.size() << " templates";
        EXPECT_EQ(pot.CurrentStageVisual() != nullptr, !k.templates.empty());
        if (!k.templates.empty()) {
            EXPECT_EQ(pot.CurrentStageVisual()->GetTransform().Parent(), &pot.GetTransform());
        }
    }
}

// Hour skips count in game time, so the same 24 hours ripen the pot whether the day lasts 600 or
// 3600 s: 23.5 hours are 587.5 s of the first and 3525 s of the second.
TEST_F(PlantGrowthRecipeTest, OneGameDayOfHourSkipsRipensThePotAtEitherDayLength) {
    for (const float day : {600.0f, 3600.0f}) {
        clock = std::make_unique<Runtime::Environment::GameClock>(day, true, 1.0f);
        // The acceleration service was given a pointer to the earlier clock, so it is rebuilt on
        // the new one before a pot receives both.
        acceleration = std::make_unique<Runtime::Processes::ProcessAccelerationService>(&bus, clock.get(), &requests);
        PlantPot& pot = Growing();
        ASSERT_TRUE(clock->TrySkipHours(23.5f));
        EXPECT_FALSE(pot.IsReadyToHarvest()) << day;
        EXPECT_NEAR(pot.GrowthProgress(), 23.5f / 24.0f, 1e-3f) << day;
        ASSERT_TRUE(clock->TrySkipHours(0.5f));
        EXPECT_TRUE(pot.IsReadyToHarvest()) << day;
        EXPECT_FLOAT_EQ(pot.GrowthElapsedTime(), day);
        EXPECT_EQ(pot.GrowthProgress(), 1.0f);
    }
}

// A total of 0 is already reached at the first advance, however small. Progress stays at 0 even
// though the pot is ripe, so callers must read ripeness from IsReadyToHarvest and not from a
// progress of 1.
TEST_F(PlantGrowthRecipeTest, ARecipeWithoutStagesRipensAtTheFirstAdvanceAndReadsNoProgress) {
    peaRecipe->StageDurations.clear();
    PlantPot& pot = Growing();
    clock->AdvanceRealTime(0.1f);
    EXPECT_TRUE(pot.IsReadyToHarvest());
    EXPECT_EQ(pot.GrowthProgress(), 0.0f);
}

class PlantPotTest : public PotWorld {
protected:
    enum class State { Empty, Soiled, Growing, Ripe };
    // Makes a new pot and takes it through the steps in order, since a seed is accepted only once
    // there is soil. The ripe state advances the shared clock by a whole day, which equals the
    // default recipe's 1200 s. The items pass through slot 0 and leave save requests in the log.
    PlantPot& InState(State state) {
        PlantPot& pot = Constructed(Pot());
        if (state != State::Empty) Use(pot, soil.get());
        if (state == State::Growing || state == State::Ripe) Use(pot, peaSeed.get());
        if (state == State::Ripe) clock->AdvanceRealTime(Day);
        return pot;
    }
};

// Each item is tried in each of the four states, and CanUseItem must agree with what TryUseItem
// then does.
TEST_F(PlantPotTest, EachItemKindIsTakenOnlyWhereItsStepIs) {
    struct Case {
        const char* name;
        const Config::Inventory::Item::InventoryItemConfig* item;
        bool empty, soiled, growing, ripe;
    };
    // The melon seed belongs to a recipe in the pot's extra list, so planting is not tied to the
    // main recipe. The subclass is refused even by a growing pot, though it has the same item type
    // as the accepted accelerator.
    for (const Case c : {Case{"soil", soil.get(), true, false, false, false},
                         Case{"another recipe's seed", melonSeed.get(), false, true, false, false},
                         Case{"accelerator", catalyst.get(), false, false, true, false},
                         Case{"accelerator subclass", derived.get(), false, false, false, false},
                         Case{"plant", pea.get(), false, false, false, false}}) {
        int index = 0;
        for (const State state : {State::Empty, State::Soiled, State::Growing, State::Ripe}) {
            // The index is raised here, so the messages below number the states from 1 (empty) to
            // 4 (ripe).
            const bool expected = std::array{c.empty, c.soiled, c.growing, c.ripe}[index++];
            PlantPot& pot = InState(state);
            EXPECT_EQ(pot.CanUseItem(*interactor, Hold(c.item, 2)), expected) << c.name << " state " << index;
            // Taken before the use, so that a refused item can be shown to leave every compared
            // field of the record as it was.
            const PotSave before = pot.CaptureSave("p");
            log.clear();
            EXPECT_EQ(Use(pot, c.item, 2), expected) << c.name << " state " << index;
            // Two items are held, so a use that took the whole stack would leave 0 and be told
            // apart from one that took a single item.
            EXPECT_EQ(InSlot0(), expected ? 1 : 2) << c.name << " takes one item or none";
            if (!expected) {
                EXPECT_EQ(pot.CaptureSave("p"), before) << c.name << " leaves the pot unchanged";
                EXPECT_TRUE(log.empty());
            }
        }
    }
}

// The signal must come before the save request. The seed held also decides the active recipe, here
// the melon's and not the pot's main one.
TEST_F(PlantPotTest, PlantingTakesTheSeedsQualityAndRecipeAndAnnouncesItBeforeTheSave) {
    PlantPot& pot = InState(State::Soiled);
    auto planted = bus.Subscribe<Runtime::GameSignals::PlantPotSeedPlantedSignal>(
        [&](const Runtime::GameSignals::PlantPotSeedPlantedSignal& signal) {
            EXPECT_EQ(signal.Pot, &pot);
            EXPECT_EQ(signal.SeedItem, melonSeed.get());
            log.push_back("planted");
        });
    log.clear();
    ASSERT_TRUE(pot.TryUseItem(*interactor, Hold(melonSeed.get(), 1, ItemQuality::Epic)));
    EXPECT_EQ(log, (std::vector<std::string>{"planted", "save"}));
    EXPECT_EQ(pot.ActiveRecipe(), melonRecipe.get());
    EXPECT_EQ(pot.SeedQuality(), ItemQuality::Epic);
    clock->AdvanceRealTime(Day);
    // Slot 0 is emptied so that the harvested melon lands there, where its quality is read below.
    inventory->RestoreSlot(0, nullptr, 0);
    ASSERT_TRUE(pot.TryInteract(*interactor));
    EXPECT_EQ(inventory->CountItem(melon.get()), 1);
    Runtime::Inventory::InventorySlot slot;
    inventory->TryGetSlot(0, slot);
    EXPECT_EQ(slot.Stack().Quality(), ItemQuality::Epic) << "the harvest keeps the seed's quality";
}

// A harvest asks for an immediate save, unlike planting, which asks for a regular one. The soil
// goes with the plant, so the next cycle starts from soil again.
TEST_F(PlantPotTest, HarvestEmptiesThePotAnnouncesItAndSavesAtOnce) {
    PlantPot& pot = InState(State::Ripe);
    auto harvested = bus.Subscribe<Runtime::GameSignals::PlantPotHarvestedSignal>(
        [&](const Runtime::GameSignals::PlantPotHarvestedSignal&) { log.push_back("harvested"); });
    inventory->RestoreSlot(0, nullptr, 0);
    log.clear();
    ASSERT_TRUE(pot.TryInteract(*interactor));
    EXPECT_EQ(log, (std::vector<std::string>{"harvested", "immediate"}));
    EXPECT_FALSE(pot.HasSoil() || pot.HasSeed() || pot.IsReadyToHarvest());
    EXPECT_EQ(pot.GrowthElapsedTime(), 0.0f);
    EXPECT_EQ(pot.CurrentStageVisual(), nullptr);
    EXPECT_FALSE(pot.TryInteract(*interactor)) << "an empty pot has nothing to give";
}

TEST_F(PlantPotTest, AHarvestIntoAFullInventoryIsRefusedAndThePotStaysRipe) {
    PlantPot& pot = InState(State::Ripe);
    // One slot holding a full stack of 20 soil leaves no room for a pea shooter. The refusal must
    // come before the pot is emptied, or the plant would be lost.
    inventory->ConfigureSlots(1, 1);
    inventory->RestoreSlot(0, soil.get(), 20);
    EXPECT_FALSE(pot.TryInteract(*interactor));
    EXPECT_TRUE(pot.IsReadyToHarvest());
    EXPECT_EQ(inventory->CountItem(pea.get()), 0);
}

// A component that lets a test switch harvesting on or off; it refuses until told otherwise.
class TestGate final : public Engine::Behaviour, public Runtime::Plants::Growing::IPlantHarvestGate {
public:
    bool Allows = false;
    bool CanHarvest() const override { return Allows; }
};

TEST_F(PlantPotTest, AHarvestGateOnThePotDecidesTheHarvest) {
    for (const bool allows : {false, true}) {
        PlantPot& pot = InState(State::Ripe);
        // The gate is attached after the pot was constructed and has ripened, so the pot has to
        // take account of a gate that joins its object late.
        pot.GetGameObject().AddComponent<TestGate>().Allows = allows;
        inventory->RestoreSlot(0, nullptr, 0);
        EXPECT_EQ(pot.IsHarvestAllowed(), allows);
        EXPECT_EQ(pot.TryInteract(*interactor), allows);
        EXPECT_EQ(pot.IsReadyToHarvest(), !allows);
    }
}

TEST_F(PlantPotTest, AdvancesThatAreNotPositiveAndFiniteAreRefused) {
    PlantPot& pot = InState(State::Growing);
    // NaN needs its own case because every ordered comparison with it is false, so a test for
    // seconds <= 0 would let it through.
    for (const float seconds : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        EXPECT_FALSE(pot.TryAdvanceProcess(seconds)) << seconds;
    }
    EXPECT_EQ(pot.GrowthElapsedTime(), 0.0f);
    EXPECT_TRUE(pot.TryAdvanceProcess(10.0f));
    EXPECT_FLOAT_EQ(pot.GrowthElapsedTime(), 10.0f);
    // An advance far beyond the remaining 1190 s is accepted and simply finishes the growth.
    EXPECT_TRUE(pot.TryAdvanceProcess(5000.0f));
    EXPECT_TRUE(pot.IsReadyToHarvest());
    EXPECT_FALSE(pot.TryAdvanceProcess(1.0f)) << "a ripe pot has nothing to speed up";
}

// Construct rejects a null service with an error whose text names the parameter, so a wiring
// mistake can be traced to its cause.
TEST_F(PlantPotTest, ConstructNamesTheMissingService) {
    PlantPot& pot = Pot();
    try {
        pot.Construct(&requests, nullptr, acceleration.get(), &bus);
        FAIL();
    } catch (const Engine::ArgumentNullError& error) {
        EXPECT_NE(std::string(error.what()).find("gameClock"), std::string::npos);
    }
    EXPECT_THROW(pot.Construct(&requests, clock.get(), nullptr, &bus), Engine::ArgumentNullError);
}

TEST_F(PlantPotTest, AScenePotMayStartRipe) {
    PlantPot& pot = Pot();
    // The initial state is set before Construct, which applies it; this is why the pot comes from
    // Pot() and not from InState().
    pot.InitialState = PlantPotInitialState::ReadyToHarvest;
    Constructed(pot);
    EXPECT_TRUE(pot.HasSoil() && pot.HasSeed() && pot.IsReadyToHarvest());
    EXPECT_FLOAT_EQ(pot.GrowthElapsedTime(), Day);
    inventory->RestoreSlot(0, nullptr, 0);
    EXPECT_TRUE(pot.TryInteract(*interactor));
}

// The grown plant's id picks the recipe, and an unknown id falls back to the pot's main recipe.
// Elapsed time is brought into the range from 0 to the recipe's total: -50 becomes 0 and 9000
// becomes 1200.
TEST_F(PlantPotTest, RestoresMendWhatTheRecordCannotMean) {
    struct Case {
        const char* name;
        PotSave saved;
        bool ripe;
        float elapsed;
        const Recipe* recipe;
    };
    const auto record = [](const char* grown, bool soilIn, bool seedIn, bool ready, float elapsed) {
        PotSave s;
        s.ObjectId = std::string("pot");
        s.GrownPlantItemId = std::string(grown);
        s.HasSoil = soilIn;
        s.HasSeed = seedIn;
        s.IsReadyToHarvest = ready;
        s.GrowthElapsedTime = elapsed;
        return s;
    };
    // Ripeness needs both soil and seed: 9000 s with both ripens the pot although its flag is
    // false, while a missing soil overrides a flag that is true. With both present the flag is
    // enough, so a pot saved as ripe at 100 s stays ripe and keeps its 100 s.
    for (const Case& c : {Case{"negative time", record("watermelon", true, true, false, -50), false, 0, melonRecipe.get()},
                          Case{"unknown grown id", record("retired", true, true, false, 10), false, 10, peaRecipe.get()},
                          Case{"past the total with soil and seed", record("pea_shooter", true, true, false, 9000), true, Day,
                               peaRecipe.get()},
                          Case{"past the total without a seed", record("pea_shooter", true, false, false, 9000), false,
                               Day, peaRecipe.get()},
                          Case{"past the total without soil", record("pea_shooter", false, true, true, 9000), false,
                               Day, peaRecipe.get()},
                          Case{"ripe before the total", record("pea_shooter", true, true, true, 100), true, 100,
                               peaRecipe.get()}}) {
        PlantPot& pot = Constructed(Pot());
        // Constructing may have written to the log, so it is cleared to leave only what the
        // restore itself does.
        log.clear();
        pot.RestoreSave(&c.saved);
        EXPECT_EQ(pot.IsReadyToHarvest(), c.ripe) << c.name;
        EXPECT_FLOAT_EQ(pot.GrowthElapsedTime(), c.elapsed) << c.name;
        EXPECT_EQ(pot.ActiveRecipe(), c.recipe) << c.name;
        EXPECT_TRUE(log.empty()) << c.name << ": a restore requests nothing";
    }
}

TEST_F(PlantPotTest, EveryStateRoundTripsThroughTheSaveFile) {
    Infrastructure::Services::PlayerSaves::PlayerSaveData tree;
    std::vector<PlantPot*> pots;
    for (const State state : {State::Empty, State::Soiled, State::Growing, State::Ripe}) {
        PlantPot& pot = InState(state);
        if (state == State::Growing) clock->AdvanceRealTime(0.0f), pot.TryAdvanceProcess(123.0f);
        pots.push_back(&pot);
    }
    for (std::size_t i = 0; i < pots.size(); ++i) {
        // The caller supplies the id, and the pots are stored in order, so record i belongs to pot
        // i when they are read back.
        tree.PlantPots->emplace_back(pots[i]->CaptureSave("pot-" + std::to_string(i)));
    }
    Infrastructure::Services::PlayerSaves::PlayerSaveValidator validator;
    // The validator runs on both sides of the text form: first on what the pots captured, then on
    // what the serializer read back.
    ASSERT_NO_THROW(validator.ValidateOrThrow(tree));
    Infrastructure::Services::PlayerSaves::PlayerSaveJsonSerializer serializer;
    const auto loaded = serializer.Deserialize(serializer.Serialize(tree));
    ASSERT_TRUE(loaded.has_value());
    ASSERT_NO_THROW(validator.ValidateOrThrow(*loaded));
    for (std::size_t i = 0; i < pots.size(); ++i) {
        PlantPot& fresh = Constructed(Pot());
        fresh.RestoreSave(&*(*loaded->PlantPots)[i]);
        // Both captures get the same id, so a difference can come only from the state of the pots.
        EXPECT_EQ(fresh.CaptureSave("pot-" + std::to_string(i)), pots[i]->CaptureSave("pot-" + std::to_string(i))) << i;
    }
}

} // namespace
