// The screens a player sees first, under a private Xvfb at 1280 x 720, each shot in Russian,
// English and Chinese: the main menu, the garden at noon, the garden at night with a wave
// under way, the lose window and the merchant window. The checks are relative so a restyle
// keeps them: text drawn and different in each language, night darker than noon, the wave's
// zombies, defenders and peas where they stand, each window's panel drawn on the screen.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include "Support/EnterGameplay.h"

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Plants/Attack/PeaProjectile.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Panels/QuestProgressPanel.h"
#include "Runtime/UI/Panels/WaveProgressPanel.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Runtime/UI/Windows/LoseWindow.h"
#include "Runtime/UI/Windows/MerchantShopWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/GameplayScreen.h"
#include "Support/UiScreenshotChecks.h"

// The driver leak suppressions of this test area live beside the garden screenshots.

namespace {

using Engine::UI::TextLabel;
using Runtime::Enemy::Spawning::WaveLoopPhase;
using Runtime::Localization::GameLocalization;
using TestSupport::Luma;
using TestSupport::PixelBox;

enum class GameScreen { Menu, NoonGarden, NightWave, LoseWindow, MerchantWindow };

const char* NameOf(GameScreen screen) {
    switch (screen) {
    case GameScreen::Menu: return "menu";
    case GameScreen::NoonGarden: return "noon";
    case GameScreen::NightWave: return "night-wave";
    case GameScreen::LoseWindow: return "lose";
    case GameScreen::MerchantWindow: return "merchant";
    }
    return "?";
}

constexpr std::array<const char*, 3> Languages{GameLocalization::Russian, GameLocalization::English,
                                               GameLocalization::ChineseSimplified};

TextLabel* LabelOf(Engine::UI::Button* button) {
    return button ? button->GetComponentInChildren<TextLabel>(true) : nullptr;
}

class GameScreens : public TestSupport::GameplayScreenTest<1280, 720, ::testing::TestWithParam<GameScreen>> {
protected:
    GameScreens() { EntersPlay = GetParam() != GameScreen::Menu; }

    void TearDown() override {
        GameplayScreenTest::TearDown();
        GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
    }

    template <class T> T& Resolve() { return scene_->Container()->template Resolve<T>(); }
    static TestSupport::Screenshot AsShot(const Picture& picture) { return {Width, Height, picture.Pixels}; }
    static PixelBox Box(const Engine::Component& element) {
        return TestSupport::ScreenBox(*element.GetComponent<Engine::UI::RectTransform>(), Height);
    }
    static PixelBox Box(const Engine::GameObject& element) {
        return TestSupport::ScreenBox(*element.GetComponent<Engine::UI::RectTransform>(), Height);
    }

    // The player stands on the doorstep looking down the lanes, held still.
    void LookDownTheLanes() { StandAt({0, 0.1f, -2.5f}, 0.0f, 10.0f); }

    Runtime::Interactable::Target::PlantPlace::PlantPlace& Place(int lane, int column) {
        return *installer_->ScenePlantPlaces[static_cast<std::size_t>(lane * 9 + column)];
    }
    void Plant(int lane, int column, const char* species) {
        const auto item = host_->Get<Engine::IResources>().Load<Config::Inventory::Item::PlantItemConfig>(
            std::string("Items/Plants/") + species);
        ASSERT_TRUE(Place(lane, column).TryPlant(item.get(), Config::Inventory::Item::ItemQuality::Common));
    }

    // Runs the first wave's countdown out, so the wave is under way.
    void StartTheFirstWave() {
        auto* director = scene_->FindFirst<Runtime::Enemy::Spawning::WaveDirector>(true);
        ASSERT_NE(director, nullptr);
        // The first wave waits for the tutorial's request; these screens show the garden after it.
        TestSupport::SetTutorialAside(*scene_);
        director->RequestStartCurrentWave();
        for (int i = 0; i < 400 && director->Phase() != WaveLoopPhase::WaveInProgress; ++i) host_->Step(0.3f);
        ASSERT_EQ(director->Phase(), WaveLoopPhase::WaveInProgress);
    }

