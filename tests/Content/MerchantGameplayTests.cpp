/*
 * Plays the merchant's trade through the real game content without a screen, first through the
 * services and then through the windows. Both play tests sell corpses, jump the calendar to day 3
 * to order soil, jump to day 4, step frames until the truck has delivered and left, and empty the
 * chest. They share a fixture that loads the game and records its log, so an error logged along
 * the way fails them too. A last test reads the shipped catalogue without loading a scene and
 * checks which products can be bought.
 */
#include <gtest/gtest.h>

#include "Support/EnterGameplay.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "Support/HeadlessGameplay.h"
#include "Support/TestBackends.h"
#include "Config/Shop/MerchantCatalogConfig.h"
#include "Content/GameContent.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/Shop/WalletService.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/GameSignals/MerchantDeliveryItemCollectedSignal.h"
#include "Runtime/GameSignals/MerchantShopOpenedSignal.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Shop/MerchantComputerInteractable.h"
#include "Runtime/UI/Windows/DeliveryChestWindow.h"
#include "Runtime/UI/Windows/MerchantProductView.h"
#include "Runtime/UI/Windows/MerchantShopWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace {

// Length of one simulated frame in seconds; the frame limits below are written as 60 times a
// number of seconds.
constexpr float Frame = 1.0f / 60.0f;

using Runtime::Shop::MerchantTransactionFailure;
using Runtime::Shop::MerchantVisitState;

// The game as it starts, played through a merchant week's key moments.
class MerchantGameplayTest : public TestSupport::HeadlessGameplayTest {
protected:
    // A member initializer runs before SetUp, so problems logged while the first scene loads are
    // captured as well.
    std::unique_ptr<Engine::CaptureLogScope> log = std::make_unique<Engine::CaptureLogScope>();

    // Loads scene 0 and runs 200 frames, about 3.3 seconds of game time. The first test then
    // expects the active scene to be the gameplay one.
    void SetUp() override {
        HeadlessGameplayTest::SetUp();
        host->Scenes().LoadScene(0);
        host->RunFrames(200, Frame);
    }
    // Collects error and exception messages and leaves out warnings. Returning the texts instead
    // of a count makes a failed comparison print what went wrong.
    std::vector<std::string> Problems() const {
        std::vector<std::string> found;
        for (const auto& entry : log->Sink().Entries()) {
            if (entry.Level == Engine::LogLevel::Error || entry.Level == Engine::LogLevel::Exception) found.push_back(entry.Message);
        }
        return found;
    }
};

