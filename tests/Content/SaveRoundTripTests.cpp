/*
 * Plays the Gameplay scene in a temporary data folder, quits it so that its state is saved, then
 * starts the game again over the same folder and checks what came back. Each start, by way of
 * GameRun, builds a new host and steps it until the save controller reports a restore. States are
 * compared as JSON, taken from a live capture or from the file on disk, with a small tolerance
 * where floats may drift. A first run must quit and be destroyed before the second starts, since
 * both share one folder and the static hooks and settings. The last test checks instead the rules
 * saving relies on: the list of item names and unique ids.
 */
#include <gtest/gtest.h>

#include "Runtime/SeedBreeding/ISeedBreedingAccessPolicy.h"

#include "Support/EnterGameplay.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "Support/TestBackends.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Content/GameContent.h"
#include "Content/Scenes/GameplaySaves.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Platform/DefaultRandomValueSource.h"
#include "Engine/Platform/IRandomValueSource.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/ContentResources.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Infrastructure/Services/Save/SaveGameController.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/Door/SimpleDoorsService.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/GrassCutters/GrassCutter.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Player/PlayerSaveTarget.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/WalletService.h"

namespace {

// One step at sixty frames a second, used for loading and ordinary play; only the wave countdown
// is run in longer steps.
constexpr float Frame = 1.0f / 60.0f;
namespace PlayerSaves = Infrastructure::Services::PlayerSaves;

// The whole game in a data folder, started, played and quit like the app does it.
class GameRun {
public:
    // Brings the game up to the restored Gameplay scene, or gives up quietly after the frame
    // limit. A constructor cannot report a failed load here, so a test asserts Restored() before
    // it touches the scene.
    explicit GameRun(const std::filesystem::path& data) {
        // Hooks and render settings are static and outlive a host, so they are cleared before this
        // run registers its own.
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::HostOptions options;
        options.DataDirectory = data.string();
        host = std::make_unique<TestSupport::PhysicsHost>(options);
        // The game's one random source, as the app provides it, so a test can replay its draws.
        host->Provide<Engine::IRandomValueSource>(random);
        // Content is registered before the load hooks run, and both come before the first scene is
        // loaded.
        Content::RegisterGameContent(*host);
        Engine::Host::RunLoadHooks();
        host->Scenes().LoadScene(0);
        // At most 600 steps of a sixtieth, ten simulated seconds. It stops on the first frame
        // after the restore, so little play passes before a capture.
        for (int frame = 0; frame < 600 && !Restored(); ++frame) host->Step(Frame);
    }
    ~GameRun() {
        // The host goes first, while the hooks and settings it ran with still stand; then the
        // static state is cleared for the next run in this process.
        host.reset();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
    }

    // Dereferences the active scene unchecked, as do C() and Installer() through it, so these need
    // a loaded scene. Saves() and Restored() test for one first, because they are asked during
    // loading.
    Engine::Scene& Scene() { return *host->Scenes().ActiveScene(); }
    Engine::DI::Container& C() { return *Scene().Container(); }
    Runtime::Installers::GameplayInstaller& Installer() { return *Scene().FindFirst<Runtime::Installers::GameplayInstaller>(true); }
    // Looked up afresh on each call, since the active scene can change while the game loads; null
    // when there is no scene or it has no controller.
    Infrastructure::Services::Save::SaveGameController* Saves() {
        return host->Scenes().ActiveScene() ? Scene().FindFirst<Infrastructure::Services::Save::SaveGameController>(true)
                                            : nullptr;
    }
    bool Restored() {
        // The scene's name is checked as well, so a scene on the way to Gameplay counts as not
        // ready.
        auto* saves = host->Scenes().ActiveScene() && Scene().Name() == "Gameplay" ? Saves() : nullptr;
        return saves != nullptr && saves->HasRestored();
    }
    // What the scene would write now, captured into a copy of the live tree.
    PlayerSaves::PlayerSaveData Capture() {
        // Held by value: CaptureState writes into this copy and the service's own tree stays as it
        // was. With a reference, looking at the state would change what the game holds.
        PlayerSaves::PlayerSaveData tree = C().Resolve<PlayerSaves::IPlayerSaveService>().Data();
        Saves()->CaptureState(tree);
        return tree;
    }
    void Frames(int count) { host->RunFrames(count, Frame); }

