/*
 * Runs the shop window in its buying, selling and orders modes, and also serves a trader whose
 * gift must be claimed before other trade opens up. Tab clicks and shop changes lead to
 * RefreshProducts, which rebinds the cards, settles the selection and then updates details, tabs
 * and balance. The mode flags, category, selected product and quantity are the state these refresh
 * methods share. Construct has to run before Open, which subscribes to the services and takes the
 * input scopes; Close undoes both. OpenForTrader swaps in the trader's shop, and Close restores
 * the normal one.
 */
#include "Runtime/UI/Windows/MerchantShopWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Config/Shop/MerchantCatalogConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Maths.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/Text/Utf8.h"
#include "Infrastructure/Services/Inputs/ICursorLockService.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/Shop/IMerchantTradePolicy.h"
#include "Runtime/Shop/ITraderGiftQuest.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Inventory/GardenItemDetails.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/MerchantProductView.h"

namespace Runtime::UI::Windows {

namespace {

using Config::Shop::MerchantItemCategory;
using Config::Shop::MerchantProductConfig;
using Engine::UI::Color;
using Runtime::Localization::TextFormat;
using Shop::MerchantTransactionFailure;
using Theme::FlatNavyUiTheme;

// Depth-first search that returns the first object with this name that also carries a label. A
// match without a label does not end the search; its children are still visited. Null means there
// is no such title, and Open then leaves the heading alone.
Engine::UI::TextLabel* FindTitle(Engine::Transform& root) {
    for (Engine::Transform* child : root.Children()) {
        Engine::GameObject& object = child->GetGameObject();
        if (object.Name() == "GardenTitle") {
            if (auto* label = object.GetComponent<Engine::UI::TextLabel>()) return label;
        }
        if (auto* found = FindTitle(*child)) return found;
    }
    return nullptr;
}

void SetText(Engine::UI::TextLabel* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

float SquaredDistance(const Color& a, const Color& b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

} // namespace

void MerchantShopWindow::Construct(Shop::MerchantShopService& shop, Shop::WalletService& wallet,
                                   Runtime::Inventory::Inventory& inventory, IWindowsController& windowsController,
                                   Infrastructure::Services::Inputs::ICursorLockService& cursorLock,
                                   Infrastructure::Services::Inputs::IPlayerControlLockService& controlLocks,
                                   Shop::IMerchantTradePolicy& tradePolicy) {
    // Kept apart from shop_, which a trader visit may replace; Close uses this pointer to switch
    // back.
    normalShop_ = &shop;
    shop_ = &shop;
    wallet_ = &wallet;
    inventory_ = &inventory;
    windowsController_ = &windowsController;
    cursorLock_ = &cursorLock;
    controlLocks_ = &controlLocks;
    tradePolicy_ = &tradePolicy;
}

void MerchantShopWindow::Awake() {
    WindowBase::Awake();
    // The flag is set last, so if validation or a card throws, a later Awake runs the whole setup
    // again. Wire empties its list first, which keeps such a repeat from collecting duplicate
    // handlers.
    if (created_) return;
    ValidateLayout();
    Wire();
    for (MerchantProductView* view : ProductViews) view->Initialize();
    created_ = true;
}

// Wire and the card setup dereference these members without null tests, so a missing reference has
// to stop here with a message that names the problem.
void MerchantShopWindow::ValidateLayout() const {
    const bool labels = BalanceText && DetailName && DetailDescription && DetailStock && QuantityText && TotalText &&
                        ActionText && FeedbackText;
    const bool buttons = ActionButton && CloseButton && BuyTab && SellTab && OrdersTab && MinusButton && PlusButton;
    if (!labels || DetailIcon == nullptr || !buttons) {
        throw Engine::InvalidOperationError("MerchantShopWindow requires a fully authored scene layout.");
    }
    // Each button is paired by index with an entry of ButtonCategories, so a different count would
    // leave a button without its category.
    if (CategoryButtons.size() != CategoryButtonCount) {
        throw Engine::InvalidOperationError("MerchantShopWindow requires six category buttons.");
    }
    if (ProductViews.empty()) throw Engine::InvalidOperationError("MerchantShopWindow requires authored product views.");
    for (std::size_t i = 0; i < CategoryButtons.size(); ++i) {
        if (CategoryButtons[i] == nullptr) {
            throw Engine::InvalidOperationError("MerchantShopWindow category button " + std::to_string(i) + " is missing.");
        }
    }
    for (std::size_t i = 0; i < ProductViews.size(); ++i) {
        if (ProductViews[i] == nullptr) {
            throw Engine::InvalidOperationError("MerchantShopWindow product view " + std::to_string(i) + " is missing.");
        }
    }
}

void MerchantShopWindow::Wire() {
    clicks_.clear();
    clicks_.push_back(CloseButton->OnClick().Add([this] { CloseToGame(); }));
    clicks_.push_back(BuyTab->OnClick().Add([this] { SetMode(false); }));
    clicks_.push_back(SellTab->OnClick().Add([this] { SetMode(true); }));
    clicks_.push_back(OrdersTab->OnClick().Add([this] { SetOrdersMode(); }));
    clicks_.push_back(MinusButton->OnClick().Add([this] { ChangeQuantity(-1); }));
    clicks_.push_back(PlusButton->OnClick().Add([this] { ChangeQuantity(+1); }));
    clicks_.push_back(ActionButton->OnClick().Add([this] { ExecuteTransaction(); }));
    for (std::size_t i = 0; i < CategoryButtons.size(); ++i) {
        // Copied into the handler by value, because the loop variable no longer exists when the
        // click arrives.
        const MerchantItemCategory bound = ButtonCategories[i];
        clicks_.push_back(CategoryButtons[i]->OnClick().Add([this, bound] { SetCategory(bound); }));
    }
}

void MerchantShopWindow::OnDestroy() {
    // Done here as well as in Close, so a window destroyed while open does not leave subscriptions
    // to this object or hold its scopes.
    Unsubscribe();
    clicks_.clear();
    scopes_.ReleaseWork();
}

// True from the start of a trader visit until the gift is claimed, and false in the ordinary shop.
// While it holds, tabs, categories, quantity changes and other trades are refused.
bool MerchantShopWindow::GiftLocked() const { return trader_ != nullptr && !trader_->IsClaimed(); }

// Compares product identity by pointer. Null is ruled out first, so a trader without a gift
// product never matches an empty selection.
bool MerchantShopWindow::IsGift(const MerchantProductConfig* product) const {
    return trader_ != nullptr && product != nullptr && product == trader_->GiftProduct();
}

void MerchantShopWindow::Subscribe() {
    // Opening twice without a close in between must not leave two handlers on the same event.
    Unsubscribe();
    if (shop_ != nullptr) shopChanged_ = shop_->Changed.Add([this] { RefreshProducts(); });
    if (wallet_ != nullptr) balanceChanged_ = wallet_->BalanceChanged.Add([this](int balance) { OnBalanceChanged(balance); });
    if (inventory_ != nullptr) {
        slotChanged_ = inventory_->OnSlotChanged.Add([this](int, const Runtime::Inventory::InventorySlot&) {
            // Buy cards show shop stock, not held amounts, so an inventory change needs no rebuild
            // in that mode.
            if (sellMode_ || ordersMode_) RefreshProducts();
        });
    }
    if (tradePolicy_ != nullptr) policyChanged_ = tradePolicy_->Changed().Add([this] { OnTradePolicyChanged(); });
}

void MerchantShopWindow::Unsubscribe() {
    shopChanged_.Reset();
    balanceChanged_.Reset();
    slotChanged_.Reset();
    policyChanged_.Reset();
}

// The base call goes first because RefreshProducts returns at once while the window is not open.
// The title, the subscriptions and the cards all read trader_ or shop_, so a trader visit has to
// set both before opening.
void MerchantShopWindow::Open() {
    WindowBase::Open();
    if (Engine::UI::TextLabel* title = FindTitle(GetTransform())) {
        title->SetText(trader_ != nullptr ? "ТОРГОВЕЦ" : "МАГАЗИН");
    }
    Subscribe();
    scopes_.TakeWork(controlLocks_, cursorLock_);
    RefreshProducts();
    if (shop_ != nullptr && shop_->HasPendingDelivery()) {
        SetFeedback("Есть активный заказ в доставке.", FlatNavyUiTheme::Accent());
    }
}

// Ends the session and forgets any trader visit. When the trader is told, the window is already
// back on the normal shop with nothing selected. Mode and category are kept for the next opening.
void MerchantShopWindow::Close() {
    Unsubscribe();
    scopes_.ReleaseWork();
    WindowBase::Close();
    Shop::ITraderGiftQuest* trader = trader_;
    trader_ = nullptr;
    shop_ = normalShop_;
    selected_ = nullptr;
    // Cleared first, so the trader hears of its closing once however often Close runs.
    if (trader != nullptr) trader->OnTraderClosed();
}

// True means the request was handed to the controller; it does not confirm that the window opened.
// The mode and category of the last session remain in effect.
bool MerchantShopWindow::OpenShop() {
    if (windowsController_ == nullptr) return false;
    windowsController_->Open(static_cast<IWindow*>(this));
    return true;
}

bool MerchantShopWindow::OpenForTrader(Shop::ITraderGiftQuest& quest) {
    // Refusing while open matters because Open has already subscribed to the current shop;
    // swapping shop_ underneath would leave those handlers on the old one. The quest is kept by
    // pointer until Close, so it must live at least that long.
    if (IsOpen() || !quest.CanClaim() || normalShop_ == nullptr || windowsController_ == nullptr) return false;
    trader_ = &quest;
    shop_ = quest.GetTraderShop(*normalShop_);
    sellMode_ = false;
    ordersMode_ = false;
    // The category filter applies to the gift as well, so a leftover category from an earlier
    // session could hide it.
    category_ = MerchantItemCategory::All;
    // Preselected, but RefreshProducts keeps it only if its card is shown and allowed. During the
    // gift lock no other product can take its place.
    selected_ = quest.GiftProduct();
    quantity_ = 1;
    windowsController_->Open(static_cast<IWindow*>(this));
    // Reports whether the window really opened, not merely that it was requested.
    return IsOpen();
}

void MerchantShopWindow::CloseToGame() {
    if (windowsController_ != nullptr) windowsController_->Open<MainWindow>();
}

void MerchantShopWindow::SetMode(bool isSellMode) {
    if (GiftLocked()) return;
    ordersMode_ = false;
    sellMode_ = isSellMode;
    // An empty selection lets RefreshProducts pick the first allowed product of the new mode. The
    // chosen category carries over between buying and selling.
    selected_ = nullptr;
    SetFeedback(std::string());
    RefreshProducts();
}

void MerchantShopWindow::SetOrdersMode() {
    if (GiftLocked()) return;
    sellMode_ = false;
    ordersMode_ = true;
    selected_ = nullptr;
    SetFeedback(std::string());
    RefreshProducts();
}

void MerchantShopWindow::SetCategory(MerchantItemCategory nextCategory) {
    // Order lines are not filtered by category, so a click there has nothing to change.
    if (ordersMode_ || GiftLocked()) return;
    category_ = nextCategory;
    selected_ = nullptr;
    RefreshProducts();
}

// Updates the highlight and details without rebinding the cards. The call comes from a card's own
// stored callback, and RefreshProducts would replace that callback while it is still running.
void MerchantShopWindow::Select(const MerchantProductConfig* product) {
    selected_ = product;
    quantity_ = 1;
    SetFeedback(std::string());
    RefreshProductSelection();
    RefreshDetails();
}

int MerchantShopWindow::HeldAmount(const MerchantProductConfig* product) const {
    if (product == nullptr || inventory_ == nullptr) return 0;
    return inventory_->CountItem(product->ItemPtr());
}

void MerchantShopWindow::ChangeQuantity(int delta) {
    if (GiftLocked() || ordersMode_ || selected_ == nullptr) return;
    const int available = sellMode_ ? HeldAmount(selected_) : GetStock(selected_);
    // The sum is taken in 64 bits so it cannot overflow before it is clamped.
    const std::int64_t wanted = static_cast<std::int64_t>(quantity_) + delta;
    // With 5 available, pressing plus at 5 gives 6 and is cut back to 5; minus at 1 gives 0 and
    // returns to 1. The inner max keeps the upper bound from dropping below 1, which std::clamp
    // does not allow.
    quantity_ = static_cast<int>(std::clamp<std::int64_t>(wanted, 1, std::max(1, available)));
    RefreshDetails();
}

// The gift bypasses the shop's stock: it counts as one piece while it can be claimed and as none
// otherwise, which also takes its card out of the buying list.
int MerchantShopWindow::GetStock(const MerchantProductConfig* product) const {
    if (IsGift(product)) return trader_->CanClaim() ? 1 : 0;
    return shop_ != nullptr ? shop_->GetStock(product) : 0;
}

// Decides whether a product gets a card at all; IsSelectionAllowed then decides whether that card
// can be used. Selling needs at least one held item, buying needs stock, and the gift must pass
// the category and CanBuy tests like any other product.
bool MerchantShopWindow::ShouldShow(const MerchantProductConfig* product) const {
    if (product == nullptr || product->ItemPtr() == nullptr) return false;
    if (category_ != MerchantItemCategory::All && product->Category != category_) return false;
    if (sellMode_) return product->CanSell && HeldAmount(product) >= 1;
    return product->CanBuy && GetStock(product) > 0;
}

// The gift lock takes precedence over the trade policy, so during it the gift alone is selectable.
// The product must not be null once the lock is off; callers run ShouldShow first.
bool MerchantShopWindow::IsSelectionAllowed(const MerchantProductConfig* product) const {
    if (GiftLocked()) return IsGift(product) && trader_->CanClaim();
    if (tradePolicy_ == nullptr) return true;
    return sellMode_ ? tradePolicy_->IsSaleAllowed(product->ItemPtr())
                     : tradePolicy_->IsPurchaseAllowed(product->ItemPtr());
}

// Fills the cards in catalog order and settles the selection. If A is shown but not allowed while
// B and C are allowed, a selected C stays; once C sells out, the selection moves to B, the first
// allowed product. The quantity returns to 1 on each rebuild.
void MerchantShopWindow::RefreshProducts() {
    if (!IsOpen() || shop_ == nullptr) return;
    if (ordersMode_) {
        RefreshOrders();
        return;
    }
    const MerchantProductConfig* fallback = nullptr;
    bool selectionShown = false;
    std::size_t next = 0;
    const Config::Shop::MerchantCatalogConfig* catalog = shop_->Catalog();
    if (catalog != nullptr && catalog->Rules) {
        for (const auto& rule : *catalog->Rules) {
            if (!rule || !rule->Product) continue;
            const MerchantProductConfig* product = rule->Product.get();
            if (!ShouldShow(product)) continue;
            const bool allowed = IsSelectionAllowed(product);
            if (allowed && fallback == nullptr) fallback = product;
            // Products beyond the authored cards are dropped with a single log entry instead of
            // indexing past the vector. A selected product among them is not marked as shown, so
            // the selection falls back.
            if (next >= ProductViews.size()) {
                Engine::Log::Error(TextFormat::Of("Merchant catalog exceeds the {0} authored product views.",
                                                  static_cast<int>(ProductViews.size())));
                break;
            }
            const int amount = sellMode_ ? HeldAmount(product) : GetStock(product);
            const int price = sellMode_ ? product->SellPrice : product->BuyPrice;
            // Taking the index here, after the filters, packs the cards without gaps for skipped
            // rules.
            ProductViews[next++]->Bind(product, amount, price, allowed,
                                       [this](const MerchantProductConfig* chosen) { Select(chosen); });
            if (product == selected_ && allowed) selectionShown = true;
        }
    }
    ClearCardsFrom(next);
    if (!selectionShown) selected_ = fallback;
    quantity_ = 1;
    // Binding leaves the cards unselected, so the highlight has to be applied once the selection
    // is final.
    RefreshProductSelection();
    RefreshDetails();
    RefreshTabs();
    if (wallet_ != nullptr) OnBalanceChanged(wallet_->Balance());
}

// Cards bound again keep their object active: switching a card off and on again for every
// rebuild costs more than the rebuild itself. The end state is that of clearing them all first.
void MerchantShopWindow::ClearCardsFrom(std::size_t first) {
    for (std::size_t i = first; i < ProductViews.size(); ++i) ProductViews[i]->Clear();
}

// Order counterpart of the product rebuild; RefreshProducts has already checked shop_ for null.
// The entries stay in the member because RefreshDetails reads whether the list is empty.
void MerchantShopWindow::RefreshOrders() {
    shop_->GetOrderEntries(&orderEntries_);
    // Orders past the last card are not bound, and the mismatch is logged below.
    const std::size_t shown = std::min(orderEntries_.size(), ProductViews.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const Shop::MerchantOrderEntry& entry = orderEntries_[i];
        ProductViews[i]->BindOrder(entry.Item, entry.Amount, GetOrderStatusText(entry));
    }
    ClearCardsFrom(shown);
    if (orderEntries_.size() > ProductViews.size()) {
        Engine::Log::Error(TextFormat::Of("Merchant orders exceed the {0} authored product views.",
                                          static_cast<int>(ProductViews.size())));
    }
    selected_ = nullptr;
    quantity_ = 1;
    RefreshDetails();
    RefreshTabs();
    if (wallet_ != nullptr) OnBalanceChanged(wallet_->Balance());
}

std::string MerchantShopWindow::GetOrderStatusText(const Shop::MerchantOrderEntry& entry) const {
    if (entry.State == Shop::MerchantOrderState::Delivered) return "ДОСТАВЛЕНО · В СУНДУКЕ";
    if (entry.ImmediateDelivery) return "В ПУТИ · ПРИБУДЕТ СКОРО";
    // Whole minutes, halves to even, so 5.5 reads 05:30.
    const double minutes = std::nearbyint(static_cast<double>(entry.DeliveryHour) * 60.0);
    // A NaN or infinite hour would make the cast undefined, so it is shown as 00:00 instead.
    const std::int64_t total = std::isfinite(minutes) ? static_cast<std::int64_t>(minutes) : 0;
    // Hours wrap at midnight: 25.5 becomes 1530 minutes, which gives hour 1 and minute 30, shown
    // as 01:30. A remainder takes the sign of its dividend in C++, and adding 24 or 60 before the
    // second remainder keeps both parts in range.
    const std::int64_t hour = ((total / 60) % 24 + 24) % 24;
    const std::int64_t minute = (total % 60 + 60) % 60;
    return TextFormat::Of("В ПУТИ · ДЕНЬ {0}, {1:00}:{2:00}", entry.ScheduledDay, hour, minute);
}

std::string MerchantShopWindow::FormatAcceleratorDescription(
    const Config::Inventory::Item::ProcessAcceleratorItemConfig& item) {
    // Compared with a tolerance because the value is a float. Exactly one day gets its own
    // wording; other values are given in hours with at most one decimal, so 6 stays 6 and 1.5
    // keeps its half.
    if (Engine::Math::Approximately(item.ReductionHours, 24.0f)) return "Сокращает оставшееся время на 1 сутки.";
    return TextFormat::Of("Сокращает оставшееся время на {0:0.#} ч.", item.ReductionHours);
}

std::string MerchantShopWindow::Describe(const Config::Inventory::Item::InventoryItemConfig& item) const {
    using Config::Inventory::Item::ProcessAcceleratorItemConfig;
    // This test is what makes the static_cast below valid; other items go through the shared
    // garden description.
    if (Config::Inventory::Item::IsExactly<ProcessAcceleratorItemConfig>(&item)) {
        return FormatAcceleratorDescription(static_cast<const ProcessAcceleratorItemConfig&>(item));
    }
    return UI::Inventory::GardenItemDetails::Describe(&item, nullptr);
}

// Fills the right-hand panel for one of three cases: the orders summary, nothing to select, or a
// chosen product. The labels keep their old text until it is overwritten, so a new case has to set
// each label it depends on.
void MerchantShopWindow::RefreshDetails() {
    if (ActionText != nullptr) {
        ActionText->SetEnableAutoSizing(true);
        ActionText->SetFontSizeMin(18);
        ActionText->SetFontSizeMax(32);
        ActionText->SetEnableWordWrapping(false);
        ActionText->SetMargin({14, 3, 14, 3});
    }
    // Relies on orderEntries_ having just been filled by RefreshOrders. The list itself is on the
    // cards, so the panel shows a summary and a disabled action.
    if (ordersMode_) {
        if (DetailIcon != nullptr) DetailIcon->SetEnabled(false);
        FlatNavyUiTheme::ApplyPrimaryButton(ActionButton, false);
        if (ActionButton != nullptr) ActionButton->SetInteractable(false);
        const bool any = !orderEntries_.empty();
        SetText(DetailName, any ? "ВАШИ ЗАКАЗЫ" : "ЗАКАЗОВ НЕТ");
        SetText(DetailDescription, any ? "Здесь отображаются товары в пути и доставленные товары, которые ещё лежат в сундуке."
                                       : "Новые заказы появятся здесь после покупки.");
        SetText(DetailStock, std::string());
        SetText(QuantityText, "0");
        SetText(TotalText, "0");
        SetText(ActionText, "ОЖИДАНИЕ");
        return;
    }
    const Config::Inventory::Item::InventoryItemConfig* item = selected_ != nullptr ? selected_->ItemPtr() : nullptr;
    const bool present = item != nullptr;
    if (DetailIcon != nullptr) DetailIcon->SetEnabled(present);
    if (sellMode_) FlatNavyUiTheme::ApplyPrimaryButton(ActionButton, present);
    else FlatNavyUiTheme::ApplyPurchaseButton(ActionButton, present);
    if (ActionButton != nullptr) ActionButton->SetInteractable(present);
    // With authored artwork the theme's own label colour is left in place.
    if (ActionText != nullptr && !Theme::UiThemeApplier::UsesAuthoredArtwork()) {
        ActionText->SetColor(present ? FlatNavyUiTheme::Text() : FlatNavyUiTheme::TextMuted());
    }
    if (!present) {
        SetText(DetailName, "НЕТ ДОСТУПНЫХ ТОВАРОВ");
        SetText(DetailDescription, sellMode_ ? "В инвентаре пока нечего продавать." : "В этой категории нет товаров.");
        SetText(DetailStock, std::string());
        SetText(QuantityText, "0");
        SetText(TotalText, "0");
        return;
    }
    if (DetailIcon != nullptr) {
        DetailIcon->SetSprite(item->Icon);
    }
    SetText(DetailName, Engine::UI::Utf8::ToUpperInvariant(item->RuntimeDisplayName()));
    SetText(DetailDescription, Describe(*item));
    const int amount = sellMode_ ? HeldAmount(selected_) : GetStock(selected_);
    SetText(DetailStock, TextFormat::Of(sellMode_ ? "В инвентаре: {0}" : "В наличии: {0}", amount));
    // Limits the quantity to what is there now: 4 chosen with 2 left becomes 2. An amount of 0
    // still leaves 1, as in ChangeQuantity.
    quantity_ = std::clamp(quantity_, 1, std::max(1, amount));
    SetText(QuantityText, std::to_string(quantity_));
    // Widened before multiplying: a price of 2000000000 times 2 is 4000000000, which does not fit
    // a 32-bit int.
    const std::int64_t unit = sellMode_ ? selected_->SellPrice : selected_->BuyPrice;
    SetText(TotalText, std::to_string(unit * quantity_));
    if (TotalText != nullptr) TotalText->SetColor(FlatNavyUiTheme::Warning());
    SetText(ActionText, sellMode_ ? "ПРОДАТЬ" : "КУПИТЬ");
    if (MinusButton != nullptr) MinusButton->SetInteractable(!GiftLocked());
    if (PlusButton != nullptr) PlusButton->SetInteractable(!GiftLocked());
    // Comes last because it overwrites the description, stock and action texts set above for an
    // ordinary product. The button then follows CanClaim, not the mere presence of an item.
    if (IsGift(selected_)) {
        SetText(DetailDescription, trader_->GiftDescription());
        SetText(DetailStock, "Подарок для твоего сада");
        SetText(ActionText, "ЗАБРАТЬ БЕСПЛАТНО");
        if (ActionButton != nullptr) ActionButton->SetInteractable(trader_->CanClaim());
    }
}

// Recomputes each button from the mode flags and the lock. The disabled states match the early
// returns in SetMode, SetOrdersMode and SetCategory, so a change to one side needs the same change
// on the other.
void MerchantShopWindow::RefreshTabs() {
    const bool locked = GiftLocked();
    for (Engine::UI::Button* tab : {BuyTab, SellTab, OrdersTab}) {
        if (tab != nullptr) tab->SetInteractable(!locked);
    }
    const Color chosen = FlatNavyUiTheme::AccentSoft();
    const Color unchosen = FlatNavyUiTheme::Surface();
    SetButtonColor(BuyTab, !sellMode_ && !ordersMode_ ? chosen : unchosen);
    SetButtonColor(SellTab, sellMode_ ? chosen : unchosen);
    SetButtonColor(OrdersTab, ordersMode_ ? chosen : unchosen);
    // Bounded by both lists, since each button is compared with the category at its own index.
    for (std::size_t i = 0; i < CategoryButtons.size() && i < ButtonCategories.size(); ++i) {
        Engine::UI::Button* button = CategoryButtons[i];
        if (button == nullptr) continue;
        button->SetInteractable(!ordersMode_ && !locked);
        // As on the tabs: where the theme takes no authored choice, the colour marks the chosen one.
        SetButtonColor(button, ButtonCategories[i] == category_ ? chosen : unchosen);
    }
}

void MerchantShopWindow::SetButtonColor(Engine::UI::Button* button, const Color& color) {
    if (button == nullptr) return;
    // The chosen state is inferred from the colour itself, so a caller must pass AccentSoft to
    // mark a button as chosen. The limit applies to the squared distance, which means a distance
    // of 0.00001; a difference of 0.001 in one channel is already too large.
    const bool chosen = SquaredDistance(color, FlatNavyUiTheme::AccentSoft()) < 1e-10f;
    // When the theme shows the choice with its own artwork, the image colour and tints below must
    // not overwrite it.
    if (Theme::UiThemeApplier::ApplyAuthoredChoice(button, chosen)) return;
    if (auto* image = dynamic_cast<Engine::UI::Image*>(button->TargetGraphic())) image->SetColor(color);
    Engine::UI::ColorBlock colors = button->Colors();
    colors.NormalColor = Color::White();
    colors.HighlightedColor = {1.15f, 1.15f, 1.15f, 1.0f};
    colors.PressedColor = {0.8f, 0.8f, 0.8f, 1.0f};
    colors.SelectedColor = Color::White();
    button->SetColors(colors);
}

void MerchantShopWindow::RefreshProductSelection() {
    for (MerchantProductView* view : ProductViews) {
        // Cleared cards are inactive but may still report CanSelect from their last bind, and
        // their null product would equal an empty selection. Skipping them keeps hidden cards from
        // being marked.
        if (view == nullptr || !view->GetGameObject().ActiveSelf()) continue;
        view->ApplyVisualState(view->CanSelect(), view->Product() == selected_ && view->CanSelect(), false);
    }
}

void MerchantShopWindow::OnBalanceChanged(int balance) {
    if (BalanceText == nullptr) return;
    BalanceText->SetEnableWordWrapping(false);
    BalanceText->SetOverflowMode(Engine::UI::TextOverflow::Overflow);
    BalanceText->SetEnableAutoSizing(true);
    BalanceText->SetFontSizeMin(18);
    // Raises the upper size to at least 30 without shrinking a larger authored one: 24 becomes 30,
    // while 36 stays.
    BalanceText->SetFontSizeMax(std::max(BalanceText->FontSizeMax(), 30.0f));
    BalanceText->SetText(std::to_string(balance));
    BalanceText->SetColor(FlatNavyUiTheme::Warning());
}

void MerchantShopWindow::OnTradePolicyChanged() {
    // A leftover category could hide the products still allowed under the restriction, so the
    // filter is opened and the rebuild picks the first allowed one. Selling keeps its filter and
    // selection.
    if (tradePolicy_ != nullptr && tradePolicy_->IsPurchaseRestricted() && !sellMode_) {
        category_ = MerchantItemCategory::All;
        selected_ = nullptr;
    }
    RefreshProducts();
}

// Changes the text alone; the label keeps the colour of the last coloured message.
void MerchantShopWindow::SetFeedback(const std::string& text) { SetText(FeedbackText, text); }

void MerchantShopWindow::SetFeedback(const std::string& text, const Color& color) {
    if (FeedbackText == nullptr) return;
    FeedbackText->SetText(text);
    FeedbackText->SetColor(color);
}

std::string MerchantShopWindow::FailureText(MerchantTransactionFailure failure) {
    switch (failure) {
    case MerchantTransactionFailure::OutOfStock: return "Товар закончился";
    case MerchantTransactionFailure::NotEnoughCoins: return "Недостаточно монет";
    case MerchantTransactionFailure::InventoryFull: return "Инвентарь заполнен";
    case MerchantTransactionFailure::NotEnoughItems: return "Недостаточно предметов";
    case MerchantTransactionFailure::PurchaseRestricted: return "Сейчас можно купить только предметы задания";
    case MerchantTransactionFailure::SaleRestricted: return "Этот предмет пока нельзя продать";
    // None and any failure without its own wording end here, so the player still gets a message.
    default: return "Сделка недоступна";
    }
}

void MerchantShopWindow::ExecuteTransaction() {
    if (ordersMode_ || selected_ == nullptr || shop_ == nullptr) return;
    // Handled before the lock check below, because claiming the gift is the one transaction
    // permitted while the lock holds.
    if (IsGift(selected_)) {
        trader_->Claim();
        // The outcome is read back from the quest. An unclaimed gift asks the player to free a
        // slot and the lock stays; once claimed, GiftLocked turns false and the refresh below
        // enables the tabs.
        SetFeedback(trader_->IsClaimed() ? trader_->ClaimedMessage() : std::string("Освободи одну ячейку в рюкзаке."));
        RefreshProducts();
        return;
    }
    if (GiftLocked()) return;
    MerchantTransactionFailure failure = MerchantTransactionFailure::None;
    // Copied because a trade may raise events whose handlers run RefreshProducts and move
    // selected_, while the confirmation text still needs the product that was traded.
    const MerchantProductConfig* product = selected_;
    const bool done = sellMode_ ? shop_->TrySell(product, quantity_, failure) : shop_->TryBuy(product, quantity_, failure);
    std::string text;
    if (!done) text = FailureText(failure);
    else if (sellMode_) text = "Продано";
    else text = Shop::PurchaseConfirmationText(*shop_, *product);
    SetFeedback(text, done ? FlatNavyUiTheme::Success() : FlatNavyUiTheme::DangerHover());
    // Rebuilds the cards and resets the quantity to 1, also after a failure. It does not touch the
    // feedback label, so the message just set stays visible.
    RefreshProducts();
}

} // namespace Runtime::UI::Windows