TEST_F(MerchantGameplayTest, SellCorpsesOrderOnDayThreeAndTakeTheDeliveryOfDayFourFromTheChest) {
    Engine::Scene& game = *host->Scenes().ActiveScene();
    ASSERT_EQ(game.Name(), "Gameplay");
    TestSupport::EnterGameplay(game);
    Engine::DI::Container& c = *game.Container();
    auto& shop = c.Resolve<Runtime::Shop::MerchantShopService>();
    auto& truck = c.Resolve<Runtime::Shop::MerchantVisitController>();
    auto& chest = c.Resolve<Runtime::Shop::MerchantDeliveryChest>();
    auto& wallet = c.Resolve<Runtime::Shop::WalletService>();
    auto& player = c.Resolve<Runtime::Inventory::Inventory>();
    auto* calendar = game.FindFirst<Runtime::Environment::GameCalendar>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(shop.IsShopAvailable());
    EXPECT_EQ(shop.LastRestockDay(), 1);  // rolled on the game's first evaluation
    EXPECT_EQ(chest.Inventory()->SlotsLength(), 18);

    // A catalogue item is found by id, while price and stock belong to the product that Find
    // returns for that item; the calls below need both.
    const auto* corpse = shop.ResolveCatalogItem("zombie_corpse");
    const auto* soil = shop.ResolveCatalogItem("fertile_soil");
    ASSERT_NE(corpse, nullptr);
    ASSERT_NE(soil, nullptr);
    const auto* corpseProduct = shop.Catalog()->Find(corpse);
    const auto* soilProduct = shop.Catalog()->Find(soil);
    // Empties the backpack first, so that its contents are exactly the four corpses and the later
    // soil count comes from the delivery alone.
    player.Clear();
    ASSERT_TRUE(player.TryAdd(corpse, 4));
    MerchantTransactionFailure failure = MerchantTransactionFailure::None;
    ASSERT_TRUE(shop.TrySell(corpseProduct, 4, failure));
    // An exact match rather than an increase: it holds only if the wallet was empty before the
    // sale.
    EXPECT_EQ(wallet.Balance(), 4 * corpseProduct->SellPrice);

    // Restore sets day and hour directly. No frame is stepped before the next check, so the
    // restock for day 3 must already show when the call returns.
    calendar->Restore(3, 9.0f);
    EXPECT_EQ(shop.LastRestockDay(), 3);
    // Buying two needs at least two in stock, so a smaller stock stops the test here and not at
    // the purchase.
    ASSERT_GE(shop.GetStock(soilProduct), 2);
    ASSERT_TRUE(shop.TryBuy(soilProduct, 2, failure)) << static_cast<int>(failure);
    // Ordered on day 3 at 09:00, the goods are due on the next day at 05:00.
    EXPECT_EQ(shop.GetDeliveryTimeText(), "день 4, 05:00");

    // 4.5 is 04:30, half an hour before the order is due.
    calendar->Restore(4, 4.5f);
    EXPECT_EQ(truck.State(), MerchantVisitState::Away);
    calendar->Restore(4, 5.0f);
    // Between waves it comes at once; during one it waits for the wave to end.
    for (int frame = 0; frame < 60 * 120 && shop.HasPendingDelivery(); ++frame) host->Step(Frame);
    // The loop above also ends after 7200 frames, or 120 seconds, so this check tells an arrival
    // from a timeout.
    EXPECT_FALSE(shop.HasPendingDelivery());
    // Delivery and departure are separate steps: the order is no longer pending while the truck
    // may still be on its way out. It gets up to 30 more seconds to leave.
    for (int frame = 0; frame < 60 * 30 && truck.State() != MerchantVisitState::Away; ++frame) host->Step(Frame);
    EXPECT_EQ(truck.State(), MerchantVisitState::Away);
    // A hold that outlasted the visit would keep waves blocked after the truck is gone.
    EXPECT_FALSE(truck.HoldsWaveBlock());

    std::vector<Runtime::Inventory::ItemStack> taken;
    // Moves the chest's contents into the backpack and reports the moved stacks through the second
    // argument; the checks below look at both ends of the move.
    ASSERT_TRUE(chest.TryTakeAllTo(&player, taken));
    EXPECT_EQ(player.CountItem(soil), 2);
    EXPECT_FALSE(chest.HasItems());
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// The same week through the windows: the computer, the cards and buttons, the chest.
TEST_F(MerchantGameplayTest, TheWindowsSellOrderAndEmptyTheChest) {
    Engine::Scene& game = *host->Scenes().ActiveScene();
    TestSupport::EnterGameplay(game);
    Engine::DI::Container& c = *game.Container();
    auto& shop = c.Resolve<Runtime::Shop::MerchantShopService>();
    auto& truck = c.Resolve<Runtime::Shop::MerchantVisitController>();
    auto& wallet = c.Resolve<Runtime::Shop::WalletService>();
    auto& player = c.Resolve<Runtime::Inventory::Inventory>();
    auto& window = c.Resolve<Runtime::UI::Windows::MerchantShopWindow>();
    auto& chestWindow = c.Resolve<Runtime::UI::Windows::DeliveryChestWindow>();
    auto& windows = c.Resolve<Runtime::UI::Windows::WindowsController>();
    auto* calendar = game.FindFirst<Runtime::Environment::GameCalendar>();
    auto* computer = game.FindFirst<Runtime::Shop::MerchantComputerInteractable>();
    auto* interactor = game.FindFirst<Runtime::Player::Interactor>(true);
    ASSERT_TRUE(calendar && computer && interactor);
    // One list for three kinds of events, so the checks can compare their order too. It is
    // declared before the subscriptions because their handlers write to it by reference, and
    // locals are destroyed in reverse order.
    std::vector<std::string> journal;
    auto& signals = c.Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>();
    const auto opened = signals.Subscribe<Runtime::GameSignals::MerchantShopOpenedSignal>([&](const auto&) { journal.push_back("opened"); });
    const auto collected = signals.Subscribe<Runtime::GameSignals::MerchantDeliveryItemCollectedSignal>(
        [&](const auto& s) { journal.push_back("collected " + s.Item->Id + " " + std::to_string(s.Amount)); });
    const auto saved = c.Resolve<Infrastructure::Services::Save::ISaveRequestService>().Requested().Add(
        [&](Infrastructure::Services::Save::SaveRequestKind kind) {
            // Other kinds of save request are ignored, so they can't disturb the expected order.
            if (kind == Infrastructure::Services::Save::SaveRequestKind::Immediate) journal.push_back("saved now");
        });
    // Finds the visible card that shows the given item, or null. It searches anew on each call,
    // because the same views are filled with other products when the tab changes.
    const auto card = [&](const std::string& id) -> Runtime::UI::Windows::MerchantProductView* {
        for (auto* view : window.ProductViews) {
            if (view->GetGameObject().ActiveSelf() && view->Product() && view->Product()->ItemPtr()->Id == id) return view;
        }
        return nullptr;
    };

    const auto* corpse = shop.ResolveCatalogItem("zombie_corpse");
    const auto* soil = shop.ResolveCatalogItem("fertile_soil");
    player.Clear();
    ASSERT_TRUE(player.TryAdd(corpse, 4));
    // Goes through the interactable as the player would, so opening the window and sending its
    // signal are both covered.
    ASSERT_TRUE(computer->TryInteract(*interactor));
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(journal, (std::vector<std::string>{"opened"}));
    window.SellTab->Press();
    ASSERT_NE(card("zombie_corpse"), nullptr);
    card("zombie_corpse")->Button->Press();
    // Presses plus more often than there are corpses: the quantity must stop at the four the
    // player holds.
    for (int i = 0; i < 5; ++i) window.PlusButton->Press();
    EXPECT_EQ(window.Quantity(), 4);
    window.ActionButton->Press();
    EXPECT_EQ(window.FeedbackText->Text(), "Продано");
    EXPECT_EQ(wallet.Balance(), 4 * shop.Catalog()->Find(corpse)->SellPrice);
    EXPECT_EQ(player.CountItem(corpse), 0);

    // Jumps the day while the window is still open, so the buy tab must show the stock of day 3.
    calendar->Restore(3, 9.0f);
    window.BuyTab->Press();
    ASSERT_NE(card("fertile_soil"), nullptr);
    card("fertile_soil")->Button->Press();
    // A single press orders two, since the quantity starts at one; the chest hands over the same
    // two at the end.
    window.PlusButton->Press();
    window.ActionButton->Press();
    EXPECT_EQ(window.FeedbackText->Text(), "Заказ оформлен и будет доставлен автоматически.");
    window.OrdersTab->Press();
    // The orders tab reuses the product cards, and the first one now describes the order with its
    // arrival time.
    EXPECT_EQ(window.ProductViews[0]->FooterText->Text(), "В ПУТИ · ДЕНЬ 4, 05:00");
    window.CloseButton->Press();
    EXPECT_FALSE(window.IsOpen());

    calendar->Restore(4, 5.0f);
    // The same two waits as in the previous test: up to 120 seconds for the delivery, then up to
    // 30 for the truck to leave.
    for (int frame = 0; frame < 60 * 120 && shop.HasPendingDelivery(); ++frame) host->Step(Frame);
    EXPECT_FALSE(shop.HasPendingDelivery());
    for (int frame = 0; frame < 60 * 30 && truck.State() != MerchantVisitState::Away; ++frame) host->Step(Frame);
    EXPECT_EQ(truck.State(), MerchantVisitState::Away);

    auto& chest = c.Resolve<Runtime::Shop::MerchantDeliveryChest>();
    ASSERT_TRUE(chest.TryInteract(*interactor));
    EXPECT_TRUE(chestWindow.IsOpen());
    // The cast compares the pointers as the interface type, which is how the controller reports
    // the current window.
    EXPECT_EQ(windows.CurrentWindow(), static_cast<Runtime::UI::Windows::IWindow*>(&chestWindow));
    // Drops the opening entry and any save requests made so far, so the next check sees only what
    // taking the goods causes.
    journal.clear();
    chestWindow.TakeAllButton->Press();
    EXPECT_EQ(chestWindow.TakeAllFeedbackText->Text(), "ВСЁ ЗАБРАНО");
    // The order matters: the collected signal comes first and the immediate save request after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"collected fertile_soil 2", "saved now"}));
    EXPECT_EQ(player.CountItem(soil), 2);
    EXPECT_FALSE(chest.HasItems());
    // With the chest emptied there is nothing left to take, so the button must switch off.
    EXPECT_FALSE(chestWindow.TakeAllButton->Interactable());
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// Walks the rules of the shipped catalogue and sorts out three facts about the products: which
// can't be bought, whether one is fulfilled at once, and whether one is held back past day 1.
TEST(MerchantContent, TheShippedCatalogueSellsEveryTradableItemAndTakesCorpsesAndCulturesOnlyBack) {
    // Hooks are static, so they are reset before registration and again at the end, to leave none
    // behind for other tests.
    Engine::Host::ResetLoadHooksForTests();
    Engine::Host host;
    Content::RegisterGameContent(host);
    Engine::Host::RunLoadHooks();
    auto& resources = host.Get<Engine::IResources>();
    const auto catalog = resources.Load<Config::Shop::MerchantCatalogConfig>("Shop/MerchantCatalog");
    bool anyImmediate = false, anyGated = false;
    // Filled in rule order, so the comparison below also fixes the order of these entries in the
    // catalogue.
    std::vector<std::string> sellOnly;
    for (const auto& rule : *catalog->Rules) {
        ASSERT_TRUE(rule && rule->Product && rule->Product->Item);
        const auto& product = *rule->Product;
        if (!product.CanBuy) sellOnly.push_back(product.Item->RuntimeId());
        // Only products that can be bought count here; the fulfilment mode of a sell-only product
        // is ignored.
        anyImmediate |= product.CanBuy && product.FulfillmentMode == Config::Shop::MerchantFulfillmentMode::Immediate;
        // A minimum day of 1 holds nothing back, as the game starts on day 1; only a higher one
        // counts as gated.
        anyGated |= product.MinimumPurchaseDay > 1;
        EXPECT_NE(product.Item->Icon, nullptr) << product.Item->RuntimeId();
    }
    // Every order comes by truck: the tutorial's bio catalysts are collected from the chest.
    EXPECT_FALSE(anyImmediate);
    EXPECT_TRUE(anyGated);
    // Cultures come from the bioroot machine and the merchant buys the surplus; the frost
    // culture is also sold, as the day-two tutorial orders one.
    EXPECT_EQ(sellOnly, (std::vector<std::string>{"zombie_corpse", "crawler_corpse", "spore_gene_culture",
                                                  "melon_gene_culture"}));
    Engine::Host::ResetLoadHooksForTests();
}

} // namespace