    // Declared before the host so that it exists when the constructor provides it. The test keeps
    // this handle to seed the same source the game draws from.
    std::shared_ptr<Engine::DefaultRandomValueSource> random = std::make_shared<Engine::DefaultRandomValueSource>();
    std::unique_ptr<Engine::Host> host;
};

// The first wave, its countdown run through in long steps, with a zombie on two lanes.
void StartBusyWave(Engine::Host& host, Runtime::Installers::GameplayInstaller& installer) {
    using Runtime::Enemy::Spawning::WaveLoopPhase;
    installer.WaveDirector->QueueWave(0);
    installer.WaveDirector->RequestStartCurrentWave();
    // Up to 1000 steps of 0.1, a hundred simulated seconds, left as soon as the wave is in
    // progress. Running out is not reported here; the caller checks the number of living zombies
    // instead.
    for (int step = 0; step < 1000 && installer.WaveDirector->Phase() != WaveLoopPhase::WaveInProgress; ++step) {
        host.Step(0.1f);
    }
    installer.EnemySpawner->SpawnLane(1);
    installer.EnemySpawner->SpawnLane(3);
    host.Step(Frame);
}

// Equal, numbers to a ten-thousandth (a corpse settles to its pose through a float sum).
bool Near(const nlohmann::json& a, const nlohmann::json& b) {
    // Numbers come before the type check because the library keeps integers and floats as
    // different types: 2 and 2.0 are equal here but would fail below. 1.00005 and 1.0 also pass,
    // 1.001 and 1.0 do not.
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= 1e-4;
    // Equal sizes are what make the one-way key loop below enough: if every key of a is in b and
    // the counts match, b has no extra key.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!Near(a[i], b[i])) return false;
        }
        return true;
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key()) || !Near(it.value(), b[it.key()])) return false;
        }
        return true;
    }
    // Strings, booleans and null reach this line and must match exactly.
    return a == b;
}

// The section as compared: the spawner names its zombies by their order in its list, which a
// restore may change, so zombies compare by lane and place without those names.
nlohmann::json Normalised(const nlohmann::json& tree, const char* section) {
    // A copy, so erasing and sorting leave the tree whole for the failure message. The section
    // must exist, because indexing a const tree by a missing key is undefined.
    nlohmann::json value = tree[section];
    if (std::string(section) == "Wave" && value.contains("Enemies")) {
        for (auto& enemy : value["Enemies"]) enemy.erase("ObjectId");
        // Orders by lane, then by Z within the lane. Zombies listed as lane 3, lane 1 in one run
        // and lane 1, lane 3 in the other both come out as 1, 3, and are then compared pair by
        // pair.
        std::sort(value["Enemies"].begin(), value["Enemies"].end(), [](const nlohmann::json& x, const nlohmann::json& y) {
            return std::make_tuple(x["LaneIndex"].get<int>(), x["Position"]["Z"].get<double>()) <
                   std::make_tuple(y["LaneIndex"].get<int>(), y["Position"]["Z"].get<double>());
        });
    }
    return value;
}

nlohmann::json AsJson(const PlayerSaves::PlayerSaveData& tree) {
    // Going through text gives a live capture the same form as a parsed save file, so the two can
    // be compared directly.
    return nlohmann::json::parse(PlayerSaves::PlayerSaveJsonSerializer().Serialize(tree));
}

class SaveRoundTripTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, and after the runs local to the test are gone. Tests in
    // one process share the folder name, so without this one test would restore another's save.
    void TearDown() override { std::filesystem::remove_all(data); }
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("garden-round-trip-" + std::to_string(getpid()));
};

