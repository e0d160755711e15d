/*
 * Checks the merchant window against a working shop by pressing its buttons and reading back the
 * cards, texts, colours and player inventory that result. Most tests start a rig with a small
 * catalogue, day 3 stock and 1000 coins, then open the window and act on it. The shop, wallet,
 * policy and inventory live in the rig's world, so a test can change them while the window is open
 * and expect it to follow. Start has to run before the window or the player is used, since both
 * are reached through the rig. Tests of plain text functions do without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Outline.h"
#include "MerchantWindowRig.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Theme/UiThemeFixture.h"
#include "Runtime/UI/Theme/UiThemeProvider.h"
#include "Runtime/UI/Theme/UiThemeResolver.h"

namespace {

using Config::Shop::MerchantFulfillmentMode;
using Config::Shop::MerchantItemCategory;
using MerchantWindowRig::FakeGiftQuest;
using MerchantWindowRig::Rig;
using Runtime::Shop::MerchantOrderEntry;
using Runtime::Shop::MerchantOrderState;
using Runtime::UI::Theme::FlatNavyUiTheme;
using Runtime::UI::Windows::MerchantProductView;
using Runtime::UI::Windows::MerchantShopWindow;
using namespace ShopFixtures;
using Strings = std::vector<std::string>;

// With the default mode a purchase becomes an order for the next morning and does not reach the
// inventory at once, so a test that wants the item in hand has to ask for Immediate.
std::shared_ptr<Config::Shop::MerchantProductConfig> Product(const std::string& id, MerchantItemCategory category, int buy,
                                                             int sell,
                                                             MerchantFulfillmentMode mode = MerchantFulfillmentMode::MorningDelivery) {
    auto product = MakeProduct(MakeItem(id, 20), buy, sell, 1, mode);
    product->Category = category;
    return product;
}

// One product per category, Other twice (one sell-only); the pot comes at once, one at a time.
struct Catalogue {
    // The totals in the quantity test follow from these prices: three seeds at 10 cost 30, and
    // four soil sold at 10 each bring 40, not the 80 they would cost to buy.
    std::shared_ptr<Config::Shop::MerchantProductConfig> plant = Product("plant", MerchantItemCategory::Plants, 50, 25);
    std::shared_ptr<Config::Shop::MerchantProductConfig> seed = Product("seed", MerchantItemCategory::Seeds, 10, 5);
    std::shared_ptr<Config::Shop::MerchantProductConfig> soil = Product("soil", MerchantItemCategory::Soil, 20, 10);
    std::shared_ptr<Config::Shop::MerchantProductConfig> pot =
        Product("pot", MerchantItemCategory::Pots, 100, 40, MerchantFulfillmentMode::Immediate);
    std::shared_ptr<Config::Shop::MerchantProductConfig> mower = Product("mower", MerchantItemCategory::Tools, 300, 150);
    std::shared_ptr<Config::Shop::MerchantProductConfig> catalyst = Product("catalyst", MerchantItemCategory::Other, 80, 30);
    // CanBuy has to be changed after the product is made, hence the lambda called on the spot. It
    // keeps the corpse out of the buy list, which therefore shows six of the seven products.
    std::shared_ptr<Config::Shop::MerchantProductConfig> corpse = [] {
        auto product = Product("corpse", MerchantItemCategory::Other, 0, 15);
        product->CanBuy = false;
        return product;
    }();

    std::shared_ptr<Config::Shop::MerchantCatalogConfig> Make() const {
        // A single pair fixes the stock a restock gives: the tests count on 3 seeds and 1 pot,
        // while soil gets the default of 10. The order of the rules is the order in which the
        // cards are expected.
        return MakeCatalog({MakeRule(plant), MakeRule(seed, 1.0f, {{3, 1.0f}}), MakeRule(soil), MakeRule(pot, 1.0f, {{1, 1.0f}}),
                            MakeRule(mower), MakeRule(catalyst), MakeRule(corpse, 1.0f, {})});
    }
};

class MerchantShopWindowTest : public ::testing::Test {
protected:
    Catalogue products;
    std::unique_ptr<Rig> rig;

    // The calendar and the restock agree on day 3, so a morning order made in a test falls due on
    // day 4. The window is built but not opened, which leaves a test room to prepare orders,
    // themes or restrictions first.
    void Start(int cards = 8, const std::function<void(MerchantShopWindow&)>& edit = {}) {
        rig = std::make_unique<Rig>(products.Make(), cards, edit);
        rig->world.calendar.day = 3;
        ASSERT_TRUE(rig->world.shop->RestockForDay(3));
        rig->world.wallet.Restore(1000);
    }
    MerchantShopWindow& Window() { return *rig->window; }
    Runtime::Inventory::Inventory& Player() { return rig->world.player; }
};

// Button i stands for ButtonCategories[i], and button 0 for all categories. No button stands for
// Other, so the catalyst can be seen only under button 0.
TEST_F(MerchantShopWindowTest, CategoriesFilterTheListShowWhichIsChosenAndOtherShowsOnlyUnderAll) {
    Start();
    rig->Open();
    EXPECT_EQ(rig->titleLabel->Text(), "МАГАЗИН");
    EXPECT_EQ(rig->Shown(), (Strings{"plant", "seed", "soil", "pot", "mower", "catalyst"}));
    EXPECT_EQ(Window().Selected(), products.plant.get());  // the first selectable product
    // Button 0 comes last on purpose: it shows that the full list returns after filtering, and it
    // leaves All chosen for the selling part below, where the corpse belongs to Other.
    const std::vector<std::pair<int, Strings>> cases{
        {1, {"plant"}}, {2, {"seed"}}, {3, {"soil"}}, {4, {"pot"}}, {5, {"mower"}}, {0, {"plant", "seed", "soil", "pot", "mower", "catalyst"}}};
    for (const auto& [button, expected] : cases) {
        SCOPED_TRACE(button);
        Window().CategoryButtons[static_cast<std::size_t>(button)]->Press();
        EXPECT_EQ(Window().Category(), MerchantShopWindow::ButtonCategories[static_cast<std::size_t>(button)]);
        EXPECT_EQ(rig->Shown(), expected);
        ASSERT_NE(Window().Selected(), nullptr);
        EXPECT_EQ(Window().Selected()->ItemPtr()->Id, expected.front());
        // Without authored artwork the colour marks the chosen category, as it does the tab.
        for (int i = 0; i < MerchantShopWindow::CategoryButtonCount; ++i) {
            auto* image = dynamic_cast<Engine::UI::Image*>(Window().CategoryButtons[static_cast<std::size_t>(i)]->TargetGraphic());
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->GetColor(), i == button ? FlatNavyUiTheme::AccentSoft() : FlatNavyUiTheme::Surface()) << "button " << i;
        }
    }
    // Selling lists what the player holds, sell-only products included; a category with none shows the empty pane.
    ASSERT_TRUE(Player().TryAdd(products.corpse->ItemPtr(), 4));
    // The corpse is the one thing the player holds, so it is the whole sell list under All. Button
    // 2 then asks for seeds, of which there are none.
    Window().SellTab->Press();
    EXPECT_EQ(rig->Shown(), (Strings{"corpse"}));
    Window().CategoryButtons[2]->Press();
    EXPECT_EQ(rig->Shown(), Strings{});
    EXPECT_EQ(Window().DetailName->Text(), "НЕТ ДОСТУПНЫХ ТОВАРОВ");
    EXPECT_EQ(Window().DetailDescription->Text(), "В инвентаре пока нечего продавать.");
    EXPECT_FALSE(Window().ActionButton->Interactable());
}

TEST_F(MerchantShopWindowTest, ACardClickSelectsItsProductAndDrawsTheSelection) {
    Start();
    rig->Open();
    // Planted so that the empty feedback checked below proves that selecting a product clears the
    // old message.
    Window().FeedbackText->SetText("old");
    MerchantProductView* soil = rig->CardOf("soil");
    ASSERT_NE(soil, nullptr);
    soil->Button->Press();
    EXPECT_EQ(Window().Selected(), products.soil.get());
    EXPECT_EQ(Window().Quantity(), 1);
    EXPECT_EQ(rig->Feedback(), "");
    EXPECT_EQ(Window().DetailName->Text(), "SOIL");  // the display name in capitals
    EXPECT_EQ(Window().DetailStock->Text(), "В наличии: 10");
    EXPECT_EQ(Window().ActionText->Text(), "КУПИТЬ");
    EXPECT_EQ(soil->Border()->EffectDistance(), glm::vec2(3, -3));
    EXPECT_EQ(soil->Border()->EffectColor(), FlatNavyUiTheme::Accent());
    EXPECT_EQ(soil->Background()->GetColor(), FlatNavyUiTheme::AccentSelected());
    MerchantProductView* plant = rig->CardOf("plant");
    // The plant was selected on opening, so its thin outline and plain surface show that the
    // highlight moved to the soil and did not merely spread to it.
    EXPECT_EQ(plant->Border()->EffectDistance(), glm::vec2(1, -1));
    EXPECT_EQ(plant->Background()->GetColor(), FlatNavyUiTheme::Surface());
    // In buy mode the footer carries the buying price, 20 for soil, and the stock label the number
    // the merchant has left.
    EXPECT_EQ(soil->FooterText->Text(), "20");
    EXPECT_EQ(soil->StockText->Text(), "10 шт.");
}

// The resolver keeps state outside the rig, so it is reset before the test and again after it;
// otherwise a theme found here, or in an earlier test, could carry over into tests that expect the
// built-in colours.
TEST_F(MerchantShopWindowTest, UnderAuthoredArtworkOnlyTheChosenCategoryAndTabLookChosen) {
    Runtime::UI::Theme::UiThemeResolver::Reset();
    Start();
    UiThemeTesting::TestTheme theme(false);
    // The provider lives in the rig's scene, so it can only be added after Start, and it is in
    // place before the window opens and styles its buttons.
    rig->world.host.Scenes().ActiveScene()->CreateGameObject("Theme").AddComponent<Runtime::UI::Theme::UiThemeProvider>().SetTheme(
        theme.Theme);
    rig->Open();
    // Looks at the sprite and not at the colour, because with artwork it is the sprite that marks
    // a choice. A missing image or sprite counts as not chosen.
    const auto chosen = [](Engine::UI::Button* button) {
        auto* image = dynamic_cast<Engine::UI::Image*>(button->TargetGraphic());
        return image && image->GetSprite() && image->GetSprite()->Name() == "gold";  // the Primary style's artwork
    };
    // Button 0 is already chosen on opening, so picking 1 first makes it lose the look and picking
    // 0 afterwards makes it win it back.
    for (int pick : {1, 0}) {
        SCOPED_TRACE(pick);
        Window().CategoryButtons[static_cast<std::size_t>(pick)]->Press();
        for (int i = 0; i < MerchantShopWindow::CategoryButtonCount; ++i) {
            EXPECT_EQ(chosen(Window().CategoryButtons[static_cast<std::size_t>(i)]), i == pick) << "button " << i;
        }
    }
    EXPECT_TRUE(chosen(Window().BuyTab));
    EXPECT_FALSE(chosen(Window().SellTab));
    Window().OrdersTab->Press();
    EXPECT_TRUE(chosen(Window().OrdersTab));
    EXPECT_FALSE(chosen(Window().BuyTab));
    // Cards show the slot artwork: no drawn outline.
    Window().BuyTab->Press();
    MerchantProductView* card = rig->CardOf("plant");
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->Background()->GetSprite(), nullptr);
    EXPECT_FALSE(card->Border()->Enabled());
    // The theme is a local and would go before the fixture's rig does, so the rig with its scene
    // is dropped here while the theme still exists, and the resolver is reset once nothing uses
    // it.
    rig.reset();
    Runtime::UI::Theme::UiThemeResolver::Reset();
}

// Buying is limited by the merchant's stock and selling by what the player holds. Five presses up
// on the seed go 1, 2, 3 and then stay at 3; one up and five down go 2, 1 and then stay at 1.
TEST_F(MerchantShopWindowTest, QuantityStaysBetweenOneAndTheStockOrTheHeldAmount) {
    Start();
    rig->Open();
    ASSERT_TRUE(Player().TryAdd(products.soil->ItemPtr(), 4));
    struct Case {
        const char* name;
        bool sell;
        const char* id;
        std::vector<int> presses;
        int quantity;
        const char* total;
    };
    const Case cases[] = {
        {"seed stock 3, up five", false, "seed", {1, 1, 1, 1, 1}, 3, "30"},
        {"seed stock 3, up one then down five", false, "seed", {1, -1, -1, -1, -1, -1}, 1, "10"},
        {"pot stock 1, up", false, "pot", {1}, 1, "100"},
        {"pot stock 1, down", false, "pot", {-1}, 1, "100"},
        {"soil held 4, up ten", true, "soil", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 4, "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is set before the card is looked up, because it decides which cards are shown:
        // in sell mode soil has a card only since the player holds some.
        Window().SetMode(c.sell);
        ASSERT_NE(rig->CardOf(c.id), nullptr);
        rig->CardOf(c.id)->Button->Press();
        for (int delta : c.presses) (delta > 0 ? Window().PlusButton : Window().MinusButton)->Press();
        EXPECT_EQ(Window().Quantity(), c.quantity);
        EXPECT_EQ(Window().QuantityText->Text(), std::to_string(c.quantity));
        // The total is the quantity times the price of the current mode, so 4 soil read 40 when
        // sold.
        EXPECT_EQ(Window().TotalText->Text(), c.total);
        EXPECT_EQ(Window().TotalText->GetColor(), FlatNavyUiTheme::Warning());
    }
}

TEST_F(MerchantShopWindowTest, BuyingAndSellingShowEachOutcomesText) {
    Start();
    rig->Open();
    int owner = 0;
    // While this lease is held the truck counts as on its way, which changes the text of the seed
    // order. The next case gives it back, so it covers just that one purchase.
    Engine::Lease truck;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool sell;
        const char* id;
        std::string feedback;
        bool success;
    };
    // The cases share one rig and build on each other, so their order matters: the pot bought
    // first is still held at the end, and the wallet set to 5 for the mower is what the sale adds
    // to.
    const Case cases[] = {
        {"an immediate product", [] {}, false, "pot", "Куплено. Предмет добавлен в инвентарь.", true},
        {"a morning order", [] {}, false, "soil", "Заказ оформлен и будет доставлен автоматически.", true},
        {"a morning order with the truck on its way",
         [&] { truck = rig->world.shop->ExpectImmediateDelivery(&owner); }, false, "seed",
         "Заказ оформлен. Грузовик уже в пути.", true},
        {"too few coins", [&] { truck.reset(); rig->world.wallet.Restore(5); }, false, "mower", "Недостаточно монет", false},
        {"a sale", [&] { ASSERT_TRUE(Player().TryAdd(products.corpse->ItemPtr(), 1)); }, true, "corpse", "Продано", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The arranging step runs while the window is open but before the mode is set and the card
        // looked up, so an item to be sold is already held when its card is needed.
        c.arrange();
        Window().SetMode(c.sell);
        ASSERT_NE(rig->CardOf(c.id), nullptr);
        rig->CardOf(c.id)->Button->Press();
        Window().ActionButton->Press();
        EXPECT_EQ(rig->Feedback(), c.feedback);
        EXPECT_EQ(Window().FeedbackText->GetColor(), c.success ? FlatNavyUiTheme::Success() : FlatNavyUiTheme::DangerHover());
        EXPECT_EQ(Window().Quantity(), 1);
    }
    EXPECT_EQ(Player().CountItem(products.pot->ItemPtr()), 1);
    // Restoring the wallet to 5 wiped out what the earlier purchases cost. The mower at 300 was
    // refused and took nothing, and the corpse then sold for 15, which makes 20.
    EXPECT_EQ(rig->world.wallet.Balance(), 5 + 15);
    // Sold out: the corpse left the sell list at once; the pot bought at once is there to sell.
    EXPECT_EQ(rig->Shown(), Strings{"pot"});
}

// None, InvalidAmount and ItemUnavailable share one general sentence, so the player gets an answer
// even where a failure has no wording of its own. The table is written by hand, so a new failure
// needs its own row.
TEST(MerchantShopWindowTexts, EveryFailureHasItsText) {
    using F = Runtime::Shop::MerchantTransactionFailure;
    const std::vector<std::pair<F, std::string>> cases{
        {F::None, "Сделка недоступна"},
        {F::InvalidAmount, "Сделка недоступна"},
        {F::ItemUnavailable, "Сделка недоступна"},
        {F::OutOfStock, "Товар закончился"},
        {F::NotEnoughCoins, "Недостаточно монет"},
        {F::InventoryFull, "Инвентарь заполнен"},
        {F::NotEnoughItems, "Недостаточно предметов"},
        {F::PurchaseRestricted, "Сейчас можно купить только предметы задания"},
        {F::SaleRestricted, "Этот предмет пока нельзя продать"},
    };
    for (const auto& [failure, text] : cases) EXPECT_EQ(MerchantShopWindow::FailureText(failure), text);
}

// The delivered state is read first and the immediate flag next; only then do the day and hour
// count. The fraction of the hour becomes minutes, so 23.75 gives 23:45. An hour past 24 wraps
// round the clock without moving the day: 24.5 on day 4 reads day 4, 00:30.
TEST(MerchantShopWindowTexts, OrderRowsReadTheirStateAndTheDeliveryTime) {
    const auto item = MakeItem("soil");
    struct Case {
        MerchantOrderState state;
        bool immediate;
        int day;
        float hour;
        std::string text;
    };
    const Case cases[] = {
        {MerchantOrderState::Delivered, false, 4, 5.0f, "ДОСТАВЛЕНО · В СУНДУКЕ"},
        {MerchantOrderState::InTransit, true, 4, 5.0f, "В ПУТИ · ПРИБУДЕТ СКОРО"},
        {MerchantOrderState::InTransit, false, 3, 5.0f, "В ПУТИ · ДЕНЬ 3, 05:00"},
        {MerchantOrderState::InTransit, false, 4, 5.5f, "В ПУТИ · ДЕНЬ 4, 05:30"},
        {MerchantOrderState::InTransit, false, 4, 23.75f, "В ПУТИ · ДЕНЬ 4, 23:45"},
        {MerchantOrderState::InTransit, false, 4, 24.5f, "В ПУТИ · ДЕНЬ 4, 00:30"},
    };
    // No scene, Awake or Construct is needed here, as the text is made from the entry alone.
    MerchantShopWindow window;
    for (const Case& c : cases) {
        MerchantOrderEntry entry;
        entry.Item = item.get();
        entry.Amount = 2;
        entry.State = c.state;
        entry.ImmediateDelivery = c.immediate;
        entry.ScheduledDay = c.day;
        entry.DeliveryHour = c.hour;
        EXPECT_EQ(window.GetOrderStatusText(entry), c.text);
    }
}

// Exactly 24 hours is worded as one day. Other values are given in hours without needless zeros,
// so 3.0 reads 3 while 2.5 keeps its fraction.
TEST(MerchantShopWindowTexts, AcceleratorsReadADayOrTheirHours) {
    const std::vector<std::pair<float, std::string>> cases{{24.0f, "Сокращает оставшееся время на 1 сутки."},
                                                           {2.5f, "Сокращает оставшееся время на 2.5 ч."},
                                                           {3.0f, "Сокращает оставшееся время на 3 ч."}};
    for (const auto& [hours, text] : cases) {
        Config::Inventory::Item::ProcessAcceleratorItemConfig item;
        item.ReductionHours = hours;
        EXPECT_EQ(MerchantShopWindow::FormatAcceleratorDescription(item), text);
    }
}

// Follows one order through the tab: an empty list, an order in transit, then the same order
// delivered to the chest. The tab stays open throughout, so the rows have to follow the shop
// without another press.
TEST_F(MerchantShopWindowTest, TheOrdersTabListsWhatIsOnItsWayAndWhatWaitsInTheChest) {
    Start();
    rig->Open();
    Window().OrdersTab->Press();
    EXPECT_TRUE(Window().IsOrdersMode());
    EXPECT_EQ(rig->Shown(), Strings{});
    EXPECT_EQ(Window().DetailName->Text(), "ЗАКАЗОВ НЕТ");
    EXPECT_EQ(Window().DetailDescription->Text(), "Новые заказы появятся здесь после покупки.");
    EXPECT_EQ(Window().ActionText->Text(), "ОЖИДАНИЕ");
    EXPECT_FALSE(Window().ActionButton->Interactable());
    Window().CategoryButtons[1]->Press();  // ignored in the orders tab
    EXPECT_EQ(Window().Category(), MerchantItemCategory::All);
    EXPECT_FALSE(Window().CategoryButtons[1]->Interactable());

    Runtime::Shop::MerchantTransactionFailure failure{};
    // The order is placed with the shop itself and not through the window, so only the shop's own
    // notice can bring the row onto the open tab.
    ASSERT_TRUE(rig->world.shop->TryBuy(products.soil.get(), 2, failure));  // rebuilds the open list
    EXPECT_EQ(rig->Shown(), (Strings{"order: soil\n2 шт."}));
    // Ordered on day 3, the soil is due the next morning. An order card has no product, which is
    // why the rig lists it by its text, and it cannot be pressed.
    EXPECT_EQ(Window().ProductViews[0]->FooterText->Text(), "В ПУТИ · ДЕНЬ 4, 05:00");
    EXPECT_FALSE(Window().ProductViews[0]->Button->Interactable());
    EXPECT_EQ(Window().DetailName->Text(), "ВАШИ ЗАКАЗЫ");

    // Moves the calendar exactly to the due time read above, day 4 at 05:00, so that the delivery
    // attempt finds the order ready.
    rig->world.calendar.day = 4;
    rig->world.calendar.hour = 5.0f;
    ASSERT_EQ(rig->world.shop->TryDeliverPendingOrder(), Runtime::Shop::MerchantDeliveryResult::Delivered);
    EXPECT_EQ(Window().ProductViews[0]->FooterText->Text(), "ДОСТАВЛЕНО · В СУНДУКЕ");

    Window().BuyTab->Press();
    EXPECT_FALSE(Window().IsOrdersMode());
    EXPECT_TRUE(Window().CategoryButtons[1]->Interactable());
    Window().Close();
    rig->Open();
    EXPECT_EQ(rig->Feedback(), "");  // nothing is on its way any more
}

// The order exists before the window opens, so the notice can only come from opening and not from
// the purchase.
TEST_F(MerchantShopWindowTest, OpeningWithAnOrderOnItsWaySaysSoAndHoldsTheWorkScopesUntilClosed) {
    Start();
    Runtime::Shop::MerchantTransactionFailure failure{};
    ASSERT_TRUE(rig->world.shop->TryBuy(products.soil.get(), 1, failure));
    rig->Open();
    EXPECT_EQ(rig->Feedback(), "Есть активный заказ в доставке.");
    EXPECT_EQ(Window().FeedbackText->GetColor(), FlatNavyUiTheme::Accent());
    EXPECT_TRUE(rig->controls.IsMovementLocked());
    // One opening takes one cursor scope. Closing has to bring the count back to 0, or the cursor
    // would stay released in the game.
    EXPECT_EQ(rig->cursor.OpenScopes(), 1);
    Window().CloseButton->Press();  // back to the HUD
    EXPECT_EQ(rig->controller->CurrentWindow(), static_cast<Runtime::UI::Windows::IWindow*>(rig->hud));
    EXPECT_FALSE(Window().IsOpen());
    EXPECT_FALSE(rig->controls.IsMovementLocked());
    EXPECT_EQ(rig->cursor.OpenScopes(), 0);
    EXPECT_EQ(Window().Selected(), nullptr);
}

// Soil has no card under the seeds category, so the window has to go back to All before it can
// select the one product that may still be bought.
TEST_F(MerchantShopWindowTest, ARestrictionWhileOpenReturnsToAllAndRecomputesTheSelection) {
    Start();
    rig->Open();
    Window().CategoryButtons[2]->Press();  // seeds
    int owner = 0;
    // The restriction lasts as long as its lease, so the lease is kept in a variable up to the end
    // of the test.
    const Engine::Lease lease = rig->world.policy.RestrictPurchasesTo(&owner, products.soil->ItemPtr());
    EXPECT_EQ(Window().Category(), MerchantItemCategory::All);
    EXPECT_EQ(Window().Selected(), products.soil.get());
    // A restricted product stays in the list, dimmed and not selectable, instead of vanishing.
    MerchantProductView* plant = rig->CardOf("plant");
    EXPECT_FALSE(plant->CanSelect());
    EXPECT_FALSE(plant->Button->Interactable());
    EXPECT_FLOAT_EQ(plant->Group()->Alpha(), MerchantProductView::DimmedAlpha);
    EXPECT_EQ(plant->NameText->GetColor(), FlatNavyUiTheme::TextMuted());
    EXPECT_EQ(plant->Background()->GetColor(), FlatNavyUiTheme::DisabledSurface());
    EXPECT_EQ(plant->Border()->EffectColor(), FlatNavyUiTheme::DisabledBorder());
}

// Six products can be bought but there are three cards, so the last three get none. The shortage
// is reported in one error, not one for each product left over.
TEST_F(MerchantShopWindowTest, MoreProductsThanCardsFillTheCardsInOrderAndLogOnce) {
    Start(3);
    int owner = 0;
    // None of the carded three may be bought: the fourth, without a card, becomes the selection.
    const Engine::Lease lease = rig->world.policy.RestrictPurchasesTo(&owner, products.pot->ItemPtr());
    // Capturing begins after the rig is built, so the count covers only what opening the window
    // logs.
    Engine::CaptureLogScope log;
    rig->Open();
    EXPECT_EQ(rig->Shown(), (Strings{"plant", "seed", "soil"}));
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Merchant catalog exceeds the 3 authored product views."));
    EXPECT_EQ(Window().Selected(), products.pot.get());
}

// Goes through the stages of a visit: refused while nothing can be claimed, locked to the gift
// once opened, still locked after a claim that does not fit, and ordinary trading after the gift
// is taken.
TEST_F(MerchantShopWindowTest, ATraderOffersOnlyItsGiftUntilItIsClaimed) {
    Start();
    // The trader's own shop sells the shovel (its gift) and a seed.
    auto shovel = Product("shovel", MerchantItemCategory::Tools, 500, 0);
    auto traderCatalog = MakeCatalog({MakeRule(products.seed), MakeRule(shovel)}, "Shop/TraderCatalog");
    // The quest keeps bare pointers to the shovel and the catalogue, so both are declared before
    // it and outlive it.
    FakeGiftQuest quest(shovel.get(), Player(), traderCatalog.get());
    quest.available = false;
    EXPECT_FALSE(Window().OpenForTrader(quest));  // nothing to claim yet
    quest.available = true;
    ASSERT_TRUE(Window().OpenForTrader(quest));
    EXPECT_EQ(rig->titleLabel->Text(), "ТОРГОВЕЦ");
    EXPECT_FALSE(Window().OpenForTrader(quest));  // already open
    // The window now trades with the shop made for the visit, and the normal one must be back
    // after closing.
    ASSERT_NE(Window().CurrentShop(), rig->world.shop.get());
    EXPECT_TRUE(Window().GiftLocked());
    EXPECT_EQ(Window().Selected(), shovel.get());
    for (auto* button : {Window().BuyTab, Window().SellTab, Window().OrdersTab, Window().MinusButton, Window().PlusButton}) {
        EXPECT_FALSE(button->Interactable());
    }
    for (auto* button : Window().CategoryButtons) EXPECT_FALSE(button->Interactable());
    EXPECT_FALSE(rig->CardOf("seed")->CanSelect());
    EXPECT_TRUE(rig->CardOf("shovel")->CanSelect());
    EXPECT_EQ(Window().ActionText->Text(), "ЗАБРАТЬ БЕСПЛАТНО");
    EXPECT_EQ(Window().DetailStock->Text(), "Подарок для твоего сада");
    EXPECT_EQ(Window().DetailDescription->Text(), "Лопата для первой грядки.");
    // Called directly, past the disabled buttons, to show that the window itself refuses a change
    // of mode or quantity while the gift waits.
    Window().SetMode(true);
    Window().ChangeQuantity(1);
    EXPECT_FALSE(Window().IsSellMode());
    EXPECT_EQ(Window().Quantity(), 1);
    Window().Select(products.seed.get());
    Window().ExecuteTransaction();  // only the gift may be taken while it waits
    EXPECT_EQ(Player().CountItem(products.seed->ItemPtr()), 0);

    // No room in the backpack: the gift stays locked.
    const auto filler = MakeItem("filler", 1);
    // With a filler in every slot the shovel cannot be added, so the quest stays unclaimed and the
    // press after clearing can still succeed.
    for (int i = 0; i < Player().SlotsLength(); ++i) Player().RestoreSlot(i, filler.get(), 1);
    Window().Select(shovel.get());
    Window().ActionButton->Press();
    EXPECT_EQ(rig->Feedback(), "Освободи одну ячейку в рюкзаке.");
    EXPECT_TRUE(Window().GiftLocked());

    Player().Clear();
    Window().ActionButton->Press();
    EXPECT_EQ(rig->Feedback(), "Лопата твоя!");
    EXPECT_EQ(Player().CountItem(shovel->ItemPtr()), 1);
    EXPECT_FALSE(Window().GiftLocked());
    EXPECT_EQ(rig->Shown(), (Strings{"seed"}));  // the gift left the list
    EXPECT_TRUE(rig->CardOf("seed")->CanSelect());
    EXPECT_TRUE(Window().SellTab->Interactable());
    Window().ActionButton->Press();  // the trader's own shop hands the seed over at once
    EXPECT_EQ(rig->Feedback(), "Куплено. Предмет добавлен в инвентарь.");
    // The seed's own mode is MorningDelivery, so in the normal shop this purchase would have
    // become an order and the count would still be 0.
    EXPECT_EQ(Player().CountItem(products.seed->ItemPtr()), 1);

    rig->controller->Open<Runtime::UI::Windows::MainWindow>();
    EXPECT_EQ(quest.closings, 1);
    Window().Close();  // the controller closes every other window on each open
    EXPECT_EQ(quest.closings, 1);
    // Closing puts the normal shop back and lets go of the quest, which is a local of this test
    // and must not be referred to after it ends.
    EXPECT_EQ(Window().CurrentShop(), rig->world.shop.get());
    EXPECT_EQ(Window().Trader(), nullptr);
}

// Each case breaks one reference in an otherwise complete layout, so the message can only be about
// that one. Indices in the messages count from 0, and a card is named after its object, here the
// rig's second card.
TEST(MerchantShopWindowLayout, AMissingReferenceStopsTheWindowsCreationNamingIt) {
    struct Case {
        const char* name;
        int cards;
        std::function<void(MerchantShopWindow&)> edit;
        std::string message;
    };
    const Case cases[] = {
        {"a label", 2, [](MerchantShopWindow& w) { w.TotalText = nullptr; }, "MerchantShopWindow requires a fully authored scene layout."},
        {"a tab", 2, [](MerchantShopWindow& w) { w.OrdersTab = nullptr; }, "MerchantShopWindow requires a fully authored scene layout."},
        {"five categories", 2, [](MerchantShopWindow& w) { w.CategoryButtons.pop_back(); }, "MerchantShopWindow requires six category buttons."},
        {"no cards", 0, {}, "MerchantShopWindow requires authored product views."},
        {"a category", 2, [](MerchantShopWindow& w) { w.CategoryButtons[3] = nullptr; }, "MerchantShopWindow category button 3 is missing."},
        {"a card", 2, [](MerchantShopWindow& w) { w.ProductViews[1] = nullptr; }, "MerchantShopWindow product view 1 is missing."},
        {"a card's name", 2, [](MerchantShopWindow& w) { w.ProductViews[1]->NameText = nullptr; },
         "MerchantProductView 'Card 1' has incomplete UI references."},
    };
    Catalogue products;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the rig, because the failed creation is logged while the rig is being
        // built.
        Engine::CaptureLogScope log;  // the scene logs the failed creation
        Rig rig(products.Make(), c.cards, c.edit);
        try {
            // Activating the window in the rig logs the failure and does not throw, so Awake is
            // called once more by hand to get at the error and its message.
            rig.window->Awake();
            ADD_FAILURE() << "no error";
        } catch (const Engine::InvalidOperationError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// The name is trimmed, then broken at the space nearest to half its length, and the earlier space
// wins a tie. Positions count characters, not bytes: the soil name has 28, so its half is 14. A
// name without an inner space stays on one line.
TEST(MerchantProductViewTest, NamesSplitAtTheWhiteSpaceNearestTheirMiddle) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},
        {"   ", ""},
        {"Ab", "Ab"},
        {"Горохострел", "Горохострел"},
        {"Семена горохострела", "Семена\nгорохострела"},
        {"Плодородная почва для грядки", "Плодородная\nпочва для грядки"},  // 11 and 17 tie around 14: the earlier
        {"ab cd ef", "ab cd\nef"},  // spaces at 2 and 5 from a half of 4: the nearer wins
        {"abc d efg", "abc\nd efg"},  // equally near (3 and 5 from 4): the earlier wins
        {"  Лабораторный горшок  ", "Лабораторный\nгоршок"},
        {"a  b", "a \nb"},  // the nearer of two spaces; the rest loses its leading space
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(MerchantProductView::FormatProductName(name), expected) << name;
}

TEST_F(MerchantShopWindowTest, OrderCardsForUnknownItemsAndClearedCardsBoundAgain) {
    Start();
    rig->Open();
    MerchantProductView& card = *Window().ProductViews[0];
    // Without an item the card falls back to a general name with no amount line and hides its
    // icon. It keeps full opacity, since an order is there to be read and is not a restricted
    // product.
    card.BindOrder(nullptr, -3, "ДОСТАВЛЕНО · В СУНДУКЕ");
    EXPECT_EQ(card.NameText->Text(), "Неизвестный товар");
    EXPECT_FALSE(card.Icon->Enabled());
    EXPECT_FALSE(card.Button->Interactable());
    EXPECT_FLOAT_EQ(card.Group()->Alpha(), 1.0f);
    EXPECT_EQ(card.FooterText->GetColor(), FlatNavyUiTheme::TextMuted());
    EXPECT_FALSE(card.StockText->GetGameObject().ActiveSelf());
    // A negative amount is shown as 0, so -3 gives a second line reading 0.
    card.BindOrder(products.soil->ItemPtr(), -3, "x");
    EXPECT_EQ(card.NameText->Text(), "soil\n0 шт.");

    card.Clear();
    EXPECT_FALSE(card.GetGameObject().ActiveSelf());
    EXPECT_EQ(card.Product(), nullptr);
    int clicks = 0;
    // The card was last used for an order, which hid its stock label, so binding a product has to
    // bring back both the card and the label. The 7 is the stock shown on it.
    card.Bind(products.seed.get(), 7, 10, true, [&clicks](const Config::Shop::MerchantProductConfig*) { ++clicks; });
    EXPECT_TRUE(card.GetGameObject().ActiveSelf());
    EXPECT_EQ(card.Product(), products.seed.get());
    EXPECT_EQ(card.StockText->Text(), "7 шт.");
    EXPECT_TRUE(card.StockText->GetGameObject().ActiveSelf());
    card.Button->Press();
    EXPECT_EQ(clicks, 1);
    card.Clear();
    // Calls the handler directly, as the card is hidden. The count stays at 1 because clearing
    // dropped the callback along with the product.
    card.OnClicked();
    EXPECT_EQ(clicks, 1);
}

} // namespace
