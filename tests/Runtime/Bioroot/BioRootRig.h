#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Bioroot/BioRootOutputStackBuilder.h"
#include "Runtime/Bioroot/BioRootOutputStorage.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Bioroot/IBioRootWorkbenchWindow.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Processes/ProcessAccelerationService.h"
#include "Support/ScriptedRandom.h"

// Save requests written into a shared event log, so tests can check their order.
class BioRootSaveLog final : public Infrastructure::Services::Save::ISaveRequestService {
public:
    // Keeps a reference and not a copy, so the vector must outlive this object.
    explicit BioRootSaveLog(std::vector<std::string>& log) : log_(log) {}
    // The request methods below only write to the log and do not raise this event.
    Engine::Event<Infrastructure::Services::Save::SaveRequestKind>& Requested() override { return requested_; }
    void RequestSave() override { log_.push_back("save"); }
    void RequestCheckpoint() override { log_.push_back("checkpoint"); }
    void RequestImmediate() override { log_.push_back("immediate"); }

private:
    std::vector<std::string>& log_;
    Engine::Event<Infrastructure::Services::Save::SaveRequestKind> requested_;
};

// The id is what save records and Contents use; the object name with its "Items/" prefix is
// separate.
template <class T>
std::shared_ptr<T> MakeBioItem(const std::string& id, Config::Inventory::Item::ItemType type, int maxStack = 20) {
    auto item = std::make_shared<T>();
    item->SetName("Items/" + id);
    item->Id = id;
    item->ItemType = type;
    // A maximum of 1 makes the item unstackable. The shovel relies on this to block a whole slot
    // with a single piece.
    item->Stackable = maxStack > 1;
    item->MaxStack = maxStack;
    return item;
}

// A live scene with a 1200-second game day advanced by hand, the acceleration service, a
// player with a backpack, and a machine with its 2-slot chest; random numbers scripted (0.5
// once the script runs dry).
class BioRootWorld : public ::testing::Test {
protected:
    using ItemType = Config::Inventory::Item::ItemType;
    using Material = Config::Inventory::Item::BioRootMaterialItemConfig;
    using Processor = Runtime::Bioroot::BioRootProcessor;
    static constexpr float Day = 1200.0f;
    // 1200 / 24 = 50 seconds, so a 3-hour job takes 150.
    static constexpr float Hour = Day / 24.0f;

    // Member order matters from here on, since members are initialised from top to bottom: the log
    // before the requests that refer to it, the clock before the acceleration service, the random
    // source before the builder.
    std::vector<std::string> log;
    BioRootSaveLog requests{log};
    Infrastructure::Services::GameSignals::GameSignalBus bus;
    std::unique_ptr<Runtime::Environment::GameClock> clock =
        std::make_unique<Runtime::Environment::GameClock>(Day, true, 1.0f);
    Runtime::Processes::ProcessAccelerationService acceleration{&bus, clock.get(), &requests};
    TestSupport::ScriptedRandom random{TestSupport::ScriptedRandom().Afterwards(0.5f)};
    Runtime::Bioroot::BioRootOutputStackBuilder builder{random};

    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> soil =
        MakeBioItem<Config::Inventory::Item::InventoryItemConfig>("fertile_soil", ItemType::Resource);
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> seed =
        MakeBioItem<Config::Inventory::Item::InventoryItemConfig>("pea_shooter_seed", ItemType::Seed);
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> culture =
        MakeBioItem<Config::Inventory::Item::InventoryItemConfig>("frost_gene_culture", ItemType::MutationMaterial);
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> shovel =
        MakeBioItem<Config::Inventory::Item::InventoryItemConfig>("shovel", ItemType::Tool, 1);
    std::shared_ptr<Config::Inventory::Item::ProcessAcceleratorItemConfig> catalyst =
        MakeBioItem<Config::Inventory::Item::ProcessAcceleratorItemConfig>("bio_catalyst", ItemType::GrowthBooster);
    // Must come after soil and seed, because MakeCorpse copies those pointers into the outputs;
    // placed earlier it would read members that are not yet constructed.
    std::shared_ptr<Material> corpse = MakeCorpse("zombie_corpse", 3.0f, 1);

