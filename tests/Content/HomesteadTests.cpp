// The homestead as the Gameplay scene builds it, headless: its content check, what its
// doors and items save, and a lost run across scene loads.
#include <filesystem>
#include <memory>
#include <string>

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

class HomesteadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Host::ResetLoadHooksForTests();
        Engine::HostOptions options;
        options.DataDirectory = data.string();
        host = std::make_unique<TestSupport::PhysicsHost>(options);
        Content::RegisterGameContent(*host);
        Engine::Host::RunLoadHooks();
        Load();
    }
    void TearDown() override {
        host.reset();
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(data);
    }
    void Load() {
        host->Scenes().LoadScene("Gameplay");
        host->Step(1.0f / 60.0f);
        TestSupport::WaitForSaveRestore(*host);
        scene = host->Scenes().ActiveScene();
        ASSERT_EQ(scene->Name(), "Gameplay");
    }
    Engine::DI::Container& C() { return *scene->Container(); }
    Runtime::Installers::GameplayInstaller& Installer() {
        return *scene->FindFirst<Runtime::Installers::GameplayInstaller>(true);
    }

    std::filesystem::path data = std::filesystem::temp_directory_path() / ("garden-homestead-" + std::to_string(getpid()));
    std::unique_ptr<Engine::Host> host;
    Engine::Scene* scene = nullptr;
};

TEST_F(HomesteadTest, TheSceneIsSoundAndTheCheckNamesAnItemWithoutAnItemOrSaveId) {
    Runtime::Installers::GameplayInstaller& installer = Installer();
    EXPECT_EQ(Content::CheckGameplayScene(installer), std::vector<std::string>{});
    EXPECT_EQ(C().Resolve<Runtime::Interactable::Items::WorldItemsService>().SceneItems().size(), 4u)
        << "soil, seeds, an accelerator and a pot on the greenhouse shelf";
    EXPECT_EQ(C().Resolve<Runtime::Doors::SimpleDoorsService>().Doors().size(), 1u);

    auto* controller = scene->FindFirst<Engine::CharacterController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetGameObject().Layer(), Engine::Layers::NameToLayer("Player"));
    EXPECT_FLOAT_EQ(controller->Radius(), 0.35f);
    EXPECT_FLOAT_EQ(controller->Height(), 1.8f);

    WorldItem* first = installer.SceneWorldItems[0];
    WorldItem* second = installer.SceneWorldItems[1];
    first->Item.reset();
    Engine::Destroy(*second->GetComponent<PlayerSaves::SaveIdentity>());
    host->Step(1.0f / 60.0f);
    EXPECT_EQ(Content::CheckGameplayScene(installer),
              (std::vector<std::string>{"Gameplay scene: world item 'Shelf greenhouse_shelf_soil' has no item.",
                                        "Gameplay scene: world item 'Shelf greenhouse_shelf_pea_shooter_seed' has no save id."}));
    installer.SceneWorldItems.clear();
    installer.MerchantDeliveryChest = nullptr;
    EXPECT_EQ(Content::CheckGameplayScene(installer),
              std::vector<std::string>{"Gameplay scene: the merchant has no delivery chest."});
}

TEST_F(HomesteadTest, WhatTheDoorsAndItemsCapturePassesValidation) {
    PlayerSaves::PlayerSaveData tree;
    Runtime::Installers::GameplayInstaller& installer = Installer();
    installer.Door->SetOpen(true);
    tree.MainDoor = installer.Door->CaptureSave();
    for (auto* door : C().Resolve<Runtime::Doors::SimpleDoorsService>().Doors()) {
        tree.SimpleDoors->emplace_back(door->CaptureSave(door->GetComponent<PlayerSaves::SaveIdentity>()->Id));
    }
    installer.SceneWorldItems[2]->Item.reset();
    for (WorldItem* item : C().Resolve<Runtime::Interactable::Items::WorldItemsService>().SceneItems()) {
        PlayerSaves::WorldItemSaveData record;
        if (item->TryCaptureSave(item->GetComponent<PlayerSaves::SaveIdentity>()->Id, record)) {
            tree.WorldItems->emplace_back(record);
        }
    }
    EXPECT_EQ(tree.WorldItems->size(), 3u) << "the one without an item is left out";
    EXPECT_NO_THROW(PlayerSaves::PlayerSaveValidator().ValidateOrThrow(tree));
}