    // Puts the scene in the state the screen shows, whatever the language.
    void Stage() {
        switch (GetParam()) {
        case GameScreen::Menu: Step(3); break;
        case GameScreen::NoonGarden:
            LookDownTheLanes();
            // Past the tutorial: the first wave's countdown runs, so its panel shows.
            TestSupport::SetTutorialAside(*scene_);
            scene_->FindFirst<Runtime::Enemy::Spawning::WaveDirector>(true)->RequestStartCurrentWave();
            Step(3);
            break;
        case GameScreen::NightWave: StageTheNightWave(); break;
        case GameScreen::LoseWindow:
            LookDownTheLanes();
            Step(3);
            bare_ = Shoot("lose-before");
            Resolve<Runtime::UI::Windows::WindowsController>().Open<Runtime::UI::Windows::LoseWindow>();
            window_ = scene_->FindFirst<Runtime::UI::Windows::LoseWindow>(true);
            Step(20);
            break;
        case GameScreen::MerchantWindow: StageTheMerchant(); break;
        }
    }

    void StageTheNightWave() {
        LookDownTheLanes();
        Step(3);
        noon_ = Shoot("night-wave-noon");
        // A row of defenders out of the look's reach, so no plant card opens.
        for (int lane = 0; lane < 5; ++lane) Plant(lane, 3, lane == 2 ? "FrostPeaShooter" : "PeaShooter");
        for (int lane = 0; lane < 5; ++lane) Place(lane, 3).CurrentPlant()->Construct(Engine::Camera::Main());
        StartTheFirstWave();
        // The second zombie comes on and the peas fly; then night falls.
        auto& spawner = *scene_->FindFirst<Runtime::Enemy::Spawning::EnemySpawner>(true);
        for (int i = 0; i < 900 && spawner.AliveEnemies().size() < 2; ++i) Step(1);
        ASSERT_GE(spawner.AliveEnemies().size(), 2u);
        calendar_->Restore(1, 23.0f);
        LookDownTheLanes();
        Step(2);
    }

    // Steps on until a pea is in the air, for the shot.
    void AwaitAPea() {
        if (GetParam() != GameScreen::NightWave) return;
        for (int i = 0; i < 120 && !LaunchedPea(); ++i) Step(1);
    }

    void StageTheMerchant() {
        LookDownTheLanes();
        Step(3);
        bare_ = Shoot("merchant-before");
        auto& window = Resolve<Runtime::UI::Windows::MerchantShopWindow>();
        auto& shop = Resolve<Runtime::Shop::MerchantShopService>();
        Resolve<Runtime::Shop::WalletService>().Restore(1250);
        calendar_->Restore(3, 9.0f);
        for (const char* id : {"laboratory_pot", "grass_cutter"}) shop.EnsureStockAtLeast(shop.ResolveCatalogItem(id), 2);
        Resolve<Runtime::UI::Windows::WindowsController>().Open(static_cast<Runtime::UI::Windows::IWindow*>(&window));
        ASSERT_TRUE(window.IsOpen());
        window_ = &window;
        Step(20);
    }

    Runtime::Plants::Attack::PeaProjectile* LaunchedPea() const {
        for (auto* pea : scene_->FindAll<Runtime::Plants::Attack::PeaProjectile>())
            if (pea->IsLaunched() && pea->GetGameObject().ActiveInHierarchy()) return pea;
        return nullptr;
    }

    // The labels whose words change with the language.
    std::vector<TextLabel*> Texts() {
        switch (GetParam()) {
        case GameScreen::Menu: {
            auto* menu = scene_->FindFirst<Runtime::UI::Windows::GardenMainMenu>(true);
            return {LabelOf(menu->ContinueButton), LabelOf(menu->SettingsButton), LabelOf(menu->CommunityButton)};
        }
        case GameScreen::NoonGarden:
        case GameScreen::NightWave: {
            auto* wave = scene_->FindFirst<Runtime::UI::Panels::WaveProgressPanel>(true);
            auto* quest = scene_->FindFirst<Runtime::UI::Panels::QuestProgressPanel>(true);
            return {wave->titleText, quest->titleText, quest->descriptionText};
        }
        case GameScreen::LoseWindow: {
            auto* lose = scene_->FindFirst<Runtime::UI::Windows::LoseWindow>(true);
            auto* title = lose->GetGameObject().GetTransform().Find("Panel/Title");
            return {title ? title->GetGameObject().GetComponent<TextLabel>() : nullptr, LabelOf(lose->RestartButton),
                    LabelOf(lose->SecondChanceButton)};
        }
        case GameScreen::MerchantWindow: {
            auto& shop = Resolve<Runtime::UI::Windows::MerchantShopWindow>();
            return {LabelOf(shop.SellTab), LabelOf(shop.OrdersTab), LabelOf(shop.CategoryButtons[2]),
                    shop.ActionText};
        }
        }
        return {};
    }

