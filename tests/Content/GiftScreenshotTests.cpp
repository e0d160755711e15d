// The trader's gifts on screen under a private Xvfb in Russian, English and Chinese: the
// merchant window in trader mode offering the shovel, the shovel's introduction that follows
// it, the watermelon refused for a full backpack, and gift toasts over the HUD, short and long.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Config/Inventory/Item/ShovelItemConfig.h"
#include "Config/Shop/MerchantCatalogConfig.h"
#include "Config/Shop/MerchantProductConfig.h"
#include "Content/Scenes/GameplayGiftQuests.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/GameSignals/WaveCompletedSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/Shop/ShovelMerchantInteractable.h"
#include "Runtime/Tutorial/CrawlerQuestDirector.h"
#include "Runtime/Tutorial/ShovelQuestDirector.h"
#include "Runtime/UI/Common/IGameplayNotificationService.h"
#include "Runtime/UI/Notifications/GameplayNotificationView.h"
#include "Runtime/UI/Windows/IWindow.h"
#include "Runtime/UI/Windows/MerchantShopWindow.h"
#include "Runtime/UI/Windows/ShovelIntroWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/EnterGameplay.h"
#include "Support/GameScreenRig.h"
#include "Support/ScreenRig.h"
#include "Support/UiScreenshotChecks.h"