// Plays state into every participant's objects, quits (which writes the file), and a
// second run of the game restores it: both captures agree section by section.
TEST_F(SaveRoundTripTest, WhatOneRunPlayedTheNextRunRestores) {
    // Declared outside the block because it must outlive the first run, which ends with the block.
    nlohmann::json first;
    {
        GameRun run(data);
        ASSERT_TRUE(run.Restored());
        TestSupport::EnterGameplay(run.Scene());
        run.Frames(2);
        auto& installer = run.Installer();
        auto& c = run.C();
        auto& catalog = c.Resolve<Infrastructure::Services::Save::SaveContentCatalog>();

        // The player, moved, with a filled inventory.
        PlayerSaves::PlayerTransformSaveData moved;
        moved.HasTransform = true;
        moved.Position = PlayerSaves::SerializableVector3(3.0f, 0.1f, -4.0f);
        // 0.38268343 and 0.92387953 are the sine and cosine of 22.5 degrees, so read as x, y, z, w
        // this is a unit quaternion for a turn of 45 degrees about Y.
        moved.Rotation = PlayerSaves::SerializableQuaternion(0, 0.38268343f, 0, 0.92387953f);
        installer.PlayerSaveTarget->RestoreSave(&moved);
        auto& inventory = c.Resolve<Runtime::Inventory::Inventory>();
        ASSERT_TRUE(inventory.TryAdd(catalog.ResolveItem("fertile_soil").get(), 3));
        ASSERT_TRUE(inventory.TryAdd(catalog.ResolveItem("watermelon_seed").get(), 2));
        inventory.SelectSlot(2);

        // A pot planted and growing, defenders on the field.
        PlayerSaves::PlantPotSaveData growing;
        // The growing state is put in through the pot's own restore, which spares the test the
        // steps of filling and planting it.
        growing.HasSoil = growing.HasSeed = true;
        growing.GrownPlantItemId = "pea_shooter";
        growing.GrowthElapsedTime = 30.0f;
        installer.ScenePlantPots[4]->RestoreSave(&growing);
        // The catalog hands out items by their base type, while planting takes a plant item; the
        // cast gives null if the id names another kind.
        const auto* pea = dynamic_cast<const Config::Inventory::Item::PlantItemConfig*>(catalog.ResolveItem("pea_shooter").get());
        ASSERT_NE(pea, nullptr);
        // Two qualities on two places, so a restore that lost the quality or mixed up the places
        // would show in PlantPlaces.
        ASSERT_TRUE(installer.ScenePlantPlaces[3]->TryPlant(pea, Config::Inventory::Item::ItemQuality::Rare));
        ASSERT_TRUE(installer.ScenePlantPlaces[12]->TryPlant(pea, Config::Inventory::Item::ItemQuality::Common));

        // A mower under way, the greenhouse door open, the house door open.
        installer.SceneGrassCutters[1]->Activate();
        c.Resolve<Runtime::Doors::SimpleDoorsService>().Doors()[0]->SetOpen(true);
        installer.Door->SetOpen(true);

        // A box of soil lying in the greenhouse, a corpse lying where a zombie fell.
        const Engine::Template* soilTemplate = nullptr;
        ASSERT_TRUE(catalog.TryGetWorldItemTemplate(catalog.ResolveItem("fertile_soil").get(), soilTemplate));
        auto* soil = c.Resolve<Runtime::Factory::ISceneObjectFactory>().Spawn<Runtime::Interactable::Items::WorldItem>(
            soilTemplate, {-2.5f, 0.78f, -15.0f}, glm::quat(1, 0, 0, 0), nullptr);
        ASSERT_NE(soil, nullptr);
        soil->Amount = 2;
        const Engine::Template* corpseTemplate = nullptr;
        ASSERT_TRUE(catalog.TryGetWorldItemTemplate(catalog.ResolveItem("zombie_corpse").get(), corpseTemplate));
        auto* corpse = c.Resolve<Runtime::Factory::ISceneObjectFactory>().Spawn<Runtime::Interactable::Items::WorldItem>(
            corpseTemplate, {1.5f, 0, 6.0f}, glm::quat(1, 0, 0, 0), nullptr);
        ASSERT_NE(corpse, nullptr);
        c.Resolve<Runtime::Interactable::Items::WorldItemsService>().AddSpawned(corpse);

        // A corpse in the bioroot machine.
        ASSERT_FALSE(installer.SceneBioRoots.empty());
        // The bioroot and breeding calls below name inventory slots by index, so the inventory is
        // emptied first to make the positions known. The stacks added earlier are put back once
        // both processes run.
        inventory.Clear();
        ASSERT_TRUE(inventory.TryAdd(catalog.ResolveItem("zombie_corpse").get(), 1));
        ASSERT_TRUE(installer.SceneBioRoots[0]->TryStartWorkbenchProcess(0, &inventory, 0, nullptr));
        // A breeding under way: a pea shooter seed crossed with the frost culture.
        ASSERT_TRUE(inventory.TryAddStackToSlot(0, Runtime::Inventory::ItemStack(catalog.ResolveItem("pea_shooter_seed").get(), 1)));
        ASSERT_TRUE(inventory.TryAddStackToSlot(1, Runtime::Inventory::ItemStack(catalog.ResolveItem("frost_gene_culture").get(), 1)));
        auto* workbench = run.Scene().FindFirst<Runtime::SeedBreeding::SeedBreedingWorkbench>(true);
        ASSERT_NE(workbench, nullptr);
        Runtime::SeedBreeding::SeedBreedingFailure breedingFailure{};
        // Breeding is open from day two's cross step on.
        c.Resolve<Runtime::SeedBreeding::ISeedBreedingAccessPolicy>().SetUnlocked(true);
        // Slots 0 and 1 hold the seed and the culture; -1 leaves the optional third input empty.
        ASSERT_TRUE(workbench->TryStart(0, 1, -1, breedingFailure)) << static_cast<int>(breedingFailure);
        // Refilled after the processes took their inputs, so the saved inventory has stacks in it
        // to compare.
        ASSERT_TRUE(inventory.TryAdd(catalog.ResolveItem("fertile_soil").get(), 3));
        ASSERT_TRUE(inventory.TryAdd(catalog.ResolveItem("watermelon_seed").get(), 2));

        // Coins, and a purchase that changes the stock and orders a delivery.
        auto& wallet = c.Resolve<Runtime::Shop::WalletService>();
        // A known balance, so that the check for fewer than 500 coins at the end proves the
        // purchase was paid for and saved.
        wallet.SetBalance(500);
        auto& shop = c.Resolve<Runtime::Shop::MerchantShopService>();
        const auto* soilProduct = shop.Catalog()->Find(shop.ResolveCatalogItem("fertile_soil"));
        Runtime::Shop::MerchantTransactionFailure failure{};
        ASSERT_TRUE(shop.TryBuy(soilProduct, 1, failure)) << static_cast<int>(failure);

        // A wave under way.
        StartBusyWave(*run.host, installer);
        ASSERT_GE(installer.EnemySpawner->CurrentWaveAlive(), 2);
        // Half a second of play, so the save catches zombies, mower and timers in motion and not
        // in their starting state.
        run.Frames(30);

        // Quitting writes the file while the host still lives. No frame is stepped between this
        // and the capture below, so the two must match exactly, without the tolerance used after a
        // restore.
        run.host->NotifyQuit();
        const std::string text = Engine::LocalFileSystem().ReadAllText((data / "player_save.v2.json").string());
        first = nlohmann::json::parse(text);
        EXPECT_EQ(first, AsJson(run.Capture())) << "quitting wrote the scene as it was";
    }
    GameRun second(data);
    ASSERT_TRUE(second.Restored());
    // Captured before any further frame, as more play would move the wave and the timers away from
    // the saved values.
    const nlohmann::json restored = AsJson(second.Capture());
    // A list kept by hand: a section missing from it is not compared. The checks do not stop at
    // the first difference, so one run reports each section that differs.
    for (const char* section : {"Player", "Inventory", "PlantPots", "PlantPlaces", "GrassCutters", "SimpleDoors",
                                "MainDoor", "WorldItems", "BioRoots", "BioRootDropPity", "BioRootProgressiveRewards", "Calendar", "Shop", "PlacedPots", "WaveDirector", "Wave", "SeedBreeding"}) {
        EXPECT_TRUE(Near(Normalised(restored, section), Normalised(first, section)))
            << section << "\nrestored: " << restored[section].dump() << "\nsaved: " << first[section].dump();
    }
    // The played state really is in those sections.
    EXPECT_TRUE(first["MainDoor"]["IsOpen"].get<bool>());
    ASSERT_EQ(first["BioRoots"].size(), 1u);
    EXPECT_EQ(first["BioRoots"][0]["ProcessingJobs"].size(), 1u);
    EXPECT_NE(first["SeedBreeding"]["Phase"], 0) << "a breeding running or done: " << first["SeedBreeding"].dump();
    EXPECT_EQ(first["Shop"]["Coins"].get<int>() < 500, true);
    EXPECT_GE(first["Wave"]["Enemies"].size(), 2u);
    int corpses = 0;
    for (const auto& item : first["WorldItems"]) corpses += item["ItemId"] == "zombie_corpse" ? 1 : 0;
    // Two corpses were made, but one went into the bioroot machine; counting it here too would
    // mean it was saved twice.
    EXPECT_EQ(corpses, 1);
}

