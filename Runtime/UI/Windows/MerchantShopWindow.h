/*
 * Holds the state and interface of a shop window whose view depends on a few fields: the current
 * shop, two mode flags, a category, a selected product and a quantity. Public setters such as
 * SetMode, SetCategory and Select are the entry points for changing that state, while the private
 * refresh methods cover products, orders, details and tabs. The service pointers start null and
 * are supplied through Construct. The window owns neither the services nor the widgets it points
 * to.
 */
#pragma once
#include <array>
#include <string>
#include <vector>

#include "Config/Shop/MerchantProductConfig.h"
#include "Engine/Core/Event.h"
#include "Engine/UI/Color.h"
#include "Runtime/Shop/IMerchantShopWindow.h"
#include "Runtime/Shop/IMerchantTraderWindow.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowScopes.h"

namespace Engine::UI {
// The types forward-declared in this header are used here only through pointers and references.
// Storing one by value would need its full header.
class Button;
class Image;
class TextLabel;
} // namespace Engine::UI
namespace Infrastructure::Services::Inputs {
class ICursorLockService;
class IPlayerControlLockService;
} // namespace Infrastructure::Services::Inputs
namespace Config::Inventory::Item { class ProcessAcceleratorItemConfig; }
namespace Runtime::Inventory { class Inventory; }
namespace Runtime::Shop {
class IMerchantTradePolicy;
class ITraderGiftQuest;
class WalletService;
} // namespace Runtime::Shop

