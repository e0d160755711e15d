// Renders the merchant window (a selected, an available and a dimmed card), its orders tab
// and the delivery chest window under a private Xvfb in Russian, English and Chinese, and checks
// the pictures with the theme's shared checks.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Content/GameContent.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/MerchantTradePolicy.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"
#include "Runtime/UI/Windows/DeliveryChestWindow.h"
#include "Runtime/UI/Windows/MerchantProductView.h"
#include "Runtime/UI/Windows/MerchantShopWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/EnterGameplay.h"
#include "Support/GameScreenRig.h"
#include "Support/ScreenRig.h"
#include "Support/UiScreenshotChecks.h"

// The driver leak suppressions of this test area live beside the garden screenshots.

namespace {

using Runtime::Localization::GameLocalization;
using Runtime::UI::Windows::MerchantProductView;
using TestSupport::PixelBox;
using TestSupport::Screenshot;

// Used for the virtual display, the game's window and the pictures alike. The three must agree, or
// the element boxes would not match the pixels.
constexpr int Width = 1280;
constexpr int Height = 720;

// Fixture for one language per run. The virtual display is shared by the whole suite, while the
// host, window and scene are opened afresh for each test. Tests set up a state, call Shoot, and
// compare areas of the picture that Box and IconBox locate.
class MerchantScreenshots : public ::testing::TestWithParam<const char*> {
protected:
    // A failed start is only remembered here, with its message; each test then skips itself in
    // SetUp.
    static void SetUpTestSuite() {
        display_ = Engine::XvfbDisplay::Start(displayError_, Width, Height);
        if (display_) display_->MakeCurrent();
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so nothing below runs without a display. TearDown is
        // still called and must cope with an empty rig.
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        std::string error;
        rig_ = TestSupport::OpenGameScreen(Width, Height, dataFolder_, error);
        ASSERT_TRUE(rig_) << error;
        rig_->Host().Scenes().LoadScene("Gameplay");
        scene_ = rig_->Host().Scenes().ActiveScene();
        ASSERT_NE(scene_, nullptr);
        TestSupport::EnterGameplay(*scene_);
        // Set after the game is entered and followed by a few frames, so that the labels are
        // updated before a test begins.
        GameLocalization::SetPreviewLanguage(GetParam());
        Step(3);
    }
    void TearDown() override {
        // Order matters: the lease goes first, while the container with the trade policy still
        // exists. The rig follows, and the data folder is deleted last, when the host no longer
        // uses it.
        lease_.reset();
        rig_.reset();
        GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(dataFolder_);
    }

    template <class T> T& Resolve() { return scene_->Container()->Resolve<T>(); }

    // Window events are pumped before each frame, as a normal game loop would do.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            rig_->Window().PumpEvents();
            rig_->Host().Step(1.0f / 60.0f);
        }
    }
    // Lets the interface settle, renders once, keeps the picture and writes it to a folder in the
    // system's temporary directory. The file name carries the language, for example
    // "merchant-shop-ru.png".
    Screenshot Shoot(const std::string& name) {
        Step(2);
        rig_->Host().Step(0.2f);  // colour fades settle
        rig_->Renderer().Render();
        // Read before the buffers are swapped, because the contents of the back buffer are not
        // defined after a swap.
        Screenshot shot{Width, Height, rig_->Renderer().ReadPixels(Width, Height)};
        rig_->Window().SwapBuffers();
        // The process id in the folder name keeps test processes that run side by side from
        // overwriting each other's pictures.
        const auto folder = std::filesystem::temp_directory_path() / ("garden-merchant-shots-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        shot.Save((folder / (name + "-" + GetParam() + ".png")).string());
        return shot;
    }
    static PixelBox Box(const Engine::Component& element) {
        return TestSupport::ScreenBox(*element.GetComponent<Engine::UI::RectTransform>(), Height);
    }
    // The middle square of an element's box: icons keep their aspect inside wider boxes.
    static PixelBox IconBox(const Engine::Component& icon) {
        // Example: a box at (10, 20) of 120x80 pixels has a side of 80, so the square starts at
        // (10 + 20, 20 + 0) = (30, 20).
        const PixelBox box = Box(icon);
        const int side = std::min(box.Width, box.Height);
        return {box.Left + (box.Width - side) / 2, box.Top + (box.Height - side) / 2, side, side};
    }
    // A null label ends this helper but not the calling test. The trace adds the label's object
    // name and shown text to a failure.
    static void ExpectTextDrawn(const Screenshot& shot, Engine::UI::TextLabel* label) {
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(label->GetGameObject().Name() + ": " + label->DisplayedText());
        EXPECT_FALSE(label->IsTextTruncated());
        EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(*label), 3.0f));
    }
    // Only active views count, since inactive ones may still hold an earlier product. Returns null
    // when the item isn't shown under the current tab and category.
    MerchantProductView* Card(Runtime::UI::Windows::MerchantShopWindow& window, const std::string& id) {
        for (auto* view : window.ProductViews) {
            if (view->GetGameObject().ActiveSelf() && view->Product() && view->Product()->ItemPtr()->Id == id) return view;
        }
        return nullptr;
    }

    // Static, because one display serves every language; SetUpTestSuite fills it and
    // TearDownTestSuite releases it.
    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    // The name depends on the process alone, so tests in one run share it. TearDown has to delete
    // it, or the next test would start with this one's saved data.
    std::filesystem::path dataFolder_ =
        std::filesystem::temp_directory_path() / ("garden-merchant-data-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    // Borrowed from the host inside rig_, so it must not be used after the rig is reset.
    Engine::Scene* scene_ = nullptr;
    // Declared after rig_, so it is also destroyed before it if TearDown has not released it.
    Engine::Lease lease_;
};

