/*
 * Provides the shared world in which plant pots are tested: services, items, recipes, and a live
 * scene with a player. Member initializers build the services and configs in declaration order,
 * SetUp then creates the scene and the player, and the helper methods make pots and put items into
 * them. Pot, Constructed and Use are separate steps, so a test can change a pot between its
 * creation and its wiring. The services hold pointers to one another and are lent to the pots, so
 * they have to outlive the scene.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Processes/ProcessAccelerationService.h"

// Save requests written into a shared event log, so tests can check their order.
class LoggingSaveRequests final : public Infrastructure::Services::Save::ISaveRequestService {
public:
    // Keeps a reference to the caller's log, which must outlive this object.
    explicit LoggingSaveRequests(std::vector<std::string>& log) : log_(log) {}
    // Counts per kind of request, for tests that need totals and not the order.
    int Regular = 0, Checkpoints = 0, Immediate = 0;
    // The request methods below only count and log; none of them raises this event.
    Engine::Event<Infrastructure::Services::Save::SaveRequestKind>& Requested() override { return requested_; }
    void RequestSave() override { ++Regular; log_.push_back("save"); }
    void RequestCheckpoint() override { ++Checkpoints; log_.push_back("checkpoint"); }
    void RequestImmediate() override { ++Immediate; log_.push_back("immediate"); }

private:
    std::vector<std::string>& log_;
    Engine::Event<Infrastructure::Services::Save::SaveRequestKind> requested_;
};

// Builds an item config of any config type. A maxStack of 1 makes the item unstackable; the
// default of 20 makes it stackable.
template <class T>
std::shared_ptr<T> MakeItem(const std::string& id, Config::Inventory::Item::ItemType type, int maxStack = 20) {
    auto item = std::make_shared<T>();
    item->Id = id;
    item->ItemType = type;
    item->Stackable = maxStack > 1;
    item->MaxStack = maxStack;
    return item;
}

// An accelerator's subclass, which no process takes as an accelerator.
class DerivedAccelerator final : public Config::Inventory::Item::ProcessAcceleratorItemConfig {};

// A live scene with a game clock of a 1200-second day (advanced by hand), the
// acceleration service, a player with an inventory, and two species' items and recipes.
class PotWorld : public ::testing::Test {
protected:
    using ItemType = Config::Inventory::Item::ItemType;
    using Recipe = Runtime::Plants::Growing::PlantGrowthRecipeConfig;
    using PlantPot = Runtime::Plants::Growing::PlantPot;
    // At 1200 s a day, one game hour lasts 50 s and a default stage of 8 hours lasts 400 s.
    static constexpr float Day = 1200.0f;

    // Declared before the request service, which binds a reference to it.
    std::vector<std::string> log;
    LoggingSaveRequests requests{log};
    Infrastructure::Services::GameSignals::GameSignalBus bus;
    // Held by pointer so that a test can swap in a clock with another day length; the acceleration
    // service must then be rebuilt as well.
    std::unique_ptr<Runtime::Environment::GameClock> clock = std::make_unique<Runtime::Environment::GameClock>(Day, true, 1.0f);
    // Takes the bus, the clock and the save requests as plain pointers, so it is declared after
    // them and destroyed before them.
    std::unique_ptr<Runtime::Processes::ProcessAccelerationService> acceleration =
        std::make_unique<Runtime::Processes::ProcessAccelerationService>(&bus, clock.get(), &requests);

    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> soil =
        MakeItem<Config::Inventory::Item::InventoryItemConfig>("fertile_soil", ItemType::Resource);
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> peaSeed =
        MakeItem<Config::Inventory::Item::InventoryItemConfig>("pea_shooter_seed", ItemType::Seed);
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> melonSeed =
        MakeItem<Config::Inventory::Item::InventoryItemConfig>("watermelon_seed", ItemType::Seed);
    // The ids of the two plants matter to restores: a saved record names its recipe by the grown
    // plant's id.
    std::shared_ptr<Config::Inventory::Item::PlantItemConfig> pea =
        MakeItem<Config::Inventory::Item::PlantItemConfig>("pea_shooter", ItemType::Plant, 10);
    std::shared_ptr<Config::Inventory::Item::PlantItemConfig> melon =
        MakeItem<Config::Inventory::Item::PlantItemConfig>("watermelon", ItemType::Plant, 10);
    std::shared_ptr<Config::Inventory::Item::ProcessAcceleratorItemConfig> catalyst =
        MakeItem<Config::Inventory::Item::ProcessAcceleratorItemConfig>("bio_catalyst", ItemType::GrowthBooster);
    // Shares the catalyst's item type, so only its class tells the two apart.
    std::shared_ptr<DerivedAccelerator> derived = MakeItem<DerivedAccelerator>("derived", ItemType::GrowthBooster);
    // The recipes copy the item pointers above; declared any earlier, they would copy pointers
    // that are not yet set.
    std::shared_ptr<Recipe> peaRecipe = MakeRecipe(soil, peaSeed, pea);
    std::shared_ptr<Recipe> melonRecipe = MakeRecipe(soil, melonSeed, melon);

    Engine::Host host;
    // These three are null until SetUp and point to objects the scene owns.
    Engine::Scene* scene = nullptr;
    Runtime::Inventory::Inventory* inventory = nullptr;
    Runtime::Player::Interactor* interactor = nullptr;

    // Sets only the three items, so stage durations and templates keep the recipe's defaults:
    // three stages of 8 hours and no templates.
    static std::shared_ptr<Recipe> MakeRecipe(std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> soilItem,
                                              std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> seed,
                                              std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> grown) {
        auto recipe = std::make_shared<Recipe>();
        recipe->SoilItem = std::move(soilItem);
        recipe->SeedItem = std::move(seed);
        recipe->GrownPlantItem = std::move(grown);
        return recipe;
    }

    void SetUp() override {
        host.Scenes().Register("Pots", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Pots");
        scene = host.Scenes().ActiveScene();
        Engine::GameObject& player = scene->CreateGameObject("Player");
        inventory = &player.AddComponent<Runtime::Inventory::Inventory>();
        interactor = &player.AddComponent<Runtime::Player::Interactor>();
        // The interactor has to be given the inventory by hand, as both are plain components on
        // the player.
        interactor->inventory = inventory;
    }
    // The scene ends before the fixture's services.
    void TearDown() override {
        // Loading another scene is what ends the pots' scene, so the scene, inventory and
        // interactor pointers must not be used after this.
        host.Scenes().Register("Empty", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Empty");
    }

    // Returns a pot that has its recipes but no services yet, so a test can set fields such as
    // InitialState before calling Constructed.
    PlantPot& Pot(const std::string& name = "Pot") {
        Engine::GameObject& go = scene->CreateGameObject(name);
        auto& pot = go.AddComponent<PlantPot>();
        pot.Recipe = peaRecipe;
        // The null entry ahead of the melon recipe makes the pot's search pass over an empty place
        // in the list before it finds a match.
        pot.Recipes = {nullptr, melonRecipe};
        return pot;
    }
    // Hands the pot the services as they are now; a clock swapped in later does not reach a pot
    // already constructed.
    PlantPot& Constructed(PlantPot& pot) {
        pot.Construct(&requests, clock.get(), acceleration.get(), &bus);
        return pot;
    }

    // Puts the stack into the selected first slot and returns a copy of it.
    Runtime::Inventory::InventorySlot Hold(const Config::Inventory::Item::InventoryItemConfig* item, int amount = 1,
                                           Config::Inventory::Item::ItemQuality quality =
                                               Config::Inventory::Item::ItemQuality::Common) {
        // Overwrites whatever slot 0 held, so leftovers of an earlier use do not add up.
        inventory->RestoreSlot(0, item, amount, quality);
        inventory->SelectSlot(0);
        // The slot is a local copy, so it does not show what a later use takes; InSlot0 reads the
        // inventory again for that.
        Runtime::Inventory::InventorySlot slot;
        inventory->TryGetSelectedSlot(slot);
        return slot;
    }
    // Holds the item at common quality and uses it at once. The result says whether the pot took
    // it, and what remains stays in slot 0.
    bool Use(PlantPot& pot, const Config::Inventory::Item::InventoryItemConfig* item, int amount = 1) {
        return pot.TryUseItem(*interactor, Hold(item, amount));
    }
    // The amount in slot 0, with 0 for a missing or an empty slot; it does not look at which item
    // is there.
    int InSlot0() const {
        Runtime::Inventory::InventorySlot slot;
        return inventory->TryGetSlot(0, slot) && !slot.IsEmpty() ? slot.Stack().Amount() : 0;
    }
    // A growing pea shooter pot.
    PlantPot& Growing() {
        PlantPot& pot = Constructed(Pot());
        // Soil goes first, as a pot without it refuses the seed.
        Use(pot, soil.get());
        Use(pot, peaSeed.get());
        return pot;
    }
};
