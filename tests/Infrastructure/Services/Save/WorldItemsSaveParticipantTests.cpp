/*
 * Checks how items lying in the world are saved and brought back. A capture writes one record per
 * item into a save tree; a second Build then replaces the scene, the item service and the
 * participant, and a restore applies the tree to that fresh scene. Authored items are matched by
 * their fixed id and hidden when gone, while dropped ones are spawned again from the template
 * registered for their item. The id resolver, catalog, factory and random source carry over
 * between builds, so ids have to stay distinct and stable across the whole round trip.
 */
#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Infrastructure/Services/Save/SaveIdentityResolver.h"
#include "Infrastructure/Services/Save/WorldItemsSaveParticipant.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"
#include "Support/ScriptedRandom.h"

namespace {

using namespace Infrastructure::Services;
using PlayerSaves::PlayerSaveData;
using PlayerSaves::SaveIdentity;
using PlayerSaves::WorldItemSaveData;
using Runtime::Interactable::Items::WorldItem;

std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> Item(const std::string& id) {
    auto item = std::make_shared<Config::Inventory::Item::InventoryItemConfig>();
    item->SetName("Items/" + id);
    item->Id = id;
    return item;
}

class SceneFactory final : public Runtime::Factory::ISceneObjectFactory {
public:
    using ISceneObjectFactory::Spawn;
    // Declaring this override would hide the base class's other Spawn overloads; the using line
    // above keeps them visible, including the Spawn<WorldItem> form that the tests call.
    Engine::GameObject* Spawn(const Engine::Template* source, const glm::vec3& position, const glm::quat& rotation,
                              Engine::Transform* parent) override {
        if (source == nullptr) return nullptr;
        // Counted after the null check, so spawned is the number of objects really made.
        ++spawned;
        return &source->Instantiate(*scene, parent, position, rotation);
    }
    // Set by Build while the scene loads; spawning from a template before that would dereference
    // null.
    Engine::Scene* scene = nullptr;
    int spawned = 0;
};

// A shelf item authored in the scene and a corpse dropped during play, saved and loaded
// into a fresh copy of the scene.
class WorldItemsSaveParticipantTest : public ::testing::Test {
protected:
    WorldItemsSaveParticipantTest() {
        corpseTemplate = &host.Templates().Register("Corpse", [this](Engine::GameObject& root) {
            root.AddComponent<WorldItem>().Item = corpse;
        });
        // The seed is a known item with no template, which the last test relies on; the corpse has
        // both.
        catalog.Configure({soil, corpse, seed}, {{corpse, corpseTemplate}}, nullptr);
    }

    // The scene as built: the shelf soil with its authored id.
    void Build() {
        host.Scenes().Register("Garden", [this](Engine::Scene& scene) {
            Engine::GameObject& shelf = scene.CreateGameObject("Shelf Soil");
            shelf.AddComponent<SaveIdentity>().SetId("shelf_soil");
            auto& item = shelf.AddComponent<WorldItem>();
            item.Item = soil;
            items = std::make_unique<Runtime::Interactable::Items::WorldItemsService>(std::vector<WorldItem*>{&item});
            factory.scene = &scene;
        });
        host.Scenes().LoadScene("Garden");
        // Made after the scene loads, because the builder replaces items and this takes the raw
        // pointer. Each Build therefore leaves the earlier WorldItem pointers and participant
        // behind; fetch them again.
        participant = std::make_unique<Save::WorldItemsSaveParticipant>(items.get(), &factory, &catalog, &identities, &random);
    }
    // The shelf soil is the single authored item, so it is the front one.
    WorldItem* Shelf() { return items->SceneItems().front(); }