TEST_F(HomesteadTest, ALostRunReopensTheLoseScreenAfterALoadAndARestartStartsAfresh) {
    C().Resolve<Runtime::GameOver::IGameOverService>().TriggerGameOver();
    host->Step(1.0f / 60.0f);
    EXPECT_TRUE(scene->FindFirst<Runtime::UI::Windows::LoseWindow>(true)->IsOpen());

    Load();
    auto* lose = scene->FindFirst<Runtime::UI::Windows::LoseWindow>(true);
    EXPECT_TRUE(lose->IsOpen()) << "the defeat came back with the save";
    EXPECT_TRUE(lose->Scopes().HoldsPause());
    EXPECT_EQ(C().Resolve<PlayerSaves::IPlayerSaveService>().Data().RunState->DefeatDayIndex, 1);

    lose->Restart();
    host->Step(1.0f / 60.0f);
    host->Step(1.0f / 60.0f);
    scene = host->Scenes().ActiveScene();
    EXPECT_FALSE(scene->FindFirst<Runtime::UI::Windows::LoseWindow>(true)->IsOpen());
    EXPECT_FALSE(C().Resolve<Runtime::GameOver::IGameOverService>().IsGameOver());
    // The lost run's checkpoints are gone; only the new run's first morning is kept.
    std::vector<std::string> checkpoints;
    if (std::filesystem::exists(data / "death_recovery")) {
        for (const auto& entry : std::filesystem::directory_iterator(data / "death_recovery")) {
            checkpoints.push_back(entry.path().filename().string());
        }
    }
    EXPECT_LE(checkpoints.size(), 1u);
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
    for (const glm::vec2 corner : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(-0.5f, 0.5f),
                                   glm::vec2(0.5f, 0.5f)}) {
        const glm::vec3 below = base->TransformPoint({corner.x, -0.5f, corner.y});
        SCOPED_TRACE(testing::Message() << below.x << ", " << below.z);
        Engine::RaycastHit hit;
        ASSERT_TRUE(Engine::Physics::Raycast(below - glm::vec3(0, 0.005f, 0), {0, -1, 0}, hit, 0.1f));
        EXPECT_EQ(hit.Collider->GetGameObject().Name().rfind("House Floor", 0), 0u) << hit.Collider->GetGameObject().Name();
    }
}

// A pot set down on a place stands inside the place's red ghost: the ghost keeps to the
// pot's foot, so the pot stays in sight while a pot item is selected.
TEST_F(HomesteadTest, ATakenPotPlaceShowsItsPotAboveTheRedGhost) {
    const auto markers = scene->FindAll<Runtime::Shop::PotPlacementMarker>(true);
    ASSERT_FALSE(markers.empty());
    for (const auto* marker : markers) {
        SCOPED_TRACE(marker->GetGameObject().Name());
        ASSERT_NE(marker->UnavailableVisual, nullptr);
        const float base = marker->Position().y;
        for (const auto* renderer : marker->UnavailableVisual->GetComponentsInChildren<Engine::MeshRenderer>(true))
            EXPECT_LT(renderer->WorldBounds().Max().y - base, 0.05f);
    }
}

bool HasCyrillic(const std::string& text) {
    for (const char32_t c : Engine::UI::Utf8::Decode(text)) {
        if (c >= 0x0400 && c <= 0x052F) return true;
    }
    return false;
}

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
        if (c.language != std::string(GameLocalization::Russian)) {
            // A label on a window not yet shown translates once it is: it asks for it.
            for (auto* label : scene->FindAll<Engine::UI::TextLabel>(true)) {
                const bool asks = label->TextPreprocessor() ||
                                  label->GetGameObject().GetComponent<Runtime::Localization::LocalizedText>();
                EXPECT_FALSE(HasCyrillic(label->DisplayedText()) && !asks)
                    << label->GetGameObject().Name() << ": " << label->DisplayedText();
            }
        }
        note->Close();
        for (int i = 0; i < 30; ++i) host->Step(1.0f / 60.0f);
    }
    GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
}

} // namespace