    // The window's panel lies on the screen, is drawn over what was there before it opened,
    // and stands apart from the dimmed backdrop around it.
    void ExpectThePanelOnScreen(const Picture& shot) {
        if (!window_) return;
        auto* panelTransform = window_->GetGameObject().GetTransform().Find("Panel");
        ASSERT_NE(panelTransform, nullptr);
        const PixelBox panel = Box(panelTransform->GetGameObject());
        EXPECT_GE(panel.Left, 0);
        EXPECT_GE(panel.Top, 0);
        EXPECT_LE(panel.Right(), Width);
        EXPECT_LE(panel.Bottom(), Height);
        EXPECT_GT(panel.Width * panel.Height, Width * Height / 8) << "a panel the size of a window";
        const auto fraction = [](int pixels, int of) { return static_cast<float>(pixels) / static_cast<float>(of); };
        const float left = fraction(panel.Left, Width), right = fraction(panel.Right(), Width);
        const float top = fraction(panel.Top, Height), bottom = fraction(panel.Bottom(), Height);
        // The panel's body, away from its border.
        int differing = 0, all = 0;
        for (int y = panel.Top + panel.Height / 10; y < panel.Bottom() - panel.Height / 10; y += 3) {
            for (int x = panel.Left + panel.Width / 10; x < panel.Right() - panel.Width / 10; x += 3) {
                differing += glm::length(shot.At(x, y) - bare_.At(x, y)) > 0.08f ? 1 : 0;
                ++all;
            }
        }
        EXPECT_GT(fraction(differing, std::max(all, 1)), 0.6f) << "the panel covers what was on the screen";
        // Its edge stands out from the backdrop just outside it, on at least three sides.
        const glm::vec3 inside = shot.Mean(left + 0.02f, right - 0.02f, top + 0.02f, top + 0.06f);
        int sides = 0;
        const glm::vec3 outside[] = {shot.Mean(left + 0.1f, right - 0.1f, top - 0.03f, top - 0.005f),
                                     shot.Mean(left + 0.1f, right - 0.1f, bottom + 0.005f, bottom + 0.03f),
                                     shot.Mean(left - 0.03f, left - 0.005f, top + 0.1f, bottom - 0.1f),
                                     shot.Mean(right + 0.005f, right + 0.03f, top + 0.1f, bottom - 0.1f)};
        for (const glm::vec3& around : outside) sides += glm::length(inside - around) > 0.05f ? 1 : 0;
        EXPECT_GE(sides, 3) << "the panel blends into the backdrop";
    }

    // Night: darker than noon from the same spot, with the wave's pieces where they stand.
    void ExpectTheNightWave(const Picture& shot) {
        if (GetParam() != GameScreen::NightWave) return;
        // Sky above the field and the beds at its sides.
        const glm::vec3 nightSky = shot.Mean(0.35f, 0.65f, 0.0f, 0.08f), noonSky = noon_.Mean(0.35f, 0.65f, 0.0f, 0.08f);
        const glm::vec3 nightBeds = (shot.Mean(0.0f, 0.15f, 0.75f, 1.0f) + shot.Mean(0.85f, 1.0f, 0.75f, 1.0f)) * 0.5f;
        const glm::vec3 noonBeds = (noon_.Mean(0.0f, 0.15f, 0.75f, 1.0f) + noon_.Mean(0.85f, 1.0f, 0.75f, 1.0f)) * 0.5f;
        EXPECT_LT(Luma(nightSky), Luma(noonSky) * 0.5f) << "the night sky";
        EXPECT_LT(Luma(nightBeds), Luma(noonBeds) * 0.7f) << "the garden at night";

        // Each piece shows against what lies beside it, in its own family of colours.
        const auto stands = [&](const glm::vec3& at, const glm::vec3& aside) {
            return glm::length(Around(shot, at, 1) - Around(shot, aside, 1)) > 0.04f;
        };
        auto& spawner = *scene_->FindFirst<Runtime::Enemy::Spawning::EnemySpawner>(true);
        ASSERT_FALSE(spawner.AliveEnemies().empty());
        // The far ones may stand behind a plant or a lantern; one at least shows its green head.
        int seen = 0;
        for (auto* zombie : spawner.AliveEnemies()) {
            // The head leans forward, towards the house.
            const glm::vec3 head = zombie->GetTransform().Position() + glm::vec3(0, 1.98f, -0.2f);
            const glm::vec3 skin = Around(shot, head, 1);
            seen += stands(head, head + glm::vec3(0.9f, 0, 0)) && skin.g >= skin.b && skin.g >= skin.r ? 1 : 0;
        }
        EXPECT_GT(seen, 0) << "no zombie shows its green head";
        const glm::vec3 head = Place(1, 3).GetTransform().Position() + glm::vec3(0, 1.0f, 0);
        const glm::vec3 pea = Around(shot, head);
        EXPECT_TRUE(stands(head, head + glm::vec3(0, 1.2f, 0))) << "the pea shooter";
        EXPECT_GT(pea.g, pea.r) << "the pea shooter's green head";
        EXPECT_GT(pea.g, pea.b) << "the pea shooter's green head";
        const glm::vec3 frostHead = Place(2, 3).GetTransform().Position() + glm::vec3(0, 1.0f, 0);
        const glm::vec3 frost = Around(shot, frostHead);
        EXPECT_GT(frost.b, frost.r) << "the frost pea shooter's blue head";
        auto* flying = LaunchedPea();
        ASSERT_NE(flying, nullptr) << "no pea in the air";
        const glm::vec3 ball = Around(shot, flying->GetTransform().Position(), 1);
        EXPECT_GT(ball.g, ball.r) << "a pea in flight";
        EXPECT_GT(ball.g, ball.b) << "a pea in flight";
    }

