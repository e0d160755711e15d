// The homestead as the Gameplay scene builds it, headless: its content check, what its
// doors and items save, and a lost run across scene loads.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Content/GameContent.h"
#include "Content/Scenes/GameplaySceneCheck.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/Door/SimpleDoorsService.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Runtime/Interactable/Readable/ReadableNote.h"
#include "Runtime/Interactable/Readable/ReadableNoteView.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Localization/LocalizedText.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/Text/Utf8.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Shop/PotPlacementMarker.h"
#include "Engine/Render/MeshRenderer.h"
#include "Runtime/UI/Windows/LoseWindow.h"
#include "Support/EnterGameplay.h"
#include "Support/TestBackends.h"
#include "Support/WaitForSaveRestore.h"

namespace {

using Runtime::Interactable::Items::WorldItem;
namespace PlayerSaves = Infrastructure::Services::PlayerSaves;

// Runs the real game content on a host with a data directory of its own, and lets the tests act on
// the live objects of the Gameplay scene. The host and its directory last for a whole test while
// the scene can be loaded again within it, which is how the tests show what a save brings back.
// Services are resolved from the current scene's container, so pointers taken before a reload must
// be fetched again after it. Set-up registers the content before the load hooks run and the scene
// is loaded by name.
class HomesteadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Load hooks are reached through static functions and so outlive any one host. They are
        // cleared here and again in TearDown, which keeps one test's hooks out of the next.
        Engine::Host::ResetLoadHooksForTests();
        Engine::HostOptions options;
        options.DataDirectory = data.string();
        host = std::make_unique<TestSupport::PhysicsHost>(options);
        Content::RegisterGameContent(*host);
        Engine::Host::RunLoadHooks();
        Load();
    }
    void TearDown() override {
        // The host goes first, so that nothing it owns still uses the directory when it is
        // removed.
        host.reset();
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(data);
    }
    // Loads the scene, steps one frame and waits for the save to be restored before the scene
    // pointer is renewed, so tests see restored state. The assertion at the end returns only from
    // this helper, not from the test that called it.
    void Load() {
        host->Scenes().LoadScene("Gameplay");
        host->Step(1.0f / 60.0f);
        TestSupport::WaitForSaveRestore(*host);
        scene = host->Scenes().ActiveScene();
        ASSERT_EQ(scene->Name(), "Gameplay");
    }
    // This and Installer read the scene pointer on each call, so after a Load they reach the new
    // scene. References kept from an earlier call do not.
    Engine::DI::Container& C() { return *scene->Container(); }
    Runtime::Installers::GameplayInstaller& Installer() {
        return *scene->FindFirst<Runtime::Installers::GameplayInstaller>(true);
    }

    // The process id keeps test processes that run side by side apart. Tests within one process
    // share the path, so each relies on TearDown having removed it to start without saves.
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("garden-homestead-" + std::to_string(getpid()));
    std::unique_ptr<Engine::Host> host;
    Engine::Scene* scene = nullptr;
};