// A run continued under the seed it was played with (garden --seed, or a run forked from
// one state) draws the ids it drew before: a corpse dropped now must not take the id of one
// the save brought back, or no later save could be written.
TEST_F(SaveRoundTripTest, ACorpseDroppedUnderAReplayedSeedGetsAnIdOfItsOwn) {
    constexpr std::uint64_t Seed = 20261228;
    // A failed assertion in here leaves the lambda and not the test. The counts of ids checked
    // afterwards catch a corpse that was never dropped.
    const auto dropCorpse = [](GameRun& run, const glm::vec3& position) {
        auto& catalog = run.C().Resolve<Infrastructure::Services::Save::SaveContentCatalog>();
        const Engine::Template* corpseTemplate = nullptr;
        ASSERT_TRUE(catalog.TryGetWorldItemTemplate(catalog.ResolveItem("zombie_corpse").get(), corpseTemplate));
        auto* corpse = run.C().Resolve<Runtime::Factory::ISceneObjectFactory>().Spawn<Runtime::Interactable::Items::WorldItem>(
            corpseTemplate, position, glm::quat(1, 0, 0, 0), nullptr);
        ASSERT_NE(corpse, nullptr);
        run.C().Resolve<Runtime::Interactable::Items::WorldItemsService>().AddSpawned(corpse);
    };
    // Keeps the order of WorldItems, which the checks below use to tell the restored corpse from
    // the new one.
    const auto corpseIds = [](const nlohmann::json& tree) {
        std::vector<std::string> ids;
        for (const auto& item : tree["WorldItems"]) {
            if (item["ItemId"] == "zombie_corpse") ids.push_back(item["ObjectId"].get<std::string>());
        }
        return ids;
    };
    std::string first;
    {
        GameRun run(data);
        ASSERT_TRUE(run.Restored());
        // Seeded after the restore, so draws made while loading do not shift the sequence: in both
        // runs the drop starts from the same point of it.
        run.random->Seed(Seed);
        dropCorpse(run, {1.5f, 0, 6.0f});
        const std::vector<std::string> ids = corpseIds(AsJson(run.Capture()));
        ASSERT_EQ(ids.size(), 1u);
        first = ids.front();
        run.host->NotifyQuit();
    }
    // Opened before the second run starts, so it hears the load, the drop and the save on
    // quitting.
    Engine::CaptureLogScope log;
    GameRun second(data);
    ASSERT_TRUE(second.Restored());
    second.random->Seed(Seed);
    dropCorpse(second, {-1.5f, 0, 6.0f});
    const PlayerSaves::PlayerSaveData tree = second.Capture();
    // The validator throws on a tree it refuses, so this tests the captured state by itself before
    // the quit tries to write it.
    EXPECT_NO_THROW(PlayerSaves::PlayerSaveValidator().ValidateOrThrow(tree));
    const std::vector<std::string> ids = corpseIds(AsJson(tree));
    ASSERT_EQ(ids.size(), 2u) << "the restored corpse and the new one";
    EXPECT_EQ(ids[0], first) << "the restored corpse keeps its id";
    EXPECT_NE(ids[1], first);
    second.host->NotifyQuit();
    EXPECT_FALSE(log.Contains("SAVE_WRITE_FAILED"));
    const std::string file = (data / "player_save.v2.json").string();
    // The file on disk must hold both ids in the same order. Had the second save not been written,
    // the first run's file with its single corpse would still be there and this would fail.
    EXPECT_EQ(corpseIds(nlohmann::json::parse(Engine::LocalFileSystem().ReadAllText(file))), ids);
}

