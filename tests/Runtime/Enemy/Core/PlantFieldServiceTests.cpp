/*
 * Checks how the field finds the first living plant in front of a zombie. Places are registered
 * under their lane and column; a query starts at the zombie's column, goes down towards column 0
 * and asks the places it meets for their plant. The fakes let a test set the cell, the plant and
 * whether it lives. The remaining tests cover places that are off the field, share a cell, move,
 * unregister or are freed.
 */
#include <gtest/gtest.h>

#include <deque>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Engine/Host.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Runtime/Enemy/Core/IPlantFieldSlot.h"
#include "Runtime/Enemy/Core/IPlantTarget.h"
#include "Runtime/Enemy/Core/PlantFieldService.h"

namespace {

using Runtime::Enemy::Core::IPlantFieldService;
using Runtime::Enemy::Core::IPlantFieldSlot;
using Runtime::Enemy::Core::IPlantTarget;
using Runtime::Enemy::Core::PlantFieldService;

struct FakePlant final : IPlantTarget {
    bool Alive = true;
    bool IsAlive() const override { return Alive; }
    void ApplyDamage(float) override {}
    // The plant gives no position of its own, so the lookups here can succeed only by the cell of
    // the place that holds it.
    int LaneIndex() const override { return -1; }
    int ColumnIndex() const override { return -1; }
    Engine::Transform* TargetTransform() const override { return nullptr; }
    Engine::GameObject* TargetSceneObject() const override { return nullptr; }
};

struct FakeSlot final : IPlantFieldSlot {
    int Lane = 0;
    int Column = 0;
    FakePlant* Plant = nullptr;
    int Asked = 0;
    int LaneIndex() const override { return Lane; }
    int ColumnIndex() const override { return Column; }
    bool TryGetPlant(IPlantTarget*& plant) override {
        ++Asked;
        plant = Plant;
        return Plant != nullptr;
    }
};

class PlantFieldServiceTest : public ::testing::Test {
protected:
    PlantFieldService field;
    // A deque keeps existing elements where they are when one is added at the end. The slots point
    // at plants and the field at slots, so a vector that reallocates would leave those pointers
    // dangling.
    std::deque<FakePlant> plants;
    std::deque<FakeSlot> slots;

    FakeSlot& Slot(int lane, int column, bool withPlant = true, bool alive = true) {
        FakePlant* plant = nullptr;
        if (withPlant) {
            plants.emplace_back();
            plants.back().Alive = alive;
            plant = &plants.back();
        }
        FakeSlot& slot = slots.emplace_back();
        slot.Lane = lane;
        slot.Column = column;
        slot.Plant = plant;
        // Registration comes after the slot is filled in because the field files it under the lane
        // and column it reports at that moment.
        field.RegisterPlace(&slot);
        return slots.back();
    }