TEST_F(HomesteadTest, TheSceneIsSoundAndTheCheckNamesAnItemWithoutAnItemOrSaveId) {
    Runtime::Installers::GameplayInstaller& installer = Installer();
    // The untouched scene must give no findings first, so that those further down can only come
    // from the test's own edits.
    EXPECT_EQ(Content::CheckGameplayScene(installer), std::vector<std::string>{});
    EXPECT_TRUE(C().Resolve<Runtime::Interactable::Items::WorldItemsService>().SceneItems().empty())
        << "no items lie about: the machine and the merchant hand them out";
    EXPECT_EQ(C().Resolve<Runtime::Doors::SimpleDoorsService>().Doors().size(), 1u);

    auto* controller = scene->FindFirst<Engine::CharacterController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetGameObject().Layer(), Engine::Layers::NameToLayer("Player"));
    EXPECT_FLOAT_EQ(controller->Radius(), 0.35f);
    EXPECT_FLOAT_EQ(controller->Height(), 1.8f);

    // Two items placed in the scene by hand, one without its item, one without its save id.
    WorldItem& first = scene->CreateGameObject("Soil Box").AddComponent<WorldItem>();
    first.GetGameObject().AddComponent<PlayerSaves::SaveIdentity>().SetId("soil_box");
    WorldItem& second = scene->CreateGameObject("Seed Box").AddComponent<WorldItem>();
    second.Item = C().Resolve<Infrastructure::Services::Save::SaveContentCatalog>().ResolveItem("pea_shooter_seed");
    // The check is handed just these two items, and its messages are expected in the list's order.
    installer.SceneWorldItems = {&first, &second};
    EXPECT_EQ(Content::CheckGameplayScene(installer),
              (std::vector<std::string>{"Gameplay scene: world item 'Soil Box' has no item.",
                                        "Gameplay scene: world item 'Seed Box' has no save id."}));
    // The faulty items are taken out again because the whole list of messages is compared: the
    // missing chest must be the only finding left.
    installer.SceneWorldItems.clear();
    installer.MerchantDeliveryChest = nullptr;
    EXPECT_EQ(Content::CheckGameplayScene(installer),
              std::vector<std::string>{"Gameplay scene: the merchant has no delivery chest."});
}

TEST_F(HomesteadTest, WhatTheDoorsAndItemsCapturePassesValidation) {
    // The tree is filled by hand from what each object captures, so the validator judges the
    // objects' own records without a save file in between.
    PlayerSaves::PlayerSaveData tree;
    Runtime::Installers::GameplayInstaller& installer = Installer();
    installer.Door->SetOpen(true);
    tree.MainDoor = installer.Door->CaptureSave();
    for (auto* door : C().Resolve<Runtime::Doors::SimpleDoorsService>().Doors()) {
        // A simple door is given its id from outside: it comes from the SaveIdentity beside it,
        // which every door in the service must therefore have.
        tree.SimpleDoors->emplace_back(door->CaptureSave(door->GetComponent<PlayerSaves::SaveIdentity>()->Id));
    }
    // A box of each kind the save re-creates lying, one of them without its item.
    auto& catalog = C().Resolve<Infrastructure::Services::Save::SaveContentCatalog>();
    auto& factory = C().Resolve<Runtime::Factory::ISceneObjectFactory>();
    std::vector<WorldItem*> boxes;
    for (const char* id : {"fertile_soil", "pea_shooter_seed", "bio_catalyst", "laboratory_pot"}) {
        const Engine::Template* box = nullptr;
        ASSERT_TRUE(catalog.TryGetWorldItemTemplate(catalog.ResolveItem(id).get(), box)) << id;
        // Spawn is told only the template, place and rotation, not the item. The comparison below
        // thus shows that the template brings the right item with it.
        boxes.push_back(factory.Spawn<WorldItem>(box, {0, 0, -15.0f}, glm::quat(1, 0, 0, 0), nullptr));
        ASSERT_NE(boxes.back(), nullptr) << id;
        EXPECT_EQ(boxes.back()->Item, catalog.ResolveItem(id)) << id;
    }
    // This is the bio_catalyst box. Without an item it must refuse to be captured, which leaves
    // three records of four.
    boxes[2]->Item.reset();
    for (WorldItem* item : boxes) {
        PlayerSaves::WorldItemSaveData record;
        // The number in the id is the count of records so far, and a refused box does not raise
        // it. The boxes get box_0 and box_1, the third is refused as box_2, and the pot then takes
        // box_2, so the stored ids stay unique.
        if (item->TryCaptureSave("box_" + std::to_string(tree.WorldItems->size()), record)) {
            tree.WorldItems->emplace_back(record);
        }
    }
    EXPECT_EQ(tree.WorldItems->size(), 3u) << "the one without an item is left out";
    EXPECT_NO_THROW(PlayerSaves::PlayerSaveValidator().ValidateOrThrow(tree));
}