// Every item asset of the game is one a save may name, and the scene's save ids are unique.
TEST_F(SaveRoundTripTest, TheKnownItemsAreEveryItemAssetAndTheSaveIdsAreUnique) {
    // Opened before the game starts, so that complaints about save ids logged during loading are
    // caught too.
    Engine::CaptureLogScope log;
    GameRun run(data);
    Engine::IResources& resources = run.C().Resolve<Engine::IResources>();
    const std::filesystem::path root = Engine::ContentResources::DefaultRoot();
    std::set<std::string> assets;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // The asset name is the path below the root without its extension and with forward
        // slashes: Items/Pots/LaboratoryPot.json becomes "Items/Pots/LaboratoryPot".
        const std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        try {
            // The cast is to the base item type, so derived ones such as plant items count as
            // well; configs of other kinds give null and are passed over.
            if (dynamic_cast<const Config::Inventory::Item::InventoryItemConfig*>(resources.TryLoadAsset(name).get())) {
                assets.insert(name);
            }
        } catch (const std::exception&) {
            // Not a config asset (texts, UI catalogues); their own tests read them.
        }
    }
    // Guards the comparison below: with a wrong root, few or no assets would be found and the
    // failure would seem to lie in the list.
    EXPECT_GT(assets.size(), 10u);
    const std::set<std::string> known(Content::SaveKnownItemAssets.begin(), Content::SaveKnownItemAssets.end());
    // Fails both ways, for an item asset the list lacks and for a listed name without an asset. As
    // sets, neither order nor repeats matter.
    EXPECT_EQ(known, assets);

    auto& installer = run.Installer();
    // The untouched scene must pass first, since the next step spoils an id on purpose.
    EXPECT_EQ(Content::CheckSaveIds(installer), std::vector<std::string>{});
    EXPECT_FALSE(log.Contains("save id '"));
    auto* pot = installer.ScenePlantPots[5];
    // Gives one pot the id of another in the loaded scene. The check must then return exactly one
    // message, naming the section, the id and both objects.
    pot->GetComponent<PlayerSaves::SaveIdentity>()->SetId(
        installer.ScenePlantPots[1]->GetComponent<PlayerSaves::SaveIdentity>()->Id);
    EXPECT_EQ(Content::CheckSaveIds(installer),
              std::vector<std::string>{"Gameplay scene: save id 'Day1_ReadyPeaShooterPot2' in section 'PlantPots' is used "
                                       "by both 'Ready Pea Shooter Pot 2' and 'Empty Pot 3'; only the first would be "
                                       "restored."});
}

} // namespace