namespace {

using Runtime::Localization::GameLocalization;
using Runtime::Shop::MerchantVisitState;
using TestSupport::Screenshot;

// The display, the game window and the pixels read back share this size, and ScreenBox is given
// the same height to place UI rectangles in the picture.
constexpr int Width = 1280;
constexpr int Height = 720;

// Stands in for the shovel's introduction, which is not what these pictures show.
struct QuietIntro final : Runtime::UI::Windows::IWindow {
    // Changed by Open and Close alone. The director can open its introduction and see it open
    // while nothing is drawn over the toast or the merchant window.
    bool open = false;
    bool IsOpen() const override { return open; }
    void Initialize() override {}
    void Open() override { open = true; }
    void Close() override { open = false; }
};

// The parameter is the language code. One display serves the whole suite, while each test opens
// its own game screen, loads Gameplay and enters it, so no scene state passes from one test to the
// next. Tests drive the game by Step, take pictures with Shoot and compare these with the
// rectangles of the live UI.
class GiftScreenshots : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        // On failure the pointer stays null and displayError_ keeps the reason, which SetUp prints
        // when it skips each test.
        display_ = Engine::XvfbDisplay::Start(displayError_, Width, Height);
        if (display_) display_->MakeCurrent();
    }
    // Released here, after the last test has closed its screen, rather than during the destruction
    // of statics at exit.
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        // The skip returns from SetUp with rig_ and scene_ still null. TearDown runs all the same,
        // so it must cope with a screen that was not opened.
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        std::string error;
        rig_ = TestSupport::OpenGameScreen(Width, Height, dataFolder_, error);
        ASSERT_TRUE(rig_) << error;
        rig_->Host().Scenes().LoadScene("Gameplay");
        scene_ = rig_->Host().Scenes().ActiveScene();
        ASSERT_NE(scene_, nullptr);
        TestSupport::EnterGameplay(*scene_);
        // The language changes on a scene that is already up, so labels built earlier have to
        // follow it. The three frames pass before a test looks at them.
        GameLocalization::SetPreviewLanguage(GetParam());
        Step(3);
    }
    void TearDown() override {
        // The screen closes first, so the game is gone before its data folder is deleted and the
        // global state below is put back.
        rig_.reset();
        // The preview language is static and would otherwise carry over into the next test.
        GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(dataFolder_);
    }

    template <class T> T& Resolve() { return scene_->Container()->Resolve<T>(); }
    // Game time advances by a fixed 1/60 s per frame whatever the real speed, so Step(40) is two
    // thirds of a second on a slow machine too.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            rig_->Window().PumpEvents();
            rig_->Host().Step(1.0f / 60.0f);
        }
    }
    Screenshot Shoot(const std::string& name) {
        Step(2);
        rig_->Host().Step(0.2f);  // colour fades settle
        rig_->Renderer().Render();
        // The pixels are read before the swap, because the contents of the back buffer are
        // undefined after it.
        Screenshot shot{Width, Height, rig_->Renderer().ReadPixels(Width, Height)};
        rig_->Window().SwapBuffers();
        // The process id keeps test runs going on side by side out of each other's folders.
        // TearDown leaves this folder in place, so the pictures can be looked at afterwards.
        const auto folder = std::filesystem::temp_directory_path() / ("garden-gift-shots-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // The language code ends the file name; without it the three runs of a test would
        // overwrite each other's pictures.
        const std::string path = (folder / (name + "-" + GetParam() + ".png")).string();
        shot.Save(path);
        std::cout << "[ PNG      ] " << path << "\n";
        return shot;
    }
    // The label is measured live while the pixels come from the earlier shot, so call this before
    // stepping the game or changing the text. It checks that the text was not cut off and that it
    // stands out inside the label's own rectangle.
    static void ExpectTextDrawn(const Screenshot& shot, Engine::UI::TextLabel* label) {
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(label->GetGameObject().Name() + ": " + label->DisplayedText());
        EXPECT_FALSE(label->IsTextTruncated());
        EXPECT_TRUE(TestSupport::TextContrastAtLeast(
            shot, TestSupport::ScreenBox(*label->GetComponent<Engine::UI::RectTransform>(), Height), 3.0f));
    }
    Runtime::Player::Interactor& Player() { return *scene_->FindFirst<Runtime::Player::Interactor>(true); }
    // The reference leads into the running game's save data, so tests can set flags through it as
    // well as read them.
    Infrastructure::Services::PlayerSaves::RunStateSaveData& Run() {
        return *Resolve<Infrastructure::Services::PlayerSaves::IPlayerSaveService>().Data().RunState;
    }
    // The truck parks for a gift visit.
    void Park(Runtime::Shop::MerchantVisitController& truck) {
        // The wait ends on the first frame of unloading, or after 900 frames, which is 15 seconds
        // of game time.
        for (int i = 0; i < 900 && truck.State() != MerchantVisitState::Unloading; ++i) Step(1);
        ASSERT_EQ(truck.State(), MerchantVisitState::Unloading);
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    // The folder is the same for each test of one process. That works because the tests run one
    // after another and TearDown removes it each time.
    std::filesystem::path dataFolder_ =
        std::filesystem::temp_directory_path() / ("garden-gift-data-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    Engine::Scene* scene_ = nullptr;
    // A director made in a test holds a plain pointer to this window. TearDown closes the game
    // before the fixture's members are destroyed, so the window outlives its user.
    QuietIntro intro_;
};

TEST_P(GiftScreenshots, TheTraderOffersTheShovel) {
    // Collects the log until the end of the test, where a character of the chosen language that
    // the fonts can't draw would show up as a missing glyph.
    Engine::CaptureLogScope log;
    auto& resources = rig_->Host().Get<Engine::IResources>();
    auto& truck = *scene_->FindFirst<Runtime::Shop::MerchantVisitController>(true);
    auto& stand = *scene_->FindFirst<Runtime::Shop::ShovelMerchantInteractable>(true);
    // The scene builds the shovel quest with its introduction window; here it gets a quiet one.
    auto& shovel = scene_->CreateGameObject("Shovel Quest").AddComponent<Runtime::Tutorial::ShovelQuestDirector>();
    // The director's public fields are filled before Construct hands it the services and before
    // its first frame, and IsOperational below confirms that nothing it needs is absent.
    shovel.Quest = resources.Load<Infrastructure::Services::Quests::QuestConfig>(Content::ShovelGiftQuestName);
    // The step is taken from the loaded quest itself, so director and quest refer to the same
    // object.
    shovel.CollectStep = shovel.Quest->Steps.front();
    // The asset is loaded under the general item type and then narrowed. The cast yields null if
    // the asset is another kind of item.
    shovel.Shovel = std::dynamic_pointer_cast<const Config::Inventory::Item::ShovelItemConfig>(
        resources.Load<Config::Inventory::Item::InventoryItemConfig>("Items/Tools/GardenShovel"));
    shovel.ShovelProduct = resources.Load<Config::Shop::MerchantProductConfig>("Shop/Products/GardenShovel");
    shovel.TraderCatalog = resources.Load<Config::Shop::MerchantCatalogConfig>(Content::TraderCatalogName);
    shovel.Visit = &truck;
    shovel.Intro = &intro_;
    shovel.Construct(&Resolve<Infrastructure::Services::PlayerSaves::IPlayerSaveService>(),
                     &Resolve<Infrastructure::Services::Save::ISaveRequestService>(),
                     &Resolve<Infrastructure::Services::Quests::QuestController>(),
                     &Resolve<Runtime::Inventory::Inventory>(), &Resolve<Runtime::UI::Windows::IWindowsController>(),
                     &Resolve<Runtime::UI::Common::IGameplayNotificationService>(),
                     &Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>());
    // From here on the stand serves the director built above, so the introduction that follows a
    // claim would go to the quiet window.
    stand.Quest = &shovel;
    Step(1);
    ASSERT_TRUE(shovel.IsOperational());
    // The test doesn't play the waves: it publishes the signal that ends one. Index 4 counts from
    // zero and means the fifth wave.
    Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>().Publish(
        Runtime::GameSignals::WaveCompletedSignal{nullptr, nullptr, 4});
    Park(truck);
    // Delivery is recorded once the truck is parked, before the player has taken anything.
    ASSERT_TRUE(Run().ShovelDelivered);
    const Screenshot toast = Shoot("gift-shovel-toast");
    auto* view = scene_->FindFirst<Runtime::UI::Notifications::GameplayNotificationView>(true);
    ASSERT_NE(view, nullptr);
    // The same Russian string is expected in all three languages, so Text() holds the source text
    // here. The translation that is really drawn is judged by ExpectTextDrawn on the picture.
    EXPECT_EQ(view->MessageText->Text(), "Торговец привёз лопату. Подойди к грузовику и забери подарок.");
    ExpectTextDrawn(toast, view->MessageText);

    // The stand is used only after Park has seen the truck unloading, since this is what opens the
    // merchant window with the gift.
    ASSERT_TRUE(stand.TryInteract(Player()));
    auto& window = Resolve<Runtime::UI::Windows::MerchantShopWindow>();
    ASSERT_TRUE(window.IsOpen());
    const Screenshot offer = Shoot("gift-shovel-offer");
    EXPECT_EQ(window.DetailName->Text(), "ЛОПАТА");
    for (auto* label : {window.DetailName, window.DetailDescription, window.ActionText}) ExpectTextDrawn(offer, label);
    EXPECT_FALSE(log.Contains("has no glyph"));
}

// The scene's own shovel quest: the shovel taken at the stand, the trader window closed to
// the garden, and the introduction the director opens over the HUD, in the theme's look.
TEST_P(GiftScreenshots, TheShovelsIntroductionFollowsTheClosedTraderWindow) {
    Engine::CaptureLogScope log;
    auto& truck = *scene_->FindFirst<Runtime::Shop::MerchantVisitController>(true);
    auto& stand = *scene_->FindFirst<Runtime::Shop::ShovelMerchantInteractable>(true);
    auto* intro = scene_->FindFirst<Runtime::UI::Windows::ShovelIntroWindow>(true);
    ASSERT_NE(intro, nullptr);
    // No director is built by hand in this test: the fifth wave's end reaches the scene's own
    // quest, whose introduction is the real window.
    Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>().Publish(
        Runtime::GameSignals::WaveCompletedSignal{nullptr, nullptr, 4});
    Park(truck);
    ASSERT_TRUE(stand.TryInteract(Player()));
    auto& window = Resolve<Runtime::UI::Windows::MerchantShopWindow>();
    ASSERT_TRUE(window.IsOpen());
    // Runs the purchase directly instead of pressing the action button; the claim flag below
    // proves that the gift changed hands.
    window.ExecuteTransaction();
    ASSERT_TRUE(Run().ShovelClaimed);
    // Five frames with the trader window still open give an introduction that doesn't wait its
    // chance to appear.
    Step(5);
    EXPECT_FALSE(intro->IsOpen()) << "not over the trader window";
    window.CloseButton->Press();
    // Forty frames, about 0.67 s, cover the closing of one window and the opening of the next.
    Step(40);
    ASSERT_TRUE(intro->IsOpen());
    // An open window may not take input yet, and the press on its button further down relies on
    // it.
    ASSERT_TRUE(intro->AcceptsInput());
    const Screenshot shot = Shoot("gift-shovel-intro");

    ASSERT_NE(intro->Content, nullptr);
    const TestSupport::PixelBox panel = TestSupport::ScreenBox(*intro->Content, Height);
    int labels = 0;
    for (Engine::UI::TextLabel* label : intro->Content->GetGameObject().GetComponentsInChildren<Engine::UI::TextLabel>()) {
        // A label without text has no strokes, so its contrast could not be measured.
        if (label->DisplayedText().empty()) continue;
        SCOPED_TRACE(label->GetGameObject().Name() + ": " + label->DisplayedText());
        EXPECT_FALSE(label->IsTextTruncated());
        const TestSupport::PixelBox text = TestSupport::ScreenBox(*label->GetComponent<Engine::UI::RectTransform>(), Height);
        // The theme's button text is small and light on a mid blue, as in the other prompts.
        const bool onButton = label->GetComponentInParent<Engine::UI::Button>() != nullptr;
        EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, text, onButton ? 2.5f : 3.0f));
        // Left and right edges are compared with the panel, so a translation too long for the card
        // shows up even if the label itself reports no truncation.
        EXPECT_GE(text.Left, panel.Left) << label->DisplayedText();
        EXPECT_LE(text.Right(), panel.Right()) << label->DisplayedText();
        ++labels;
    }
    // Also keeps the loop from passing without having checked a label.
    EXPECT_GE(labels, 3) << "a title, the text and the button";
    // The theme's panel: a dark navy card, rounded over the dimmed garden; its button lit from above.
    const glm::vec3 card = TestSupport::MeanColor(shot, panel, 0.66f, 0.78f);  // between the text and the button
    // The luma limit alone would accept any dark colour, so the next check asks for more blue than
    // red.
    EXPECT_LT(TestSupport::Luma(card), 0.12f);
    EXPECT_GT(card.b, card.r) << "navy, not grey";
    // A rounded card leaves the corners of its bounding box uncovered, so the pixels there must
    // look like the garden behind. Square corners would show the card's own colour.
    EXPECT_TRUE(TestSupport::CornersShowBackdrop(shot, panel));
    ASSERT_NE(intro->ContinueButton, nullptr);
    const TestSupport::PixelBox button =
        TestSupport::ScreenBox(*intro->ContinueButton->GetComponent<Engine::UI::RectTransform>(), Height);
    EXPECT_TRUE(TestSupport::CornersShowBackdrop(shot, button));
    EXPECT_TRUE(TestSupport::TopLighterThanBottom(shot, button));
    EXPECT_TRUE(TestSupport::BrighterThan(shot, button, panel));

    // The picture is finished by now, so the window can be closed. Pressing its button both closes
    // it and records that the introduction was read.
    intro->ContinueButton->Press();
    Step(40);
    EXPECT_TRUE(Run().ShovelIntroAcknowledged);
    EXPECT_FALSE(intro->IsOpen());
    EXPECT_FALSE(log.Contains("has no glyph"));
}