// Saves of the builds with a greenhouse shelf list its items by their shelf ids: each one
// still lying is re-created where it lay, with its amount; one taken stays taken.
TEST_F(HomesteadTest, ASaveListingTheGreenhouseShelfsItemsReCreatesThemWhereTheyLay) {
    // One row serves twice: it is written into the save as a record and, after the load, is what
    // the spawned item is compared with.
    struct Lying {
        const char* objectId;
        const char* itemId;
        int amount;
        bool exists;
        glm::vec3 at;
    };
    // The third row is marked as taken. The last has a generated id instead of a shelf id, so both
    // forms are restored side by side.
    const Lying shelf[] = {
        {"greenhouse_shelf_soil", "fertile_soil", 2, true, {-2.55f, 0.78f, -15.9f}},
        {"greenhouse_shelf_pea_shooter_seed", "pea_shooter_seed", 1, true, {-2.55f, 0.78f, -15.3f}},
        {"greenhouse_shelf_bio_catalyst", "bio_catalyst", 1, false, {-2.55f, 0.78f, -14.7f}},
        {"greenhouse_shelf_laboratory_pot", "laboratory_pot", 1, true, {-2.55f, 0.78f, -14.1f}},
        {"WorldItem_fertile_soil_0123456789abcdef0123456789abcdef", "fertile_soil", 3, true, {1.0f, 0, 2.0f}},
    };
    auto& saves = C().Resolve<PlayerSaves::IPlayerSaveService>();
    // Starts a fresh list, so the save holds exactly the five records added below.
    saves.Data().WorldItems.emplace();
    for (const Lying& item : shelf) {
        PlayerSaves::WorldItemSaveData record;
        record.ObjectId = item.objectId;
        record.ItemId = item.itemId;
        record.Amount = item.amount;
        record.Exists = item.exists;
        record.Position = PlayerSaves::SerializableVector3(item.at.x, item.at.y, item.at.z);
        // No rotation, with w last. The glm::quat constructor used for spawning takes w first,
        // which is why the same rotation is written (1, 0, 0, 0) there.
        record.Rotation = PlayerSaves::SerializableQuaternion(0, 0, 0, 1);
        saves.Data().WorldItems->emplace_back(record);
    }
    // The records must be written out before the reload, which restores the scene from the save.
    saves.Save();

    Load();
    const auto spawned = C().Resolve<Runtime::Interactable::Items::WorldItemsService>().SpawnedItems();
    for (const Lying& item : shelf) {
        SCOPED_TRACE(item.objectId);
        const WorldItem* found = nullptr;
        for (const WorldItem* candidate : spawned) {
            const auto* identity = candidate->GetComponent<PlayerSaves::SaveIdentity>();
            // Items are matched by the id they were saved under, since kind and amount could be
            // alike. An item without an identity is passed over.
            if (identity != nullptr && identity->RuntimeId() == item.objectId) found = candidate;
        }
        if (!item.exists) {
            EXPECT_EQ(found, nullptr) << "taken before the save";
            continue;
        }
        ASSERT_NE(found, nullptr);
        ASSERT_NE(found->Item, nullptr);
        EXPECT_EQ(found->Item->Id, item.itemId);
        EXPECT_EQ(found->Amount, item.amount);
        EXPECT_TRUE(found->GetGameObject().ActiveInHierarchy());
        const glm::vec3 at = found->GetTransform().Position();
        EXPECT_NEAR(at.x, item.at.x, 1e-4f);
        EXPECT_NEAR(at.y, item.at.y, 1e-4f);
        EXPECT_NEAR(at.z, item.at.z, 1e-4f);
    }
    // Five records less the taken one. The search by id would not notice a doubled or extra item,
    // but this count does.
    EXPECT_EQ(spawned.size(), 4u);
}

