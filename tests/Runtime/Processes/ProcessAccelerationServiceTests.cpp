/*
 * Checks that applying an accelerator item moves a process forward by a share of the day, uses up
 * one item and announces it, or else changes nothing. Hold puts a stack into the first slot and
 * returns it for the call, and InSlot0 tells how many are left. Some tests call the service with a
 * scripted target, others go through a real plant pot. Both write to one shared log, which shows
 * the order of target, signal and checkpoint.
 */
#include <limits>

#include "Engine/Core/Errors.h"
#include "Runtime/GameSignals/ProcessAcceleratedSignal.h"
#include "Runtime/Plants/Growing/PotRig.h"

namespace {

using Runtime::Processes::ProcessAccelerationService;

// A process that records what it was asked and may refuse.
class ScriptedTarget final : public Runtime::Processes::IProcessAccelerationTarget {
public:
    bool Accelerable = true;
    bool Refuses = false;
    float Asked = 0;
    // Not owned, and null means no entry is written. Pointing it at the world's log puts the
    // target in sequence with the signal and the checkpoint.
    std::vector<std::string>* Log = nullptr;
    bool CanAccelerateProcess() const override { return Accelerable; }
    bool TryAdvanceProcess(float seconds) override {
        // Recorded before the answer, so a refused call leaves its seconds here too.
        Asked = seconds;
        if (Log) Log->push_back("target");
        return !Refuses;
    }
};

class AccelerationTest : public PotWorld {};

TEST_F(AccelerationTest, TheConstructorNamesTheFirstMissingService) {
    // Each call leaves out one argument and passes the other two, so the exception can only come
    // from that one.
    EXPECT_THROW(ProcessAccelerationService(nullptr, clock.get(), &requests), Engine::ArgumentNullError);
    EXPECT_THROW(ProcessAccelerationService(&bus, nullptr, &requests), Engine::ArgumentNullError);
    EXPECT_THROW(ProcessAccelerationService(&bus, clock.get(), nullptr), Engine::ArgumentNullError);
}

TEST_F(AccelerationTest, ThreeHoursTakeAnEighthOfTheDayWhateverItsLength) {
    // Three of 24 hours is 1/8, so the target is asked for 75, 150 and 10800 seconds.
    for (const float day : {600.0f, 1200.0f, 86400.0f}) {
        // Replaces the world's clock, so the service under test is built on the new one in each
        // pass and the fixture's own is left alone.
        clock = std::make_unique<Runtime::Environment::GameClock>(day, true, 1.0f);
        ProcessAccelerationService service(&bus, clock.get(), &requests);
        ScriptedTarget target;
        ASSERT_TRUE(service.TryApply(&target, interactor, Hold(catalyst.get(), 2)));
        EXPECT_FLOAT_EQ(target.Asked, day / 8.0f) << day;
        EXPECT_EQ(InSlot0(), 1);
    }
}

TEST_F(AccelerationTest, TheTargetsSaveComesBeforeTheSignalAndTheSignalBeforeTheCheckpoint) {
    PlantPot& pot = Growing();
    auto signal = bus.Subscribe<Runtime::GameSignals::ProcessAcceleratedSignal>(
        [&](const Runtime::GameSignals::ProcessAcceleratedSignal& s) {
            EXPECT_EQ(s.Accelerator, catalyst.get());
            EXPECT_EQ(s.Interactor, interactor);
            log.push_back("signal");
        });
    ScriptedTarget target;
    target.Log = &log;
    // Drops what growing the pot may have logged, so the comparison sees this one call.
    log.clear();
    ASSERT_TRUE(acceleration->TryApply(&target, interactor, Hold(catalyst.get())));
    EXPECT_EQ(log, (std::vector<std::string>{"target", "signal", "checkpoint"}));

    log.clear();
    ASSERT_TRUE(pot.TryUseItem(*interactor, Hold(catalyst.get())));
    EXPECT_EQ(log, (std::vector<std::string>{"signal", "checkpoint"})) << "a pot requests no save of its own";
    EXPECT_FLOAT_EQ(pot.GrowthElapsedTime(), Day / 8.0f);
    EXPECT_EQ(InSlot0(), 0);
}

TEST_F(AccelerationTest, APotWithLessTimeLeftRipensAndUsesTheItem) {
    PlantPot& pot = Growing();
    // Only 10 seconds of growth are left, less than the eighth of a day the item gives. Growth has
    // to stop at Day, and the item is still spent in full.
    clock->AdvanceRealTime(Day - 10.0f);
    ASSERT_TRUE(pot.TryUseItem(*interactor, Hold(catalyst.get())));
    EXPECT_TRUE(pot.IsReadyToHarvest());
    EXPECT_FLOAT_EQ(pot.GrowthElapsedTime(), Day);
    EXPECT_EQ(InSlot0(), 0);
}

TEST_F(AccelerationTest, RefusalsKeepTheItemInItsSlot) {
    struct Case {
        const char* name;
        bool accelerable;
        bool refuses;
        const Config::Inventory::Item::InventoryItemConfig* item;
        float hours;
    };
    for (const Case c : {Case{"nothing to speed up", false, false, catalyst.get(), 3},
                         Case{"the target refuses", true, true, catalyst.get(), 3},
                         Case{"a subclass", true, false, derived.get(), 3},
                         Case{"not an accelerator", true, false, soil.get(), 3},
                         Case{"no hours", true, false, catalyst.get(), 0},
                         Case{"endless hours", true, false, catalyst.get(), std::numeric_limits<float>::infinity()}}) {
        // The catalyst is shared by the whole fixture, so its hours are written anew for every
        // case, including those that expect the normal 3.
        catalyst->ReductionHours = c.hours;
        ScriptedTarget target;
        target.Accelerable = c.accelerable;
        target.Refuses = c.refuses;
        log.clear();
        const Runtime::Inventory::InventorySlot held = Hold(c.item, 2);
        EXPECT_FALSE(acceleration->TryApply(&target, interactor, held)) << c.name;
        Runtime::Inventory::InventorySlot slot;
        inventory->TryGetSlot(0, slot);
        EXPECT_EQ(slot, held) << c.name << ": the very stack stays in its slot";
        // The target's Log stays null here, so an empty log means that neither a signal nor a
        // checkpoint was sent.
        EXPECT_EQ(log, std::vector<std::string>{}) << c.name;
    }
    // The last case left the hours infinite, which is refused anyway. Putting 3 back makes the
    // missing target, interactor or item the only reason for the refusals below.
    catalyst->ReductionHours = 3;
    ScriptedTarget target;
    EXPECT_FALSE(acceleration->TryApply(nullptr, interactor, Hold(catalyst.get())));
    EXPECT_FALSE(acceleration->TryApply(&target, nullptr, Hold(catalyst.get())));
    EXPECT_FALSE(acceleration->TryApply(&target, interactor, Runtime::Inventory::InventorySlot()));
}

TEST_F(AccelerationTest, ARipePotRefusesTheAcceleratorAndKeepsIt) {
    PlantPot& pot = Growing();
    clock->AdvanceRealTime(Day);
    EXPECT_FALSE(pot.CanUseItem(*interactor, Hold(catalyst.get())));
    // Called even though CanUseItem said no: TryUseItem has to refuse by itself and must not rely
    // on the caller asking first.
    EXPECT_FALSE(pot.TryUseItem(*interactor, Hold(catalyst.get())));
    EXPECT_EQ(InSlot0(), 1);
}

} // namespace