namespace Runtime::UI::Windows {

class IWindowsController;
class MerchantProductView;

// The work window in which the player buys from the day's stock, sells from the
// inventory and follows the orders the truck brings. Opened for a trader it shows the
// trader's shop and, until the gift is taken, only the gift. Game time runs on behind it.
class MerchantShopWindow final : public WindowBase,
                                 public Shop::IMerchantShopWindow,
                                 public Shop::IMerchantTraderWindow {
public:
    // Sizes ButtonCategories, so a new filter means changing both. Raising this to 7 while leaving
    // six initialisers would still compile, and the seventh entry would silently become the
    // category whose value is 0.
    static constexpr int CategoryButtonCount = 6;
    // Button i filters by category i; nothing filters by Other, which shows under All only.
    static constexpr std::array<Config::Shop::MerchantItemCategory, CategoryButtonCount> ButtonCategories{
        Config::Shop::MerchantItemCategory::All,   Config::Shop::MerchantItemCategory::Plants,
        Config::Shop::MerchantItemCategory::Seeds, Config::Shop::MerchantItemCategory::Soil,
        Config::Shop::MerchantItemCategory::Pots,  Config::Shop::MerchantItemCategory::Tools};

    // Set by the scene builder; all required. A child named "GardenTitle" is the optional title.
    Engine::UI::TextLabel* BalanceText = nullptr;
    Engine::UI::TextLabel* DetailName = nullptr;
    Engine::UI::TextLabel* DetailDescription = nullptr;
    Engine::UI::TextLabel* DetailStock = nullptr;
    Engine::UI::TextLabel* QuantityText = nullptr;
    Engine::UI::TextLabel* TotalText = nullptr;
    Engine::UI::TextLabel* ActionText = nullptr;
    Engine::UI::TextLabel* FeedbackText = nullptr;
    Engine::UI::Image* DetailIcon = nullptr;
    Engine::UI::Button* ActionButton = nullptr;
    Engine::UI::Button* CloseButton = nullptr;
    Engine::UI::Button* BuyTab = nullptr;
    Engine::UI::Button* SellTab = nullptr;
    Engine::UI::Button* OrdersTab = nullptr;
    Engine::UI::Button* MinusButton = nullptr;
    Engine::UI::Button* PlusButton = nullptr;
    // Paired with ButtonCategories by index, so the button at index 2 stands for Seeds. The
    // vector's length is not tied to CategoryButtonCount by its type, so the scene and the array
    // have to agree.
    std::vector<Engine::UI::Button*> CategoryButtons;
    std::vector<MerchantProductView*> ProductViews;

    // Takes references, so a caller has to supply all seven services, but the fields behind them
    // are plain pointers. The services must therefore outlive the window.
    void Construct(Shop::MerchantShopService& shop, Shop::WalletService& wallet, Runtime::Inventory::Inventory& inventory,
                   IWindowsController& windowsController,
                   Infrastructure::Services::Inputs::ICursorLockService& cursorLock,
                   Infrastructure::Services::Inputs::IPlayerControlLockService& controlLocks,
                   Shop::IMerchantTradePolicy& tradePolicy);

    // The creation step: checks the layout, wires the buttons and readies every card.
    void Awake() override;
    void Open() override;
    void Close() override;
    void OnDestroy() override;

    bool OpenShop() override;
    bool OpenForTrader(Shop::ITraderGiftQuest& quest) override;

    void CloseToGame();
    // True selects selling and false buying. A bool cannot express the third tab, which is why
    // orders have SetOrdersMode.
    void SetMode(bool isSellMode);
    void SetOrdersMode();
    void SetCategory(Config::Shop::MerchantItemCategory nextCategory);
    void Select(const Config::Shop::MerchantProductConfig* product);
    // Takes a signed step, not a new amount: at quantity 1, a delta of 1 asks for 2.
    void ChangeQuantity(int delta);
    void ExecuteTransaction();
    int GetStock(const Config::Shop::MerchantProductConfig* product) const;

    bool IsSellMode() const { return sellMode_; }
    bool IsOrdersMode() const { return ordersMode_; }
    Config::Shop::MerchantItemCategory Category() const { return category_; }
    const Config::Shop::MerchantProductConfig* Selected() const { return selected_; }
    int Quantity() const { return quantity_; }
    Shop::MerchantShopService* CurrentShop() const { return shop_; }
    // Null while no quest is set, as it is at the start, so check it before use.
    Shop::ITraderGiftQuest* Trader() const { return trader_; }
    bool GiftLocked() const;
    // Read-only for callers, which leaves taking and releasing the scopes to the window itself.
    const WindowScopes& Scopes() const { return scopes_; }

    std::string GetOrderStatusText(const Shop::MerchantOrderEntry& entry) const;
    // Static, so the text cannot draw on the selected product, the quantity or the mode.
    static std::string FailureText(Shop::MerchantTransactionFailure failure);
    static std::string FormatAcceleratorDescription(const Config::Inventory::Item::ProcessAcceleratorItemConfig& item);

private:
    void ValidateLayout() const;
    void Wire();
    void Subscribe();
    void Unsubscribe();
    bool IsGift(const Config::Shop::MerchantProductConfig* product) const;
    bool ShouldShow(const Config::Shop::MerchantProductConfig* product) const;
    bool IsSelectionAllowed(const Config::Shop::MerchantProductConfig* product) const;
    int HeldAmount(const Config::Shop::MerchantProductConfig* product) const;
    void RefreshProducts();
    void RefreshOrders();
    void ClearCardsFrom(std::size_t first);
    void RefreshDetails();
    void RefreshTabs();
    void RefreshProductSelection();
    void SetButtonColor(Engine::UI::Button* button, const Engine::UI::Color& color);
    void OnBalanceChanged(int balance);
    void OnTradePolicyChanged();
    void SetFeedback(const std::string& text);
    void SetFeedback(const std::string& text, const Engine::UI::Color& color);
    std::string Describe(const Config::Inventory::Item::InventoryItemConfig& item) const;

    // Two pointers of one type, because opening for a trader puts another shop on show.
    // CurrentShop returns shop_, so code that acts on what the player sees should use that one.
    Shop::MerchantShopService* normalShop_ = nullptr;
    Shop::MerchantShopService* shop_ = nullptr;
    Shop::WalletService* wallet_ = nullptr;
    Runtime::Inventory::Inventory* inventory_ = nullptr;
    IWindowsController* windowsController_ = nullptr;
    Infrastructure::Services::Inputs::ICursorLockService* cursorLock_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks_ = nullptr;
    Shop::IMerchantTradePolicy* tradePolicy_ = nullptr;

    Shop::ITraderGiftQuest* trader_ = nullptr;
    // Two flags encode three tabs: both false, the starting state, means buying. The types would
    // also allow both to be true, so a mode change has to consider the pair together.
    bool sellMode_ = false;
    bool ordersMode_ = false;
    Config::Shop::MerchantItemCategory category_ = Config::Shop::MerchantItemCategory::All;
    // Null means nothing is selected. The product config belongs to someone else and must stay
    // alive while this points to it.
    const Config::Shop::MerchantProductConfig* selected_ = nullptr;
    int quantity_ = 1;
    // Entries are held by value, so a later change to an order elsewhere does not show here until
    // the list is filled again.
    std::vector<Shop::MerchantOrderEntry> orderEntries_;
    WindowScopes scopes_;
    bool created_ = false;

    // A vector, since the number of category buttons is known only once the scene has filled
    // CategoryButtons.
    std::vector<Engine::Subscription> clicks_;
    Engine::Subscription shopChanged_;
    Engine::Subscription balanceChanged_;
    Engine::Subscription slotChanged_;
    Engine::Subscription policyChanged_;
};

} // namespace Runtime::UI::Windows