TEST_F(HomesteadTest, ALostRunReopensTheLoseScreenAfterALoadAndARestartStartsAfresh) {
    C().Resolve<Runtime::GameOver::IGameOverService>().TriggerGameOver();
    host->Step(1.0f / 60.0f);
    EXPECT_TRUE(scene->FindFirst<Runtime::UI::Windows::LoseWindow>(true)->IsOpen());

    // The test never calls Save itself, so the defeat has to reach the save through the game's own
    // doing.
    Load();
    // The window belongs to the new scene, so it is looked up again.
    auto* lose = scene->FindFirst<Runtime::UI::Windows::LoseWindow>(true);
    EXPECT_TRUE(lose->IsOpen()) << "the defeat came back with the save";
    EXPECT_TRUE(lose->Scopes().HoldsPause());
    EXPECT_EQ(C().Resolve<PlayerSaves::IPlayerSaveService>().Data().RunState->DefeatDayIndex, 1);

    lose->Restart();
    host->Step(1.0f / 60.0f);
    host->Step(1.0f / 60.0f);
    // The restart does not go through Load, so the scene pointer is renewed by hand here. Without
    // this the checks below would look into the scene from before the restart.
    scene = host->Scenes().ActiveScene();
    EXPECT_FALSE(scene->FindFirst<Runtime::UI::Windows::LoseWindow>(true)->IsOpen());
    EXPECT_FALSE(C().Resolve<Runtime::GameOver::IGameOverService>().IsGameOver());
    // The lost run's checkpoints are gone; only the new run's first morning is kept.
    std::vector<std::string> checkpoints;
    // Iterating over a missing directory would throw, and having no checkpoints at all is a valid
    // outcome.
    if (std::filesystem::exists(data / "death_recovery")) {
        for (const auto& entry : std::filesystem::directory_iterator(data / "death_recovery")) {
            checkpoints.push_back(entry.path().filename().string());
        }
    }
    EXPECT_LE(checkpoints.size(), 1u);
    // With 0 as its start, rfind can match only at the very beginning, so this asks whether the
    // name starts with the prefix. The checks on the floor and the greeting use it the same way.
    for (const std::string& name : checkpoints) EXPECT_EQ(name.rfind("morning_day_", 0), 0u) << name;
}

// Every corner of the merchant's desk has the house floor just beneath it, not the cellar's
// stair hole.
TEST_F(HomesteadTest, TheMerchantsDeskStandsOnTheHouseFloor) {
    host->Step(1.0f / 60.0f);
    const Engine::GameObject* computer = scene->Find("Merchant Computer", true);
    ASSERT_NE(computer, nullptr);
    const Engine::Transform* base = computer->GetTransform().Find("Desk Base");
    ASSERT_NE(base, nullptr);
    // The corners are in the base's own space, where it spans -0.5 to 0.5 on each axis.
    // TransformPoint applies its scale, rotation and place, so the points follow the desk if it is
    // moved or resized. The second number of each corner is used as z.
    for (const glm::vec2 corner : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(-0.5f, 0.5f),
                                   glm::vec2(0.5f, 0.5f)}) {
        const glm::vec3 below = base->TransformPoint({corner.x, -0.5f, corner.y});
        SCOPED_TRACE(testing::Message() << below.x << ", " << below.z);
        Engine::RaycastHit hit;
        // The ray starts 5 mm under the base so that it does not begin on the desk's own surface,
        // and reaches 0.1 down. The floor must therefore lie within 0.105 of the underside; above
        // a hole the ray finds nothing or something with another name, and either fails.
        ASSERT_TRUE(Engine::Physics::Raycast(below - glm::vec3(0, 0.005f, 0), {0, -1, 0}, hit, 0.1f));
        EXPECT_EQ(hit.Collider->GetGameObject().Name().rfind("House Floor", 0), 0u) << hit.Collider->GetGameObject().Name();
    }
}

// A pot set down on a place stands inside the place's red ghost: the ghost keeps to the
// pot's foot, so the pot stays in sight while a pot item is selected.
TEST_F(HomesteadTest, ATakenPotPlaceShowsItsPotAboveTheRedGhost) {
    const auto markers = scene->FindAll<Runtime::Shop::PotPlacementMarker>(true);
    // With no markers the loop below would pass without checking anything.
    ASSERT_FALSE(markers.empty());
    for (const auto* marker : markers) {
        SCOPED_TRACE(marker->GetGameObject().Name());
        ASSERT_NE(marker->UnavailableVisual, nullptr);
        // Heights are taken from the marker, not from the world's zero, so places at different
        // heights share one limit: for a marker at 0.9 the ghost must end below 0.95.
        const float base = marker->Position().y;
        for (const auto* renderer : marker->UnavailableVisual->GetComponentsInChildren<Engine::MeshRenderer>(true))
            EXPECT_LT(renderer->WorldBounds().Max().y - base, 0.05f);
    }
}