    IPlantTarget* Ahead(int lane, int column) {
        // The pointer starts as a non-null marker that is never dereferenced. If a failed lookup
        // left it untouched, the comparison below would notice, so a miss must write null.
        IPlantTarget* plant = reinterpret_cast<IPlantTarget*>(0x1);
        const bool found = field.TryGetFirstPlantAhead(lane, column, plant);
        EXPECT_EQ(found, plant != nullptr);
        return plant;
    }
};

TEST_F(PlantFieldServiceTest, PlacesOffTheFieldAreNeverStoredAndLaneMinusOneFindsNothing) {
    const struct {
        int Lane, Column;
    } offField[] = {{-1, 0}, {0, -1}, {-1, -1}};
    for (const auto& c : offField) Slot(c.Lane, c.Column);
    // Null is accepted by all three calls and changes nothing, as the lane count of 0 below
    // confirms.
    field.RegisterPlace(nullptr);
    field.UnregisterPlace(nullptr);
    field.NotifyPlaceChanged(nullptr);
    EXPECT_EQ(field.LaneCount(), 0);
    EXPECT_EQ(Ahead(-1, IPlantFieldService::AnyColumn), nullptr);
    EXPECT_EQ(Ahead(0, IPlantFieldService::AnyColumn), nullptr);
}

TEST_F(PlantFieldServiceTest, TheLaterRegistrationWinsAndSurvivesTheEarliersRemoval) {
    FakeSlot& earlier = Slot(1, 4);
    FakeSlot& later = Slot(1, 4);
    EXPECT_EQ(Ahead(1, 4), later.Plant);
    // The cell now belongs to the later place, so removing the earlier one must compare places and
    // not just empty the cell.
    field.UnregisterPlace(&earlier);
    EXPECT_EQ(Ahead(1, 4), later.Plant);
    EXPECT_EQ(field.LaneCount(), 1);
}

TEST_F(PlantFieldServiceTest, UnregisteringTheLastPlaceOfALaneRemovesTheLane) {
    FakeSlot& first = Slot(2, 0);
    FakeSlot& second = Slot(2, 3);
    // The lane must survive this removal, since column 3 is still taken; it goes only with the
    // second one.
    field.UnregisterPlace(&first);
    EXPECT_EQ(field.LaneCount(), 1);
    field.UnregisterPlace(&second);
    EXPECT_EQ(field.LaneCount(), 0);
    EXPECT_EQ(Ahead(2, IPlantFieldService::AnyColumn), nullptr);
}

TEST_F(PlantFieldServiceTest, FindsTheNearestLivingPlantNotPastTheZombie) {
    struct Case {
        const char* Name;
        int Current;
        int Expected; // column of the plant found, -1 for none
    };
    // Columns 0, 2 and 3 hold living plants; 1 is empty; 4 holds a dead one; 5 none.
    Slot(0, 0);
    Slot(0, 1, false);
    Slot(0, 2);
    Slot(0, 3);
    Slot(0, 4, true, false);
    // From column 1, which is empty, the search steps down to 0; from 4, whose plant is dead, to
    // 3. AnyColumn starts beyond the last place and so also ends at 3, while PastEveryColumn finds
    // nothing even though living plants stand in the lane.
    const Case cases[] = {
        {"current 2 gives 2", 2, 2},
        {"the empty cell is skipped", 1, 0},
        {"the dead plant is skipped", 4, 3},
        {"a zombie past every column", IPlantFieldService::PastEveryColumn, -1},
        {"a lane without column points", IPlantFieldService::AnyColumn, 3},
        {"at the house", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        IPlantTarget* found = Ahead(0, c.Current);
        if (c.Expected < 0) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        // The slots were added in column order from 0, so the expected column also serves as the
        // index.
        EXPECT_EQ(found, slots[static_cast<std::size_t>(c.Expected)].Plant);
    }
}

TEST_F(PlantFieldServiceTest, ANotifiedPlaceIsStoredUnderItsNewCellAndKeptUnderItsOld) {
    FakeSlot& moving = Slot(0, 1);
    // Changing the column alone tells the field nothing; the place is found under column 5 only
    // after the notification.
    moving.Column = 5;
    field.NotifyPlaceChanged(&moving);
    EXPECT_EQ(Ahead(0, 5), moving.Plant);
    // Its old cell still answers through it, as the contract says.
    EXPECT_EQ(Ahead(0, 1), moving.Plant);
}

// A place that is a scene object and is freed without unregistering reads as missing.
class SlotBehaviour final : public Engine::Behaviour, public IPlantFieldSlot {
public:
    FakePlant* Plant = nullptr;
    int LaneIndex() const override { return 0; }
    int ColumnIndex() const override { return 0; }
    bool TryGetPlant(IPlantTarget*& plant) override {
        plant = Plant;
        return Plant != nullptr;
    }
};

TEST(PlantFieldServiceSceneTest, AFreedPlaceReadsAsMissing) {
    TestSupport::PhysicsHost host;
    host.Scenes().Register("Field", [](Engine::Scene&) {});
    host.Scenes().LoadScene("Field");
    auto& object = host.Scenes().ActiveScene()->CreateGameObject("Place");
    FakePlant plant;
    auto& slot = object.AddComponent<SlotBehaviour>();
    slot.Plant = &plant;
    PlantFieldService field;
    field.RegisterPlace(&slot);
    IPlantTarget* found = nullptr;
    EXPECT_TRUE(field.TryGetFirstPlantAhead(0, 0, found));
    // The plant is a local that stays alive, so the failed lookup below can come only from the
    // loss of its place, which was never unregistered.
    Engine::Destroy(object);
    host.RunFrames(1, 1.0f / 60.0f);
    EXPECT_FALSE(field.TryGetFirstPlantAhead(0, 0, found));
    // The first lookup left the plant in found, so null here shows that the failed one cleared it.
    EXPECT_EQ(found, nullptr);
}

} // namespace