TEST_P(MerchantScreenshots, TheShopItsCardsAndTheOrdersTab) {
    Engine::CaptureLogScope log;
    auto& window = Resolve<Runtime::UI::Windows::MerchantShopWindow>();
    auto& shop = Resolve<Runtime::Shop::MerchantShopService>();
    // A fixed sum keeps the balance text the same from run to run.
    Resolve<Runtime::Shop::WalletService>().Restore(1250);
    // Day 3 in the morning, with a few more products in stock than the roll may give.
    scene_->FindFirst<Runtime::Environment::GameCalendar>()->Restore(3, 9.0f);
    // Comes after the calendar jump, because reaching day 3 restocks the shop and would roll these
    // amounts again.
    for (const char* id : {"bio_catalyst", "laboratory_pot", "grass_cutter"}) shop.EnsureStockAtLeast(shop.ResolveCatalogItem(id), 2);
    // The tutorial's kind of restriction dims every card but soil and seeds.
    const auto* soil = shop.ResolveCatalogItem("fertile_soil");
    const auto* seed = shop.ResolveCatalogItem("pea_shooter_seed");
    ASSERT_TRUE(soil && seed);
    const Config::Inventory::Item::InventoryItemConfig* allowed[] = {soil, seed};
    // The restriction lasts as long as the lease, so it is kept in the fixture; a local in an
    // inner scope would lift it before the picture is taken.
    lease_ = Resolve<Runtime::Shop::IMerchantTradePolicy>().RestrictPurchasesTo(this, allowed);
    Resolve<Runtime::UI::Windows::WindowsController>().Open(static_cast<Runtime::UI::Windows::IWindow*>(&window));
    ASSERT_TRUE(window.IsOpen());
    MerchantProductView* selected = Card(window, "pea_shooter_seed");
    MerchantProductView* available = Card(window, "fertile_soil");
    MerchantProductView* dimmed = nullptr;
    for (auto* view : window.ProductViews) {
        // There is no break, so the last dimmed card is taken; which one it is doesn't matter,
        // only that one exists.
        if (view->GetGameObject().ActiveSelf() && !view->CanSelect()) dimmed = view;
    }
    ASSERT_TRUE(selected && available && dimmed);
    // Selects the seed card, while the soil card stays selectable but unselected, so the picture
    // holds all three card states.
    selected->Button->Press();

    const Screenshot shot = Shoot("merchant-shop");
    // Mean colours over the whole card, compared by distance, so the check doesn't depend on which
    // colour the theme uses to mark a selection.
    const glm::vec3 chosen = TestSupport::MeanColor(shot, Box(*selected), 0.0f, 1.0f);
    const glm::vec3 plain = TestSupport::MeanColor(shot, Box(*available), 0.0f, 1.0f);
    EXPECT_GT(glm::distance(chosen, plain), 0.02f) << "the selected card looks like an available one";
    EXPECT_TRUE(TestSupport::BrighterThan(shot, Box(*available), Box(*dimmed)));
    // The chosen tab and category stand out from the others.
    EXPECT_GT(glm::distance(TestSupport::MeanColor(shot, Box(*window.BuyTab)), TestSupport::MeanColor(shot, Box(*window.SellTab))),
              0.05f);
    // Compares the first two category buttons, of which the first is the chosen one right after
    // opening.
    EXPECT_GT(glm::distance(TestSupport::MeanColor(shot, Box(*window.CategoryButtons[0])),
                            TestSupport::MeanColor(shot, Box(*window.CategoryButtons[1]))),
              0.05f);
    EXPECT_TRUE(TestSupport::IconReads(shot, IconBox(*selected->Icon)));
    EXPECT_TRUE(TestSupport::IconReads(shot, IconBox(*window.DetailIcon)));
    // Tabs and category buttons have no label field of their own, so their text is looked up among
    // their children. A missing label arrives as null and fails in the helper.
    for (auto* label : {window.DetailName, window.ActionText, window.BalanceText, available->NameText, available->FooterText,
                        window.SellTab->GetComponentInChildren<Engine::UI::TextLabel>(true),
                        window.CategoryButtons[5]->GetComponentInChildren<Engine::UI::TextLabel>(true)}) {
        ExpectTextDrawn(shot, label);
    }

    Runtime::Shop::MerchantTransactionFailure failure{};
    // Soil is on the allowed list, so the purchase goes through although the restriction still
    // holds.
    ASSERT_TRUE(shop.TryBuy(shop.Catalog()->Find(soil), 2, failure));
    window.OrdersTab->Press();
    const Screenshot orders = Shoot("merchant-orders");
    // The same card views now list orders, and the only order placed takes the first one.
    MerchantProductView* order = window.ProductViews[0];
    ASSERT_TRUE(order->GetGameObject().ActiveSelf());
    ExpectTextDrawn(orders, order->NameText);
    ExpectTextDrawn(orders, order->FooterText);
    ExpectTextDrawn(orders, window.DetailName);
    EXPECT_TRUE(TestSupport::IconReads(orders, IconBox(*order->Icon)));
    // Checked at the end, so characters missing from the font in either picture are reported.
    EXPECT_FALSE(log.Contains("has no glyph"));
}