// The text is decoded first because a Cyrillic letter takes two bytes in UTF-8: Д is stored as D0
// 94 and becomes U+0414. The range covers the Cyrillic block and its supplement. An empty text
// gives false.
bool HasCyrillic(const std::string& text) {
    for (const char32_t c : Engine::UI::Utf8::Decode(text)) {
        if (c >= 0x0400 && c <= 0x052F) return true;
    }
    return false;
}

// What the open letter must show in one language: the body begins with the greeting and holds the
// signature somewhere, while the button's caption must equal the close text exactly.
struct LetterCase {
    const char* language;
    const char* greeting;
    const char* signature;
    const char* close;
};

// The letter is the game's only briefing: it reads, with its button, in the player's language,
// and so does every other label the scene holds once the letter is open.
TEST_F(HomesteadTest, TheLetterAndEveryLabelReadInThePlayersLanguage) {
    using Runtime::Localization::GameLocalization;
    const LetterCase cases[] = {
        {GameLocalization::English, "Dear grandson,", "Your grandfather", "Close"},
        {GameLocalization::Russian, "Дорогой внук!", "Твой дедушка", "Закрыть"},
        {GameLocalization::ChineseSimplified, "亲爱的孙子：", "你的爷爷", "关闭"},
    };
    auto* note = scene->FindFirst<Runtime::Interactable::Readable::ReadableNote>();
    auto* player = scene->FindFirst<Runtime::Player::Interactor>();
    ASSERT_NE(note, nullptr);
    ASSERT_NE(player, nullptr);
    TestSupport::EnterGameplay(*scene);
    for (const LetterCase& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is chosen before the letter is opened, and a few frames are stepped after
        // it, so the texts are read once the opened view has had time to take it up.
        GameLocalization::SetPreviewLanguage(c.language);
        ASSERT_TRUE(note->TryInteract(*player));
        for (int i = 0; i < 3; ++i) host->Step(1.0f / 60.0f);
        auto* view = note->ReadingView();
        ASSERT_NE(view, nullptr);
        const std::string body = view->Body()->DisplayedText();
        EXPECT_EQ(body.rfind(c.greeting, 0), 0u) << body;
        EXPECT_NE(body.find(c.signature), std::string::npos) << body;
        auto* caption = view->GetGameObject().GetTransform().Find("Paper/Close Button/Caption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->GetGameObject().GetComponent<Engine::UI::TextLabel>()->DisplayedText(), c.close);
        // Building a string makes this compare the text; two plain character pointers would be
        // compared by address. Russian is left out because Cyrillic is what its labels should
        // show.
        if (c.language != std::string(GameLocalization::Russian)) {
            // A label on a window not yet shown translates once it is: it asks for it.
            for (auto* label : scene->FindAll<Engine::UI::TextLabel>(true)) {
                const bool asks = label->TextPreprocessor() ||
                                  label->GetGameObject().GetComponent<Runtime::Localization::LocalizedText>();
                // A label fails only if it shows Cyrillic and has neither a preprocessor nor a
                // LocalizedText. A caption typed straight in as Закрыть is caught, while the same
                // caption with a LocalizedText beside it passes.
                EXPECT_FALSE(HasCyrillic(label->DisplayedText()) && !asks)
                    << label->GetGameObject().Name() << ": " << label->DisplayedText();
            }
        }
        // The same note is opened again for the next language, so it is closed and given half a
        // second of frames before the loop goes on.
        note->Close();
        for (int i = 0; i < 30; ++i) host->Step(1.0f / 60.0f);
    }
    // The preview language is set through a static function and outlasts this test's host, so it
    // is put back to Russian for the tests that follow.
    GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
}

} // namespace
