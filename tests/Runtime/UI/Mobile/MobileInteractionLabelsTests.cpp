/*
 * Checks which text the touch action button gets for a target and the item in the player's hand.
 * The fixture supplies the services, the item configs and a player with one slot in use; its
 * helpers create targets and bring pots to a chosen stage. The main test builds one target for
 * each situation, then runs a table of target, held item and expected label through
 * MobileInteractionLabels::Resolve. The second test takes away the interactor or its inventory.
 * Held items reach Resolve only through the interactor's inventory, so Hold has to come before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Config/Inventory/Item/GrassCutterInventoryItemConfig.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlaceablePotItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Config/Inventory/Item/ShovelItemConfig.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Runtime/Bioroot/BioRootOutputStorage.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/Enemy/Drops/CorpseAnimator.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/GrassCutters/GrassCutter.h"
#include "Runtime/GrassCutters/GrassCutterPlacementMarker.h"
#include "Runtime/GrassCutters/GrassCutterPlacementService.h"
#include "Runtime/Interactable/Base/IInteractable.h"
#include "Runtime/Interactable/Base/IItemUseTarget.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Interactable/Readable/ReadableNote.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Placement/IPlacementVisualizationService.h"
#include "Runtime/Plants/Growing/IPlantHarvestGate.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Processes/ProcessAccelerationService.h"
#include "Runtime/Shop/MerchantComputerInteractable.h"
#include "Runtime/Shop/PotPlacementMarker.h"
#include "Runtime/Shop/ShovelMerchantInteractable.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/UI/Mobile/MobileInteractionLabels.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieEncyclopediaBook.h"
#include "Support/GameplayWorld.h"

namespace {

namespace Item = Config::Inventory::Item;
using Runtime::Player::Interactor;
using Target = Interactor::WorldInteractionTarget;
using Runtime::UI::Mobile::MobileInteractionLabels;

// Class and ItemType are chosen separately. Soil and pot are both of type Resource here, for
// example, and differ in their config class and id.
template <class T>
std::shared_ptr<T> MakeItem(const std::string& id, Item::ItemType type) {
    auto item = std::make_shared<T>();
    item->Id = id;
    item->ItemType = type;
    item->Stackable = true;
    item->MaxStack = 10;
    return item;
}

// A plant place that takes any item, standing for the rule's "or a subclass".
class OpenPlantPlace final : public Runtime::Interactable::Target::PlantPlace::PlantPlace {
public:
    // Accepts even an empty slot, so in the cases using this place a label other than planting
    // comes from the order of the rules and not from a refusal.
    bool CanUseItem(Interactor&, const Runtime::Inventory::InventorySlot&) override { return true; }
};

// Subclasses of classes the labels name exactly: they get no label of their own.
class DerivedPotMarker final : public Runtime::Shop::PotPlacementMarker {};

// Behaviour lets it be attached to a pot's object, and the interface is what marks it as a gate
// there. It is closed until a test sets allows.
struct Gate final : Engine::Behaviour, Runtime::Plants::Growing::IPlantHarvestGate {
    bool allows = false;
    bool CanHarvest() const override { return allows; }
};

// Can be interacted with but belongs to none of the classes that have their own text, so it must
// get the general label.
struct SomeInteractable final : Engine::Behaviour, Runtime::Interactable::Base::IInteractable {
    bool TryInteract(Interactor&) override { return true; }
};

// Satisfies the cutter marker's dependency without drawing anything; labels do not depend on it.
struct NoVisuals final : Runtime::Placement::IPlacementVisualizationService {
    void Register(Runtime::Placement::IPlacementVisualizationTarget*) override {}
    void Unregister(Runtime::Placement::IPlacementVisualizationTarget*) override {}
    void Refresh(Runtime::Placement::IPlacementVisualizationTarget*) override {}
};

// Offers one component under both interfaces. A pointer dynamic_cast gives null for an interface
// the class does not implement, so a plain interactable ends up without an item-use side.
Target For(Engine::Component& component) {
    return Target(dynamic_cast<Runtime::Interactable::Base::IItemUseTarget*>(&component),
                  dynamic_cast<Runtime::Interactable::Base::IInteractable*>(&component), nullptr, nullptr, {});
}

// Real targets in a live scene and a player whose selected first slot holds what a case says.
class MobileInteractionLabelsTest : public ::testing::Test, protected TestSupport::GameplayWorld {
protected:
    // Serves as the clock's day length and as the time added to ripen a pot, so ripening takes one
    // whole day.
    static constexpr float Day = 1200.0f;
    using PlantPot = Runtime::Plants::Growing::PlantPot;

    Infrastructure::Services::GameSignals::GameSignalBus bus;
    Infrastructure::Services::Save::SaveRequestService saves;
    std::unique_ptr<Runtime::Environment::GameClock> clock = std::make_unique<Runtime::Environment::GameClock>(Day, true, 1.0f);
    // Holds raw pointers to the bus, the clock and the save service. Being declared after them, it
    // is built last and destroyed first.
    std::unique_ptr<Runtime::Processes::ProcessAccelerationService> acceleration =
        std::make_unique<Runtime::Processes::ProcessAccelerationService>(&bus, clock.get(), &saves);
    NoVisuals visuals;
    // The builder adds nothing because no test places a pot; the item only needs a template to
    // refer to.
    Engine::Template potTemplate{"Pot", [](Engine::GameObject&) {}};

    std::shared_ptr<Item::InventoryItemConfig> soil = MakeItem<Item::InventoryItemConfig>("fertile_soil", Item::ItemType::Resource);
    std::shared_ptr<Item::InventoryItemConfig> seed = MakeItem<Item::InventoryItemConfig>("pea_shooter_seed", Item::ItemType::Seed);
    std::shared_ptr<Item::PlantItemConfig> plant = MakeItem<Item::PlantItemConfig>("pea_shooter", Item::ItemType::Plant);
    std::shared_ptr<Item::ShovelItemConfig> shovel = MakeItem<Item::ShovelItemConfig>("shovel", Item::ItemType::Tool);
    std::shared_ptr<Item::ProcessAcceleratorItemConfig> catalyst =
        MakeItem<Item::ProcessAcceleratorItemConfig>("bio_catalyst", Item::ItemType::GrowthBooster);
    // Runs during member initialization and takes the address of potTemplate, so it has to stay
    // below that member. The recipe further down depends on soil, seed and plant in the same way.
    std::shared_ptr<Item::PlaceablePotItemConfig> potItem = [this] {
        auto item = MakeItem<Item::PlaceablePotItemConfig>("pot", Item::ItemType::Resource);
        item->PotTemplate = &potTemplate;
        return item;
    }();
    std::shared_ptr<Item::GrassCutterInventoryItemConfig> mower =
        MakeItem<Item::GrassCutterInventoryItemConfig>("grass_cutter", Item::ItemType::Tool);
    // Refers to the same config objects that Hold puts into the slot, so the pots recognise the
    // soil and the seed they are offered.
    std::shared_ptr<Runtime::Plants::Growing::PlantGrowthRecipeConfig> recipe = [this] {
        auto made = std::make_shared<Runtime::Plants::Growing::PlantGrowthRecipeConfig>();
        made->SoilItem = soil;
        made->SeedItem = seed;
        made->GrownPlantItem = plant;
        return made;
    }();

    Runtime::Inventory::Inventory* inventory = nullptr;
    Interactor* interactor = nullptr;

    // The frame lets the inventory and the interactor start before a test fills the slot.
    void SetUp() override {
        Engine::GameObject& player = Object("Player");
        inventory = &player.AddComponent<Runtime::Inventory::Inventory>();
        interactor = &player.AddComponent<Interactor>();
        interactor->inventory = inventory;
        Frames(1);
    }
    // The scene ends before the fixture's services.
    void TearDown() override {
        // The scene lives in a base class, and bases are destroyed after the fixture's own
        // members. Without this switch pots and markers would outlast the clock, the bus and the
        // services they point to.
        host.Scenes().Register("Empty", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Empty");
    }

    // Null empties the slot, with a count of 0. The slot is overwritten each time, so nothing from
    // an earlier case stays in hand.
    void Hold(const Item::InventoryItemConfig* item) {
        inventory->RestoreSlot(0, item, item != nullptr ? 1 : 0);
        inventory->SelectSlot(0);
    }

    template <class T>
    T& Add(const std::string& name) {
        return Object(name).AddComponent<T>();
    }

    // Stages build on each other: 0 is a bare pot, 1 has soil, 2 has a seed as well, 3 has also
    // been given a day to grow. From stage 1 on the slot still holds the last item used, so a test
    // must call Hold again before it relies on the hand. The results of TryUseItem are not checked
    // here; the caller asserts the outcome.
    PlantPot& Pot(const std::string& name, int stage) {
        auto& pot = Add<PlantPot>(name);
        pot.Recipe = recipe;
        pot.Construct(&saves, clock.get(), acceleration.get(), &bus);
        if (stage >= 1) {
            Hold(soil.get());
            pot.TryUseItem(*interactor, Selected());
        }
        if (stage >= 2) {
            Hold(seed.get());
            pot.TryUseItem(*interactor, Selected());
        }
        // The clock is shared, so every call ages the pots made before it too. Three ripe pots
        // move it by 3 * 1200 = 3600.
        if (stage >= 3) clock->AdvanceRealTime(Day);
        return pot;
    }

    // Returns the slot by value, as TryUseItem expects the item next to the interactor. If nothing
    // is selected the caller gets the slot as it was default-constructed or left by the query.
    Runtime::Inventory::InventorySlot Selected() const {
        Runtime::Inventory::InventorySlot slot;
        inventory->TryGetSelectedSlot(slot);
        return slot;
    }
};

// Works in three steps: create all targets, run a frame and set their states, then resolve each
// case. The targets stay in one scene and are only read by the table, so one target can serve
// several cases with different items.
TEST_F(MobileInteractionLabelsTest, EachTargetClassGetsItsLabelInTheOrderOfTheRules) {
    using Runtime::Interactable::Target::PlantPlace::PlantPlace;
    // A place with a plant in it: the shovel digs it out.
    auto& plantedPlace = Add<PlantPlace>("Planted place");
    // PlantParent is read in the next line, after the place has had a frame to start.
    Frames(1);
    // Any child under PlantParent makes the place count as planted; a bare object without plant
    // components is enough.
    scene->CreateGameObject("Plant").GetTransform().SetParent(plantedPlace.PlantParent);
    auto& openPlace = Add<OpenPlantPlace>("Open place");

    auto& potMarker = Add<Runtime::Shop::PotPlacementMarker>("Pot marker");
    auto& derivedMarker = Add<DerivedPotMarker>("Derived pot marker");

    auto& cutterService = Add<Runtime::GrassCutters::GrassCutterPlacementService>("Cutter service");
    // The service is given the very config that the mower case holds, which is how the marker can
    // match the held item.
    cutterService.Item = mower;
    auto& cutter = Add<Runtime::GrassCutters::GrassCutter>("Cutter");
    auto& cutterMarker = Add<Runtime::GrassCutters::GrassCutterPlacementMarker>("Cutter marker");
    cutterMarker.Cutter = &cutter;
    cutterMarker.Construct(&cutterService, &visuals);
    Frames(1);
    // The cutter is used up only after it and its marker have started. This leaves the marker's
    // spot ready for a new mower, which the table expects it to offer.
    cutter.Consume();

    // Ripening advances the shared clock, so the growing pot comes after the ripe ones.
    PlantPot& ripePot = Pot("Ripe pot", 3);
    PlantPot& gatedPot = Pot("Gated pot", 3);
    // The gate sits on the pot's own object and leaves growth alone: the pot is ripe either way,
    // and only the label changes.
    gatedPot.GetGameObject().AddComponent<Gate>().allows = false;
    PlantPot& openGatePot = Pot("Open gate pot", 3);
    openGatePot.GetGameObject().AddComponent<Gate>().allows = true;
    PlantPot& emptyPot = Pot("Empty pot", 0);
    PlantPot& soiledPot = Pot("Soiled pot", 1);
    PlantPot& growingPot = Pot("Growing pot", 2);
    // Pot ignores failed steps, so these two checks make sure that the ripe and the growing cases
    // really differ before any label is compared.
    ASSERT_TRUE(ripePot.IsReadyToHarvest());
    ASSERT_FALSE(growingPot.IsReadyToHarvest());

    // Door and SimpleDoor are separate classes with the same two texts, so each needs an open and
    // a closed example.
    auto& openDoor = Add<Runtime::Doors::Door>("Open door");
    auto& closedDoor = Add<Runtime::Doors::Door>("Closed door");
    auto& openShed = Add<Runtime::Doors::SimpleDoor>("Open shed");
    auto& closedShed = Add<Runtime::Doors::SimpleDoor>("Closed shed");
    auto& note = Add<Runtime::Interactable::Readable::ReadableNote>("Note");
    auto& loot = Add<Runtime::Interactable::Items::WorldItem>("Loot");
    auto& corpse = Add<Runtime::Interactable::Items::WorldItem>("Corpse");
    // A corpse is a world item with this extra component on its object. Its text must win over the
    // general one for picking up an item.
    corpse.GetGameObject().AddComponent<Runtime::Enemy::Drops::CorpseAnimator>();
    auto& computer = Add<Runtime::Shop::MerchantComputerInteractable>("Computer");
    auto& bioRoot = Add<Runtime::Bioroot::BioRootProcessor>("BioRoot");
    auto& bioRootChest = Add<Runtime::Bioroot::BioRootOutputStorage>("BioRoot Chest");
    auto& trader = Add<Runtime::Shop::ShovelMerchantInteractable>("Trader");
    auto& workbench = Add<Runtime::SeedBreeding::SeedBreedingWorkbench>("Breeding workbench");
    auto& book = Add<Runtime::UI::ZombieEncyclopedia::ZombieEncyclopediaBook>("Zombie book");
    auto& other = Add<SomeInteractable>("Other");
    // Doors are opened and closed after their first frame, so nothing they do on starting can
    // replace the state set here.
    Frames(1);
    openDoor.SetOpen(true);
    closedDoor.SetOpen(false);
    openShed.SetOpen(true);
    closedShed.SetOpen(false);

    // held is null for an empty hand and otherwise points into the fixture's shared configs, which
    // outlive the table.
    struct Case {
        const char* name;
        Target target;
        const Item::InventoryItemConfig* held;
        const char* label;
    };
    // Several rows fix the order of the rules. The catalyst wins on a place that accepts
    // everything, and the shovel wins there although nothing is planted. An item the target
    // refuses falls through to the target's own text: a seed at a ripe pot still gives the harvest
    // label, while a seed at an empty pot gives the general one. A closed gate replaces the
    // harvest label with the hint to read the note first.
    const std::vector<Case> cases = {
        {"accelerator before any target rule", For(openPlace), catalyst.get(), "Ускорить"},
        {"shovel on a planted place", For(plantedPlace), shovel.get(), "Выкопать"},
        {"shovel beats planting", For(openPlace), shovel.get(), "Выкопать"},
        {"plant on a place", For(openPlace), plant.get(), "Посадить растение"},
        {"planted place refuses a plant", For(plantedPlace), plant.get(), "Взаимодействовать"},
        {"pot on its marker", For(potMarker), potItem.get(), "Поставить горшок"},
        {"a marker's subclass is no marker", For(derivedMarker), potItem.get(), "Взаимодействовать"},
        {"mower on its marker", For(cutterMarker), mower.get(), "Поставить газонокосилку"},
        {"soil into an empty pot", For(emptyPot), soil.get(), "Добавить почву"},
        {"seed into soil", For(soiledPot), seed.get(), "Посадить семена"},
        {"seed refused by an empty pot", For(emptyPot), seed.get(), "Взаимодействовать"},
        {"nothing held at a growing pot", For(growingPot), nullptr, "Взаимодействовать"},
        {"ripe pot", For(ripePot), nullptr, "Забрать растение"},
        {"ripe pot refusing the held seed", For(ripePot), seed.get(), "Забрать растение"},
        {"ripe pot behind a closed gate", For(gatedPot), nullptr, "Сначала прочитай записку"},
        {"ripe pot behind an open gate", For(openGatePot), nullptr, "Забрать растение"},
        {"open house door", For(openDoor), nullptr, "Закрыть дверь"},
        {"closed house door", For(closedDoor), nullptr, "Открыть дверь"},
        {"open simple door", For(openShed), nullptr, "Закрыть дверь"},
        {"closed simple door", For(closedShed), nullptr, "Открыть дверь"},
        {"note", For(note), nullptr, "Прочитать"},
        {"world item", For(loot), nullptr, "Подобрать"},
        {"corpse", For(corpse), nullptr, "Забрать останки"},
        {"merchant computer", For(computer), nullptr, "Открыть магазин"},
        {"bioroot machine", For(bioRoot), nullptr, "Открыть Биокорень"},
        {"bioroot output chest", For(bioRootChest), nullptr, "Забрать результат"},
        {"shovel trader", For(trader), nullptr, "Торговать"},
        {"breeding workbench", For(workbench), nullptr, "Открыть селекцию"},
        {"zombie encyclopedia book", For(book), nullptr, "Открыть энциклопедию"},
        {"any other interactable", For(other), nullptr, "Взаимодействовать"},
        {"no interactable", Target(), shovel.get(), "Взаимодействовать"},
    };
    // Nothing is used or opened in this loop, so the rows do not influence each other. A mismatch
    // is reported with the row's name and the remaining rows still run.
    for (const Case& c : cases) {
        Hold(c.held);
        EXPECT_EQ(MobileInteractionLabels::Resolve(interactor, c.target), c.label) << c.name;
    }
}

TEST_F(MobileInteractionLabelsTest, WithoutAnInteractorOrItsInventoryOnlyTheInteractableCounts) {
    auto& place = Add<OpenPlantPlace>("Open place");
    auto& door = Add<Runtime::Doors::Door>("Door");
    Frames(1);
    // The shovel on this place gives the digging label in the table above. Getting the general
    // label here shows that the held item was left out.
    Hold(shovel.get());
    EXPECT_EQ(MobileInteractionLabels::Resolve(nullptr, For(place)), "Взаимодействовать");
    // A door's text depends on the door alone, so it survives the missing interactor.
    EXPECT_EQ(MobileInteractionLabels::Resolve(nullptr, For(door)), "Открыть дверь");

    // This interactor's inventory is left unassigned, which must count as holding nothing,
    // although the fixture's own player still has the shovel.
    auto& lonely = Add<Interactor>("No inventory");
    Frames(1);
    EXPECT_EQ(MobileInteractionLabels::Resolve(&lonely, For(place)), "Взаимодействовать");
}

} // namespace
