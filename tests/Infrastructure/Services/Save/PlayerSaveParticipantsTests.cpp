// What the player's own sections do with records the inventory and the garden have no room
// for: they are not applied, and the log names the member, so nothing vanishes unheard.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Infrastructure/Services/Save/PlayerInventorySaveParticipant.h"
#include "Infrastructure/Services/Save/PlayerTransformSaveParticipant.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySaveMapper.h"
#include "Runtime/Player/PlayerSaveTarget.h"

namespace {

using namespace Infrastructure::Services::Save;
namespace PlayerSaves = Infrastructure::Services::PlayerSaves;

// The index is stored as given, with no range check, so the tests can make records that no
// inventory could hold.
PlayerSaves::InventorySlotSaveData Slot(int index, const std::string& id, int amount) {
    PlayerSaves::InventorySlotSaveData slot;
    slot.SlotIndex = index;
    slot.ItemId = id;
    slot.Amount = amount;
    return slot;
}

// Mixes two usable records with two outside the inventory, to show that a bad record is dropped
// alone and those after it are still restored.
TEST(PlayerInventorySaveParticipant, ASlotTheInventoryDoesNotHaveIsSkippedWithOneWarningNamingIt) {
    auto soil = std::make_shared<Config::Inventory::Item::InventoryItemConfig>();
    soil->SetName("Items/Soil");
    soil->Id = "soil";
    soil->Stackable = true;
    soil->MaxStack = 20;
    SaveContentCatalog catalog;
    catalog.Configure({soil}, {}, nullptr);
    Runtime::Inventory::Inventory inventory;
    Runtime::Inventory::InventorySaveMapper mapper;
    PlayerInventorySaveParticipant participant(&inventory, &catalog, &mapper);
    // Read from the inventory so that the boundary records below follow its real size.
    const int slots = inventory.SlotsLength();

    PlayerSaves::PlayerSaveData tree;
    tree.Inventory->Slots->push_back(Slot(0, "soil", 2));
    tree.Inventory->Slots->push_back(Slot(1000000, "soil", 5));
    // Valid indexes run from 0 to slots - 1, so this is the first one outside, and the next record
    // uses the last one inside. An off-by-one in the range check would fail on one of the pair.
    tree.Inventory->Slots->push_back(Slot(slots, "soil", 7));
    tree.Inventory->Slots->push_back(Slot(slots - 1, "soil", 3));
    // The capture has to be in place before RestoreState, or the warnings would be missed.
    Engine::CaptureLogScope log;
    participant.RestoreState(tree);

    // 2 from slot 0 and 3 from the last slot make 5; the skipped amounts 5 and 7 are not moved to
    // another slot.
    EXPECT_EQ(inventory.CountItem(soil.get()), 5) << "the two slots the inventory has";
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Warning), 2u);
    // The number in brackets is the record's position in the saved list, not its slot index: the
    // record for slot 1000000 is second in the list, hence Slots[1].
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Inventory.Slots[1].SlotIndex is 1000000"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Inventory.Slots[2].SlotIndex is " + std::to_string(slots) + ", outside the inventory's " +
                                 std::to_string(slots) + " slots; its record is skipped."));
}

// Loads a scene with one player at a known pose, so a test can tell an applied position from one
// that was left alone.
class PlayerTransformSaveParticipantTest : public ::testing::Test {
protected:
    static constexpr glm::vec3 Start{-2.5f, 0.1f, -7.9f};

    void SetUp() override {
        host.Scenes().Register("T", [this](Engine::Scene& scene) {
            auto& player = scene.CreateGameObject("Player");
            player.GetTransform().SetPosition(Start);
            target = &player.AddComponent<Runtime::Player::PlayerSaveTarget>();
        });
        host.Scenes().LoadScene("T");
    }

    Engine::Host host;
    Runtime::Player::PlayerSaveTarget* target = nullptr;
};

TEST_F(PlayerTransformSaveParticipantTest, APoseOutsideTheGardenIsNotAppliedAndNamed) {
    using P = PlayerTransformSaveParticipant;
    struct Case {
        const char* Name;
        glm::vec3 Saved;
        bool Applied;
    };
    // The limits themselves are allowed, as the two corner cases show, while 0.01 below MinY is
    // already refused. Each refused case breaks a single axis and keeps the others in range, so
    // every side of the box is tested separately, apart from MinY, which has two cases.
    const Case cases[] = {
        {"in the garden", {3.0f, 0.1f, 4.0f}, true},
        {"on the cellar floor", {2.0f, -2.5f, -9.0f}, true},
        {"at the garden's corners", {P::MinX, P::MinY, P::MinZ}, true},
        {"at the far corners", {P::MaxX, P::MaxY, P::MaxZ}, true},
        {"far below the world", {3.0f, -10000000.0f, 4.0f}, false},
        {"just below the range", {3.0f, P::MinY - 0.01f, 4.0f}, false},
        {"high in the sky", {3.0f, P::MaxY + 1.0f, 4.0f}, false},
        {"past the east edge", {P::MaxX + 1.0f, 0.1f, 4.0f}, false},
        {"past the west edge", {P::MinX - 1.0f, 0.1f, 4.0f}, false},
        {"past the north edge", {3.0f, 0.1f, P::MaxZ + 1.0f}, false},
        {"past the south edge", {3.0f, 0.1f, P::MinZ - 1.0f}, false},
    };
    P participant(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Puts the player back before each case; otherwise a pose applied earlier, such as the far
        // corners, would still be there when a refused case expects Start.
        target->GetTransform().SetPosition(Start);
        PlayerSaves::PlayerSaveData tree;
        tree.Player->HasTransform = true;
        tree.Player->Position = PlayerSaves::SerializableVector3(c.Saved);
        // glm takes w first, so this is the identity rotation and only the position can decide the
        // outcome.
        tree.Player->Rotation = PlayerSaves::SerializableQuaternion(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // A new capture for each case keeps a warning from an earlier one out of this check.
        Engine::CaptureLogScope log;
        participant.RestoreState(tree);
        const glm::vec3 now = target->GetTransform().Position();
        // A refused position is not clamped to the nearest limit; the player stays exactly where
        // it was.
        const glm::vec3 expected = c.Applied ? c.Saved : Start;
        EXPECT_NEAR(now.x, expected.x, 1e-4f);
        EXPECT_NEAR(now.y, expected.y, 1e-3f);
        EXPECT_NEAR(now.z, expected.z, 1e-4f);
        // Works in both directions: a refused position must be named in a warning, and an accepted
        // one must not cause it.
        EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "Save: Player.Position ("), !c.Applied);
    }
}

} // namespace