// The toast's pill fits its message: a short one keeps the authored pill, a long one gets a
// wider pill, and one longer than the widest pill wraps onto a taller one; nothing of the text is drawn
// outside the pill, which is still the theme's rounded card.
TEST_P(GiftScreenshots, TheToastsPillHoldsItsWholeMessage) {
    Engine::CaptureLogScope log;
    auto* view = scene_->FindFirst<Runtime::UI::Notifications::GameplayNotificationView>(true);
    ASSERT_NE(view, nullptr);
    // The pill is the rectangle of the view itself, and the message label is measured against it.
    auto& pillRect = *view->GetComponent<Engine::UI::RectTransform>();
    auto& toasts = Resolve<Runtime::UI::Common::IGameplayNotificationService>();
    // The letter's pulsing marker stands behind the toast here; the pictures compare without it.
    if (Engine::GameObject* markers = scene_->Find("TutorialGuidanceWorldMarkers", true)) markers->SetActive(false);
    // The reference picture must be taken before the first toast. Each later shot is compared with
    // it pixel by pixel, so anything that moves beside the pill would count as stray text.
    const Screenshot bare = Shoot("toast-none");
    // Read anew on each call, because the pill changes its size with each message.
    const auto width = [&] { return pillRect.GetRect().Width; };
    const auto height = [&] { return pillRect.GetRect().Height; };

    struct Case {
        const char* name;
        const char* message;
    };
    // The sizes are kept past the loop because the checks at the end compare one message with
    // another. Index 0 is the short one, 1 the long one and 2 the longest.
    std::vector<float> widths, heights;
    std::vector<bool> oneLine;
    for (const Case c : {Case{"short", "Лопата получена!"},
                         Case{"long", "Лопата получена. Закрой окно торговца, чтобы узнать, как ей пользоваться."},
                         Case{"longest", "Видел ползуна! Пули летят над ним. Бери арбуз: он бьёт сверху. Увидишь врага — "
                                         "посади на его линии."}}) {
        SCOPED_TRACE(c.name);
        toasts.Show(c.message, 2.5f);
        // These frames and the settling inside Shoot make 22/60 + 0.2, about 0.57 s, which is well
        // within the 2.5 given to Show.
        Step(20);
        const Screenshot shot = Shoot(std::string("toast-") + c.name);
        Engine::UI::TextLabel* label = view->MessageText;
        EXPECT_FALSE(label->IsTextTruncated());
        // A short notice has few strokes to measure; its light text still stands off the navy.
        EXPECT_TRUE(TestSupport::TextContrastAtLeast(
            shot, TestSupport::ScreenBox(*label->GetComponent<Engine::UI::RectTransform>(), Height), 2.5f));
        // The drawn lines, each as wide as it is, fit the pill with the label's margins.
        EXPECT_LE(label->GetPreferredValues(label->DisplayedText(), width()).y, height() + 0.5f);
        // A message that fits on one line needs its natural width; a wider one needs just the
        // maximum, as it wraps. With a maximum of 600, say, a preferred width of 720 is cut to 600
        // and the pill must reach at least 599.5. The half unit allows for rounding.
        EXPECT_LE(std::min(label->PreferredWidth(), view->MaximumWidth), width() + 0.5f);
        const TestSupport::PixelBox pill = TestSupport::ScreenBox(pillRect, Height);
        EXPECT_TRUE(TestSupport::CornersShowBackdrop(shot, pill));
        // Beside the pill, along its rows, the garden shows as it does without a toast.
        int inked = 0;
        // Two pixels are left out around the pill so that its soft edge doesn't count. A pixel is
        // inked when its colour moved by more than 0.08: a shift of 0.05 in each channel gives
        // about 0.087 and counts, one of 0.04 gives about 0.069 and doesn't.
        for (int y = pill.Top + 2; y < pill.Bottom() - 2; ++y)
            for (int x = 0; x < Width; x += 2)
                if (x < pill.Left - 2 || x > pill.Right() + 2) inked += glm::length(shot.At(x, y) - bare.At(x, y)) > 0.08f;
        EXPECT_EQ(inked, 0) << "text drawn outside the pill " << pill.Left << ".." << pill.Right();
        widths.push_back(width());
        heights.push_back(height());
        // Asks whether the natural width of the drawn translation fits the widest pill, so the
        // branch below follows the measured text and not the language code.
        oneLine.push_back(label->PreferredWidth() <= view->MaximumWidth);
    }
    EXPECT_FLOAT_EQ(widths[0], view->MinimumWidth) << "a short message keeps the authored pill";
    // Equality is allowed because a compact translation of the long message may still fit the
    // authored pill. The English case below asks for a real increase.
    EXPECT_GE(widths[1], widths[0]);
    EXPECT_LE(widths[1], view->MaximumWidth);
    if (oneLine[2]) {
        // A message that fits on one line has to stay below the maximum; a pill that jumped
        // straight to its widest would fail.
        EXPECT_LT(widths[2], view->MaximumWidth);
    } else {
        // Too wide for one line (in English): it wraps at the widest pill, a line taller.
        EXPECT_FLOAT_EQ(widths[2], view->MaximumWidth);
        // The second message is the yardstick for height, so the extra line has to make the pill
        // grow downwards or upwards and not just fill spare room.
        EXPECT_GT(heights[2], heights[1]);
    }
    // Pins the outcome for one language. If each translation happened to fit on one line, the
    // wrapping branch above would not run at all, and nobody would notice.
    if (std::string(GetParam()) == "en") {
        EXPECT_FALSE(oneLine[2]) << "the English case wraps";
        EXPECT_GT(widths[1], widths[0]) << "and the English claim notice is wider than the authored pill";
    }
    EXPECT_FALSE(log.Contains("has no glyph"));
}