TEST_P(MerchantScreenshots, TheDeliveryChestBesideTheBackpack) {
    Engine::CaptureLogScope log;
    auto& chest = Resolve<Runtime::Shop::MerchantDeliveryChest>();
    auto& shop = Resolve<Runtime::Shop::MerchantShopService>();
    // Two stacks go straight into the chest, without an order or a truck, so the test doesn't
    // depend on stock or time.
    const std::vector<Runtime::Inventory::ItemStack> delivery{{shop.ResolveCatalogItem("fertile_soil"), 5},
                                                              {shop.ResolveCatalogItem("pea_shooter_seed"), 3}};
    chest.Store(&delivery);
    auto& window = Resolve<Runtime::UI::Windows::DeliveryChestWindow>();
    // The window is told which chest to show before it opens; here this is done by hand, as nobody
    // interacts with the chest.
    window.SetChest(&chest);
    Resolve<Runtime::UI::Windows::WindowsController>().Open(static_cast<Runtime::UI::Windows::IWindow*>(&window));
    ASSERT_TRUE(window.IsOpen());
    const Screenshot shot = Shoot("merchant-chest");
    ExpectTextDrawn(shot, window.PageText);
    ExpectTextDrawn(shot, window.TakeAllButton->GetComponentInChildren<Engine::UI::TextLabel>(true));
    EXPECT_TRUE(TestSupport::CornersShowBackdrop(shot, Box(*window.TakeAllButton)));
    // The delivered stacks show in the chest's first cells, not in the empty ones after them.
    auto* filled = window.ChestGrid->slotViews[0].GetLive();
    // Two stacks fill cells 0 and 1, so cell 5 is certain to be empty and serves as the reference
    // colour.
    auto* empty = window.ChestGrid->slotViews[5].GetLive();
    ASSERT_TRUE(filled && empty);
    EXPECT_GT(glm::distance(TestSupport::MeanColor(shot, Box(*filled)), TestSupport::MeanColor(shot, Box(*empty))), 0.05f);

    // The feedback text appears only as a result of the press, so it needs a second picture.
    window.TakeAllButton->Press();
    const Screenshot taken = Shoot("merchant-chest-taken");
    ExpectTextDrawn(taken, window.TakeAllFeedbackText);
    EXPECT_FALSE(log.Contains("has no glyph"));
}

// Each test runs once per language, and the code is what GetParam returns in SetUp and in the file
// names.
INSTANTIATE_TEST_SUITE_P(Languages, MerchantScreenshots, ::testing::Values("ru", "en", "zh"));

} // namespace