    Picture bare_;
    Picture noon_;
    Runtime::UI::Windows::WindowBase* window_ = nullptr;
};

TEST_P(GameScreens, ReadInEveryLanguage) {
    Engine::CaptureLogScope log;
    Stage();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::vector<std::string>> words;
    std::vector<Picture> shots;
    for (const char* language : Languages) {
        SCOPED_TRACE(language);
        GameLocalization::SetPreviewLanguage(language);
        Step(1);
        AwaitAPea();
        shots.push_back(Shoot(std::string(NameOf(GetParam())) + "-" + language));
        const Picture& shot = shots.back();
        words.emplace_back();
        for (TextLabel* label : Texts()) {
            ASSERT_NE(label, nullptr);
            SCOPED_TRACE(label->GetGameObject().Name() + ": " + label->DisplayedText());
            EXPECT_FALSE(label->DisplayedText().empty());
            EXPECT_FALSE(label->IsTextTruncated());
            EXPECT_TRUE(TestSupport::TextContrastAtLeast(AsShot(shot), Box(*label), 3.0f));
            words.back().push_back(label->DisplayedText());
        }
        ExpectThePanelOnScreen(shot);
        ExpectTheNightWave(shot);
    }
    // The same labels in each other language: other words, other pixels.
    const std::vector<TextLabel*> labels = Texts();
    for (std::size_t a = 0; a < Languages.size(); ++a) {
        for (std::size_t b = a + 1; b < Languages.size(); ++b) {
            for (std::size_t i = 0; i < labels.size(); ++i) {
                SCOPED_TRACE(testing::Message() << Languages[a] << " against " << Languages[b] << ": "
                                                << labels[i]->GetGameObject().Name());
                EXPECT_NE(words[a][i], words[b][i]);
                const PixelBox box = Box(*labels[i]);
                int differing = 0, all = 0;
                for (int y = std::max(box.Top, 0); y < std::min(box.Bottom(), Height); ++y) {
                    for (int x = std::max(box.Left, 0); x < std::min(box.Right(), Width); ++x) {
                        differing += glm::length(shots[a].At(x, y) - shots[b].At(x, y)) > 0.15f ? 1 : 0;
                        ++all;
                    }
                }
                EXPECT_GT(static_cast<float>(differing) / static_cast<float>(std::max(all, 1)), 0.01f)
                    << "the text looks the same in both languages";
            }
        }
    }
    EXPECT_FALSE(log.Contains("has no glyph"));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Exception, ""));
}

INSTANTIATE_TEST_SUITE_P(Screens, GameScreens,
                         ::testing::Values(GameScreen::Menu, GameScreen::NoonGarden, GameScreen::NightWave,
                                           GameScreen::LoseWindow, GameScreen::MerchantWindow),
                         [](const ::testing::TestParamInfo<GameScreen>& row) {
                             std::string name = NameOf(row.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