TEST_P(GiftScreenshots, TheWatermelonWaitsForAFreeSlot) {
    Engine::CaptureLogScope log;
    auto& truck = *scene_->FindFirst<Runtime::Shop::MerchantVisitController>(true);
    auto& stand = *scene_->FindFirst<Runtime::Shop::ShovelMerchantInteractable>(true);
    auto& inventory = Resolve<Runtime::Inventory::Inventory>();
    auto* crawler = scene_->FindFirst<Runtime::Tutorial::CrawlerQuestDirector>(true);
    ASSERT_NE(crawler, nullptr);
    auto soil = rig_->Host().Get<Engine::IResources>().Load<Config::Inventory::Item::InventoryItemConfig>("Items/Resources/FertileSoil");
    // Full stacks of soil go in until one is refused, which leaves no slot free for the
    // watermelon. The loop does its work in the condition, so its body is empty.
    while (inventory.TryAdd(soil.get(), soil->MaxStack)) {
    }
    // The shovel was given after the fifth wave and the prompts that follow the milestones
    // were seen: the stand serves the watermelon and nothing pauses the garden.
    for (bool* flag : {&Run().ShovelQuestUnlocked, &Run().ShovelDelivered, &Run().ShovelClaimed,
                       &Run().ShovelIntroAcknowledged, &Run().RatingPromptShown, &Run().CommunityPromptShown})
        *flag = true;
    // The flags above have to be set before this signal goes out, because the directors react to
    // it. Index 9 is the tenth wave, counted from zero.
    Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>().Publish(
        Runtime::GameSignals::WaveCompletedSignal{nullptr, nullptr, 9});
    Park(truck);
    ASSERT_TRUE(stand.TryInteract(Player()));
    auto& window = Resolve<Runtime::UI::Windows::MerchantShopWindow>();
    ASSERT_TRUE(window.IsOpen());
    // The attempt is expected to fail on the full backpack, and the flag below must stay false so
    // that the gift can still be collected later.
    window.ExecuteTransaction();
    EXPECT_FALSE(Run().CrawlerGiftClaimed);
    const Screenshot refused = Shoot("gift-watermelon-refused");
    EXPECT_EQ(window.DetailName->Text(), "АРБУЗ");
    // The feedback line takes the place of the action text in this list, since it is where the
    // refusal is explained.
    for (auto* label : {window.DetailName, window.DetailDescription, window.FeedbackText}) ExpectTextDrawn(refused, label);
    auto* view = scene_->FindFirst<Runtime::UI::Notifications::GameplayNotificationView>(true);
    ASSERT_NE(view, nullptr);
    // The refusal is also announced as a toast, and its source text is the same Russian string in
    // all three languages.
    EXPECT_EQ(view->MessageText->Text(), "Освободи одну ячейку в рюкзаке. Арбуз подождёт у торговца.");
    EXPECT_FALSE(log.Contains("has no glyph"));
}

// Each test above runs once per code. The code reaches SetPreviewLanguage through GetParam, so a
// new language added here must be one the localization knows.
INSTANTIATE_TEST_SUITE_P(Languages, GiftScreenshots, ::testing::Values("ru", "en", "zh"));

} // namespace
