/*
 * Places pots on markers and takes them through capture, save file and restore. The fixture adds
 * three markers, a pot template and a placement service to the pot world, with a factory that
 * hands spawned pots their services. Markers and service refer to each other, so a new service has
 * to be wired to the markers again before use. The tests follow three things through that loop:
 * which marker is occupied, which running id comes next, and the order of the records.
 */
#include <algorithm>
#include <functional>
#include <limits>

#include "Config/Inventory/Item/PlaceablePotItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/GameSignals/PotPlacedSignal.h"
#include "Runtime/Placement/PlacementVisualizationService.h"
#include "Runtime/Plants/Growing/PotRig.h"
#include "Runtime/Shop/PotPlacementMarker.h"
#include "Runtime/Shop/PotPlacementService.h"

namespace {

using Config::Inventory::Item::PlaceablePotItemConfig;
using Infrastructure::Services::PlayerSaves::PlacedPotSaveData;
using Infrastructure::Services::PlayerSaves::SaveIdentity;
using Runtime::Placement::PlacementVisualState;
using Runtime::Shop::PotPlacementMarker;
using Runtime::Shop::PotPlacementService;

// Spawns template copies into the scene and hands their pots the fixture's services, as
// the injecting factory does.
class PotFactory final : public Runtime::Factory::ISceneObjectFactory {
public:
    std::function<void(Engine::GameObject&)> Inject;
    Engine::Scene* Scene = nullptr;
    using ISceneObjectFactory::Spawn;
    Engine::GameObject* Spawn(const Engine::Template* shotTemplate, const glm::vec3& position, const glm::quat& rotation,
                              Engine::Transform* parent) override {
        // Null tells the caller that nothing was spawned, for want of a template or of a scene.
        if (!shotTemplate || !Scene) return nullptr;
        return &shotTemplate->Instantiate(*Scene, parent, position, rotation, Inject);
    }
};

// Adds nothing to its base. The markers are expected to ignore it even when it has a template, so
// being derived from the pot item is not enough.
class DerivedPotItem final : public PlaceablePotItemConfig {};

class PotPlacementTest : public PotWorld {
protected:
    PotFactory factory;
    std::unique_ptr<Engine::Template> potTemplate;
    std::shared_ptr<PlaceablePotItemConfig> potItem = MakeItem<PlaceablePotItemConfig>("laboratory_pot", ItemType::Tool, 5);
    std::unique_ptr<Runtime::Placement::PlacementVisualizationService> visuals;
    PotPlacementService* service = nullptr;
    std::vector<PotPlacementMarker*> markers;

    void SetUp() override {
        PotWorld::SetUp();
        // Runs for each copy spawned, so every pot gets its own component with the same recipe;
        // the factory's Inject adds the services.
        potTemplate = std::make_unique<Engine::Template>("Laboratory Pot", [this](Engine::GameObject& root) {
            root.AddComponent<PlantPot>().Recipe = peaRecipe;
        });
        potItem->PotTemplate = potTemplate.get();
        factory.Scene = scene;
        factory.Inject = [this](Engine::GameObject& copy) {
            if (auto* pot = copy.GetComponent<PlantPot>()) Constructed(*pot);
        };
        visuals = std::make_unique<Runtime::Placement::PlacementVisualizationService>(inventory);
        visuals->Initialize();
        // No markers exist yet, so this only makes the service that the loop below hands to them.
        // They are given to the service once all three are built.
        FreshService();
        // The markers stand 2 apart along x at height 1. Record uses the same height and depth, so
        // x alone decides which marker is nearest.
        for (const float x : {0.0f, 2.0f, 4.0f}) {
            Engine::GameObject& go = scene->CreateGameObject("Marker");
            go.GetTransform().SetPosition({x, 1.0f, 0.0f});
            auto& marker = go.AddComponent<PotPlacementMarker>();
            marker.AvailableVisual = &go.CreateChild("Green Ghost");
            marker.UnavailableVisual = &go.CreateChild("Red Ghost");
            marker.Construct(service, visuals.get());
            markers.push_back(&marker);
        }
        service->Markers = markers;
    }
    // A new scene's placement over the same markers: its ids start at 1 again.
    void FreshService() {
        service = &scene->CreateGameObject("Pot Placement").AddComponent<PotPlacementService>();
        service->Construct(&factory, &bus, &requests);
        service->Markers = markers;
        // Without this the markers would go on using the previous service.
        for (PotPlacementMarker* marker : markers) marker->Construct(service, visuals.get());
    }
    void TearDown() override {
        // The visuals were built on the inventory of the pot world, so they are disposed before
        // the base class takes that world down.
        visuals->Dispose();
        PotWorld::TearDown();
    }