    Engine::Host host;
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> soil = Item("fertile_soil"), corpse = Item("zombie_corpse"),
                                                                  seed = Item("pea_shooter_seed");
    const Engine::Template* corpseTemplate = nullptr;
    Save::SaveContentCatalog catalog;
    Save::SaveIdentityResolver identities;
    SceneFactory factory;
    TestSupport::ScriptedRandom random;
    std::unique_ptr<Runtime::Interactable::Items::WorldItemsService> items;
    std::unique_ptr<Save::WorldItemsSaveParticipant> participant;
};

TEST_F(WorldItemsSaveParticipantTest, ADroppedCorpseComesBackFromItsTemplateUnderItsFirstId) {
    Build();
    WorldItem* dropped = factory.Spawn<WorldItem>(corpseTemplate, {2, 0, 3}, glm::quat(1, 0, 0, 0), nullptr);
    items->AddSpawned(dropped);
    PlayerSaveData tree;
    participant->CaptureState(tree);
    // The authored shelf item is record 0 and the dropped corpse record 1; the indices below
    // depend on that order.
    ASSERT_EQ(tree.WorldItems->size(), 2u);
    const std::string id = *(*tree.WorldItems)[1]->ObjectId;
    EXPECT_TRUE(std::regex_match(id, std::regex("WorldItem_zombie_corpse_[0-9a-f]{32}"))) << id;
    participant->CaptureState(tree);
    EXPECT_EQ(*(*tree.WorldItems)[1]->ObjectId, id) << "later captures keep it";

    // Two records of one id: the first wins and no second copy is made.
    tree.WorldItems->push_back((*tree.WorldItems)[1]);
    tree.WorldItems->back()->Position = PlayerSaves::SerializableVector3(9, 0, 9);
    Build();
    // The drop in the first scene already counted as one spawn, so the counter starts again before
    // the restore.
    factory.spawned = 0;
    participant->RestoreState(tree);
    EXPECT_EQ(factory.spawned, 1);
    ASSERT_EQ(items->SpawnedItems().size(), 1u);
    WorldItem* back = items->SpawnedItems().front();
    EXPECT_EQ(back->GetComponent<SaveIdentity>()->Id, id);
    // The first record's place. A restore that let the later duplicate win would put the corpse at
    // (9, 0, 9).
    EXPECT_EQ(back->GetTransform().Position(), glm::vec3(2, 0, 3));
    PlayerSaveData again;
    participant->CaptureState(again);
    ASSERT_EQ(again.WorldItems->size(), 2u) << "nothing doubled, nothing lost";
    EXPECT_EQ(*(*again.WorldItems)[0]->ObjectId, "shelf_soil");
    EXPECT_EQ(*(*again.WorldItems)[1]->ObjectId, id);
}

// A generated id is a version-4 GUID's 32 digits, its bits drawn from the game's random
// source, so a replayed run gives its items the same ids.
TEST_F(WorldItemsSaveParticipantTest, GeneratedIdsAreVersionFourGuidsFromTheGamesRandomSource) {
    struct Case {
        float Draw;
        const char* Digits;
    };
    // In groups of four digits, a draw of 0.5 gives 8000 throughout, except that the fourth group
    // becomes 4000 because its first digit is the version. The fifth group's first digit keeps its
    // low two bits and has 10 as its high ones, so 0 becomes 8 and f becomes b.
    for (const Case c : {Case{0.0f, "00000000000040008000000000000000"}, Case{1.0f, "ffffffffffff4fffbfffffffffffffff"},
                         Case{0.5f, "80008000800040008000800080008000"}}) {
        SCOPED_TRACE(c.Draw);
        // With no scripted values, each draw falls through to the constant set next. Both come
        // before Build and the drop, so that no other value enters the id.
        random.Reset({});
        random.Afterwards(c.Draw);
        Build();
        items->AddSpawned(factory.Spawn<WorldItem>(corpseTemplate, {2, 0, 3}, glm::quat(1, 0, 0, 0), nullptr));
        PlayerSaveData tree;
        participant->CaptureState(tree);
        ASSERT_EQ(tree.WorldItems->size(), 2u);
        EXPECT_EQ(*(*tree.WorldItems)[1]->ObjectId, std::string("WorldItem_zombie_corpse_") + c.Digits);
    }
}

// A random source that repeats itself (a run continued under its seed replays the ids it drew
// before) never gives a dropped item an id another live item holds, a restored one included;
// a save that holds an id twice still comes back with the first record and saves again.
TEST_F(WorldItemsSaveParticipantTest, ARepeatedDrawNeverGivesADroppedItemATakenId) {
    // A constant source makes the collision certain: drawing again would give the same digits, so
    // the second corpse cannot become distinct through another draw alone.
    random.Reset({});
    random.Afterwards(0.5f);
    Build();
    const auto drop = [this] {
        items->AddSpawned(factory.Spawn<WorldItem>(corpseTemplate, {2, 0, 3}, glm::quat(1, 0, 0, 0), nullptr));
    };
    const auto ids = [](const PlayerSaveData& tree) {
        std::vector<std::string> found;
        for (const auto& record : *tree.WorldItems) found.push_back(*record->ObjectId);
        return found;
    };
    // Takes its list by value because sorting it must not disturb the caller's order; equal ids
    // end up side by side.
    const auto distinct = [](std::vector<std::string> found) {
        std::sort(found.begin(), found.end());
        return std::adjacent_find(found.begin(), found.end()) == found.end();
    };
    drop();
    drop();
    PlayerSaveData tree;
    participant->CaptureState(tree);
    ASSERT_EQ(tree.WorldItems->size(), 3u);
    EXPECT_TRUE(distinct(ids(tree))) << testing::PrintToString(ids(tree));
    // The first corpse keeps the plain drawn id; it is the second that has to give way.
    EXPECT_EQ(*(*tree.WorldItems)[1]->ObjectId, "WorldItem_zombie_corpse_80008000800040008000800080008000");

    // The tree now has four records, the last repeating the first corpse's id, and should restore
    // to two corpses.
    tree.WorldItems->push_back((*tree.WorldItems)[1]);
    Build();
    participant->RestoreState(tree);
    ASSERT_EQ(items->SpawnedItems().size(), 2u) << "the repeated record makes no second copy";
    // This drop meets the same constant draw while the restored corpses already hold their ids, so
    // a clash with a restored item is covered too.
    drop();
    PlayerSaveData again;
    participant->CaptureState(again);
    ASSERT_EQ(again.WorldItems->size(), 4u);
    const std::vector<std::string> saved = ids(tree), now = ids(again);
    EXPECT_TRUE(distinct(now)) << testing::PrintToString(now);
    // Compares the shelf and both corpses. The fourth entries differ on purpose: a repeated id in
    // the saved list, the new drop's own id in the other.
    EXPECT_EQ(std::vector<std::string>(now.begin(), now.begin() + 3), std::vector<std::string>(saved.begin(), saved.begin() + 3))
        << "the restored items keep theirs";
}

TEST_F(WorldItemsSaveParticipantTest, ATakenSceneItemIsHiddenAndRecordsWithoutATemplateAreNotMade) {
    Build();
    PlayerSaveData tree;
    participant->CaptureState(tree);
    (*tree.WorldItems)[0]->Exists = false;
    // This record says that the item exists, so the missing template is the reason it is not made.
    WorldItemSaveData seedRecord;
    seedRecord.ObjectId = "WorldItem_pea_shooter_seed_0123";
    seedRecord.ItemId = "pea_shooter_seed";
    seedRecord.Exists = true;
    seedRecord.Amount = 1;
    tree.WorldItems->push_back(seedRecord);
    Build();
    participant->RestoreState(tree);
    // The item stays in the service's list with its object inactive, so a later capture can still
    // find it.
    ASSERT_NE(Shelf(), nullptr) << "hidden, not destroyed";
    EXPECT_FALSE(Shelf()->GetGameObject().ActiveSelf());
    EXPECT_EQ(factory.spawned, 0);
    EXPECT_TRUE(items->SpawnedItems().empty());
}

} // namespace