    // Declared after the services and items, so it is destroyed before them.
    Engine::Host host;
    // These three are plain pointers into the scene, null until SetUp fills them and not owned by
    // the fixture.
    Engine::Scene* scene = nullptr;
    Runtime::Inventory::Inventory* backpack = nullptr;
    Runtime::Player::Interactor* interactor = nullptr;

    // Soil x2 always and a seed; 3 game hours.
    std::shared_ptr<Material> MakeCorpse(const std::string& id, float hours, int consume) {
        auto material = MakeBioItem<Material>(id, ItemType::Corpse, 10);
        // The number of pieces one start takes; a stack of 2 cannot start a material that needs 3.
        material->ConsumeAmount = consume;
        material->ProcessingDuration = Runtime::Environment::GameDuration(
            Runtime::Environment::GameDurationMode::GameTime, Runtime::Environment::GameDurationUnit::Hours, hours);
        Config::Inventory::Item::BioRootMaterialOutput soilOut;
        soilOut.Item = soil;
        soilOut.Amount = 2;
        // The amount is left at its default, and the tests see one seed per job.
        Config::Inventory::Item::BioRootMaterialOutput seedOut;
        seedOut.Item = seed;
        seedOut.OutputType = Config::Inventory::Item::BioRootOutputType::Seed;
        material->Outputs = {{soilOut, seedOut}};
        return material;
    }

    void SetUp() override {
        host.Scenes().Register("BioRoots", [](Engine::Scene&) {});
        // The scene has to be registered before it can be loaded by name, and loaded before
        // ActiveScene returns it.
        host.Scenes().LoadScene("BioRoots");
        scene = host.Scenes().ActiveScene();
        Engine::GameObject& player = scene->CreateGameObject("Player");
        backpack = &player.AddComponent<Runtime::Inventory::Inventory>();
        backpack->ConfigureSlots(10, 8);
        interactor = &player.AddComponent<Runtime::Player::Interactor>();
        interactor->inventory = backpack;
    }
    // Switches to an empty scene while the clock, bus and builder still exist, as fixture members
    // are destroyed only after TearDown.
    void TearDown() override {
        host.Scenes().Register("Empty", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Empty");
    }

    // A machine with a chest among its children; workbench mode when a window that can open is given.
    Processor& Machine(Runtime::Bioroot::IBioRootWorkbenchWindow* window = nullptr,
                       const std::string& name = "BioRoot") {
        Engine::GameObject& go = scene->CreateGameObject(name);
        Engine::GameObject& chest = scene->CreateGameObject(name + "Chest");
        // The chest is attached and has its storage before the machine is constructed, so the
        // machine can find it among its children.
        chest.GetTransform().SetParent(&go.GetTransform());
        auto& storage = chest.AddComponent<Runtime::Bioroot::BioRootOutputStorage>();
        // Storage and machine get the same window, so both work from the same mode.
        storage.Construct(window, &requests, nullptr, &bus);
        auto& machine = go.AddComponent<Processor>();
        machine.Construct(&requests, &builder, clock.get(), &acceleration, &bus, window);
        return machine;
    }
    // Dereferences without a check, so it is meant for machines built by Machine, which have a
    // chest.
    Runtime::Inventory::Inventory& ChestOf(Processor& machine) { return *machine.ResolvedOutputStorage()->Inventory(); }

    // Empties the whole backpack first, so anything a test stored earlier is gone. A failed ASSERT
    // returns only from this helper: the test is marked as failed but carries on.
    void Hold(const Config::Inventory::Item::InventoryItemConfig* item, int amount, int slot = 0) {
        backpack->Clear();
        ASSERT_TRUE(backpack->TryAddStackToSlot(slot, {item, amount}));
        backpack->SelectSlot(slot);
    }
    // Lists filled slots in slot order as id, "x" and amount, so 2 soil reads "fertile_soilx2".
    // Empty slots are skipped, and the result does not show which slot held what.
    static std::vector<std::string> Contents(const Runtime::Inventory::Inventory& inventory) {
        std::vector<std::string> result;
        for (int i = 0; i < inventory.SlotsLength(); ++i) {
            Runtime::Inventory::InventorySlot slot;
            if (inventory.TryGetSlot(i, slot))
                result.push_back(slot.Stack().Item()->Id + "x" + std::to_string(slot.Stack().Amount()));
        }
        return result;
    }
};