    std::string IdOf(PlantPot* pot) { return pot->GetGameObject().GetComponent<SaveIdentity>()->RuntimeId(); }
    // Puts three pots in the hand on every call, so a success leaves 2 in the slot and a refusal
    // leaves 3, whatever was placed before.
    bool Place(PotPlacementMarker& marker) { return marker.TryUseItem(*interactor, Hold(potItem.get(), 3)); }
    static PlacedPotSaveData Record(const std::string& id, float x) {
        PlacedPotSaveData record;
        record.ObjectId = id;
        record.Position = {x, 1.0f, 0.0f};
        record.Rotation = {0, 0, 0, 1};
        // The id is kept on the record and again in its pot state, and the two have to agree.
        record.PotState->ObjectId = id;
        return record;
    }
};

TEST_F(PotPlacementTest, PlacingTakesOnePotGivesRunningIdsAndAnnouncesBeforeTheCheckpoint) {
    auto placed = bus.Subscribe<Runtime::GameSignals::PotPlacedSignal>(
        [&](const Runtime::GameSignals::PotPlacedSignal& s) {
            EXPECT_EQ(s.Item, potItem.get());
            log.push_back("placed");
        });
    ASSERT_TRUE(Place(*markers[0]));
    EXPECT_EQ(log, (std::vector<std::string>{"placed", "checkpoint"}));
    EXPECT_EQ(InSlot0(), 2);
    ASSERT_TRUE(Place(*markers[1]));
    const auto pots = service->PlacedPots();
    ASSERT_EQ(pots.size(), 2u);
    EXPECT_EQ(IdOf(pots[0]), "PlacedPot_1");
    EXPECT_EQ(IdOf(pots[1]), "PlacedPot_2");
    EXPECT_EQ(pots[1]->GetTransform().Position(), markers[1]->Position());
    EXPECT_FALSE(pots[0]->HasSoil()) << "a placed pot starts empty";
    EXPECT_TRUE(markers[0]->IsOccupied());
}

TEST_F(PotPlacementTest, AnOccupiedMarkerShowsUnavailableAndRefuses) {
    ASSERT_TRUE(Place(*markers[0]));
    // Selecting pots again makes the markers show their state: occupied ones turn unavailable,
    // free ones available.
    Hold(potItem.get(), 2);
    EXPECT_EQ(markers[0]->VisualState(), PlacementVisualState::Unavailable);
    EXPECT_EQ(markers[1]->VisualState(), PlacementVisualState::Available);
    EXPECT_TRUE(markers[1]->AvailableVisual->ActiveSelf());
    EXPECT_TRUE(markers[0]->UnavailableVisual->ActiveSelf());
    EXPECT_FALSE(Place(*markers[0]));
    EXPECT_EQ(service->PlacedPots().size(), 1u);
    EXPECT_EQ(InSlot0(), 3);
}

TEST_F(PotPlacementTest, MarkersFollowTheSelectionOnly) {
    struct Case {
        const char* name;
        const Config::Inventory::Item::InventoryItemConfig* item;
        PlacementVisualState state;
    };
    auto derivedItem = MakeItem<DerivedPotItem>("derived_pot", ItemType::Tool, 5);
    derivedItem->PotTemplate = potTemplate.get();
    for (const Case c : {Case{"pot", potItem.get(), PlacementVisualState::Available},
                         Case{"plant", pea.get(), PlacementVisualState::Hidden},
                         Case{"derived pot", derivedItem.get(), PlacementVisualState::Hidden},
                         Case{"nothing", nullptr, PlacementVisualState::Hidden}}) {
        Hold(c.item, 1);
        for (PotPlacementMarker* marker : markers) EXPECT_EQ(marker->VisualState(), c.state) << c.name;
    }
    Hold(potItem.get(), 1);
    inventory->RestoreSlot(5, soil.get(), 3);
    EXPECT_EQ(markers[0]->VisualState(), PlacementVisualState::Available) << "another slot changes nothing";
    ASSERT_TRUE(Place(*markers[0]));
    // Emptying the selected slot hides the occupied marker too, so Unavailable is shown just while
    // a pot is in hand.
    inventory->RestoreSlot(0, nullptr, 0);
    for (PotPlacementMarker* marker : markers) EXPECT_EQ(marker->VisualState(), PlacementVisualState::Hidden);
    EXPECT_FALSE(markers[1]->TryUseItem(*interactor, Hold(derivedItem.get(), 1)));
}

TEST_F(PotPlacementTest, RestoredIdsRaiseTheNextNumberAndBadOnesDoNot) {
    struct Case {
        std::vector<std::string> ids;
        std::int64_t next;
    };
    // The highest valid number counts, so 3 and 7 give 8. A different prefix, missing or
    // non-numeric digits, other letter case and a negative number leave the counter at 1. The
    // largest 32-bit number must go on to 2147483648, which is why the next id is held in 64 bits.
    for (const Case& c : {Case{{"PlacedPot_3", "PlacedPot_7"}, 8}, Case{{"Pot_9", "PlacedPot_x", "PlacedPot_", "placedpot_5"}, 1},
                          Case{{"PlacedPot_2147483647"}, 2147483648LL}, Case{{"PlacedPot_-4"}, 1}}) {
        FreshService();
        std::vector<PlacedPotSaveData> saves;
        float x = 0;
        // Records stand at x = 2, 4, 6 and so on. The case with four ids has more records than
        // there are markers, and all of them must still be re-created.
        for (const std::string& id : c.ids) saves.push_back(Record(id, x += 2));
        service->Restore(&saves, potItem.get());
        EXPECT_EQ(service->PlacedPots().size(), c.ids.size()) << "every record stands again";
        for (std::size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(IdOf(service->PlacedPots()[i]), c.ids[i]);
        EXPECT_EQ(service->NextId(), c.next) << c.ids[0];
    }
    FreshService();
    std::vector<PlacedPotSaveData> saves{Record("PlacedPot_3", 0), Record("PlacedPot_7", 2)};
    service->Restore(&saves, potItem.get());
    // The records at 0 and 2 hold the first two markers, so the third is the free one.
    ASSERT_TRUE(Place(*markers[2]));
    EXPECT_EQ(IdOf(service->PlacedPots().back()), "PlacedPot_8");
}

TEST_F(PotPlacementTest, TwoRecordsNearestOneMarkerTakeItAndTheNextNearest) {
    // Both lie nearest the marker at 0. The first record takes it, and the second, at 0.1, goes to
    // the marker at 2, which is 1.9 away, and not to the one at 4.
    std::vector<PlacedPotSaveData> saves{Record("PlacedPot_1", 0.2f), Record("PlacedPot_2", 0.1f)};
    service->Restore(&saves, potItem.get());
    EXPECT_TRUE(markers[0]->IsOccupied());
    EXPECT_TRUE(markers[1]->IsOccupied());
    EXPECT_FALSE(markers[2]->IsOccupied());
    // A null list works as an empty one: the old pots go and nothing takes their place.
    service->Restore(nullptr, potItem.get());
    for (PotPlacementMarker* marker : markers) EXPECT_FALSE(marker->IsOccupied()) << "a restore frees the markers";
    EXPECT_TRUE(service->PlacedPots().empty());
}

TEST_F(PotPlacementTest, ARecordThatCannotStandAgainIsKeptForTheNextCapture) {
    std::vector<PlacedPotSaveData> saves{Record("PlacedPot_4", 0)};
    // A value other than the default, so that losing the pot's state on the way would show in the
    // comparison.
    saves[0].PotState->HasSoil = true;
    // The same item id but no template, so there is nothing to build the pot from.
    auto templateless = MakeItem<PlaceablePotItemConfig>("laboratory_pot", ItemType::Tool, 5);
    service->Restore(&saves, templateless.get());
    EXPECT_TRUE(service->PlacedPots().empty());
    EXPECT_EQ(service->Capture(), saves) << "written back unchanged";
    ASSERT_TRUE(Place(*markers[1]));
    EXPECT_EQ(IdOf(service->PlacedPots().back()), "PlacedPot_5") << "its id stays taken";
    // The kept record and the pot just placed.
    EXPECT_EQ(service->Capture().size(), 2u);
}

TEST_F(PotPlacementTest, PlacedPotsInEveryStateRoundTripThroughTheSaveFile) {
    for (PotPlacementMarker* marker : markers) ASSERT_TRUE(Place(*marker));
    const auto pots = service->PlacedPots();
    // Leaves one pot empty, one with soil and one planted, then lets time pass so that the planted
    // one is not captured at the moment of sowing.
    Use(*pots[1], soil.get());
    Use(*pots[2], soil.get());
    Use(*pots[2], peaSeed.get());
    clock->AdvanceRealTime(100.0f);
    Infrastructure::Services::PlayerSaves::PlayerSaveData tree;
    // Capture lists the newest pot first, so the tree holds the ids 3, 2, 1.
    for (const auto& record : service->Capture()) tree.PlacedPots->emplace_back(record);
    EXPECT_EQ(*(*tree.PlacedPots)[0]->ObjectId, "PlacedPot_3") << "last placed first";

    Infrastructure::Services::PlayerSaves::PlayerSaveValidator validator;
    ASSERT_NO_THROW(validator.ValidateOrThrow(tree));
    Infrastructure::Services::PlayerSaves::PlayerSaveJsonSerializer serializer;
    const auto loaded = serializer.Deserialize(serializer.Serialize(tree));
    ASSERT_TRUE(loaded.has_value());
    std::vector<PlacedPotSaveData> records;
    for (const auto& record : *loaded->PlacedPots) records.push_back(*record);
    service->Restore(&records, potItem.get());
    std::vector<PlacedPotSaveData> again = service->Capture();
    // Restoring 3, 2, 1 creates pot 3 first, so the new capture reads 1, 2, 3 and has to be turned
    // round before the two lists can match.
    std::reverse(again.begin(), again.end());
    EXPECT_EQ(again, records) << "a restore re-creates in record order, a capture walks back";
    ASSERT_NO_THROW(validator.ValidateOrThrow(*loaded));
    for (PotPlacementMarker* marker : markers) EXPECT_TRUE(marker->IsOccupied());
}

} // namespace
