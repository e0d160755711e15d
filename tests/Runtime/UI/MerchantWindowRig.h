/*
 * Puts the window together in a fixed order: references are filled in on an inactive root, a
 * test's edit gets its turn, Construct hands over the services, and only then are the root and the
 * controller activated. Tests act through Open and the public pointers, and read results through
 * Shown, CardOf and Feedback. Those pointers refer to objects in the world's scene, so they are
 * good only as long as the rig lives. The gift quest is made by the test itself, which sets its
 * flags and reads its counters.
 */
#pragma once
// The merchant window over a real shop (ShopWorld), built by hand as the scene builder
// would, with a windows controller, the HUD window and real lock services; plus a gift
// quest the test steers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Runtime/Shop/ITraderGiftQuest.h"
#include "../Shop/ShopWorld.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/MerchantProductView.h"
#include "Runtime/UI/Windows/MerchantShopWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace MerchantWindowRig {

// The trader of a gift quest: the gift goes into the player's inventory when it fits.
class FakeGiftQuest final : public Runtime::Shop::ITraderGiftQuest {
public:
    FakeGiftQuest(const Config::Shop::MerchantProductConfig* gift, Runtime::Inventory::Inventory& player,
                  const Config::Shop::MerchantCatalogConfig* traderCatalog)
        : gift_(gift), player_(player), catalog_(traderCatalog) {}

    // A claimed gift cannot be claimed again even while available is still true, so a test need
    // not lower that flag after a claim.
    bool CanClaim() const override { return available && !claimed; }
    bool IsClaimed() const override { return claimed; }
    const Config::Shop::MerchantProductConfig* GiftProduct() const override { return gift_; }
    std::string GiftDescription() const override { return "Лопата для первой грядки."; }
    std::string ClaimedMessage() const override { return "Лопата твоя!"; }
    Runtime::Shop::MerchantShopService* GetTraderShop(Runtime::Shop::MerchantShopService& normalShop) override {
        // The visit shop is made on the first call and kept, so later calls return the same shop
        // with its stock as it stands. The quest owns it, and the pointer is good only while the
        // quest lives.
        if (!shop_) shop_ = normalShop.CreateVisitShop(catalog_);
        return shop_.get();
    }
    void Claim() override {
        // Counts every call, refused ones included. The inventory is tried only if the claim is
        // allowed, and claimed is set only once the item is in, so a full inventory leaves the
        // gift to be claimed later.
        ++claims;
        if (CanClaim() && player_.TryAdd(gift_->ItemPtr(), 1)) claimed = true;
    }
    void OnTraderClosed() override { ++closings; }

    bool available = true;
    bool claimed = false;
    int claims = 0;
    int closings = 0;

private:
    // Neither the gift nor the catalogue is owned here; the test keeps both alive for as long as
    // the quest.
    const Config::Shop::MerchantProductConfig* gift_;
    Runtime::Inventory::Inventory& player_;
    const Config::Shop::MerchantCatalogConfig* catalog_;
    std::unique_ptr<Runtime::Shop::MerchantShopService> shop_;
};

class Rig {
public:
    using Window = Runtime::UI::Windows::MerchantShopWindow;

    // Each layout edit runs on the window before its creation step.
    explicit Rig(std::shared_ptr<Config::Shop::MerchantCatalogConfig> catalog, int cards = 6,
                 const std::function<void(Window&)>& editLayout = {})
        : world(std::move(catalog)) {
        Engine::Scene& scene = *world.host.Scenes().ActiveScene();
        hud = &scene.CreateGameObject("HUD").AddComponent<Runtime::UI::Windows::MainWindow>();
        root = &scene.CreateGameObject("Merchant Window");
        // Inactive objects do not run their creation step. Were the root active, the window would
        // look for its references as soon as it was added, before one of them was set.
        root->SetActive(false);
        window = &root->AddComponent<Window>();
        Engine::GameObject& title = Engine::UI::UiFactory::CreateUiObject("GardenTitle", *root);
        // The window is given no field for this label, yet the tests expect it to write its title
        // there, so the object's name should be kept.
        titleLabel = &title.AddComponent<Engine::UI::TextLabel>();
        window->BalanceText = &Label("Balance");
        window->DetailName = &Label("Name");
        window->DetailDescription = &Label("Description");
        window->DetailStock = &Label("Stock");
        window->QuantityText = &Label("Quantity");
        window->TotalText = &Label("Total");
        window->FeedbackText = &Label("Feedback");
        window->DetailIcon = &Engine::UI::UiFactory::CreateUiObject("Icon", *root).AddComponent<Engine::UI::Image>();
        window->ActionButton = &Button("Action");
        // Sits under the button, not the root, so the caption belongs to the button it labels.
        window->ActionText = &Label("Action Caption", &window->ActionButton->GetGameObject());
        window->CloseButton = &Button("Close");
        window->BuyTab = &Button("Buy");
        window->SellTab = &Button("Sell");
        window->OrdersTab = &Button("Orders");
        window->MinusButton = &Button("Minus");
        window->PlusButton = &Button("Plus");
        // The index is the button's category, so the order of creation has to match
        // ButtonCategories.
        for (int i = 0; i < Window::CategoryButtonCount; ++i) window->CategoryButtons.push_back(&Button("Category " + std::to_string(i)));
        for (int i = 0; i < cards; ++i) window->ProductViews.push_back(&Card("Card " + std::to_string(i)));
        // Comes after all references are set, so that an edit can take one away again and not have
        // it filled in later.
        if (editLayout) editLayout(*window);
        // controller_ is more than a getter: while the arguments are evaluated it creates the
        // controller and sets the fields that the lines below use.
        window->Construct(*world.shop, world.wallet, world.player, *controller_(scene), cursor, controls, world.policy);
        root->SetActive(true);
        // The list and the initial window are set while the controller is still inactive, so it
        // finds both when it is activated.
        controller->windows = {hud, window};
        controller->initialWindow = hud;
        controllerObject->SetActive(true);
    }

    Engine::UI::TextLabel& Label(const std::string& name, Engine::GameObject* parent = nullptr) {
        return Engine::UI::UiFactory::CreateUiObject(name, parent ? *parent : *root).AddComponent<Engine::UI::TextLabel>();
    }
    Engine::UI::Button& Button(const std::string& name) {
        Engine::GameObject& go = Engine::UI::UiFactory::CreateUiObject(name, *root);
        auto& background = go.AddComponent<Engine::UI::Image>();
        auto& button = go.AddComponent<Engine::UI::Button>();
        // The target graphic is the image whose colour or sprite the tests read to see whether a
        // tab or category looks chosen.
        button.SetTargetGraphic(&background);
        return button;
    }
    Runtime::UI::Windows::MerchantProductView& Card(const std::string& name) {
        Engine::GameObject& go = Engine::UI::UiFactory::CreateUiObject(name, *root);
        auto& view = go.AddComponent<Runtime::UI::Windows::MerchantProductView>();
        // Goes on the card's own object and serves as the button's target as well. The outline and
        // canvas group that tests read through the view are not added here.
        auto& background = go.AddComponent<Engine::UI::Image>();
        view.Button = &go.AddComponent<Engine::UI::Button>();
        view.Button->SetTargetGraphic(&background);
        view.Icon = &Engine::UI::UiFactory::CreateUiObject("Icon", go).AddComponent<Engine::UI::Image>();
        view.NameText = &Engine::UI::UiFactory::CreateUiObject("Name", go).AddComponent<Engine::UI::TextLabel>();
        view.FooterText = &Engine::UI::UiFactory::CreateUiObject("Footer", go).AddComponent<Engine::UI::TextLabel>();
        view.StockText = &Engine::UI::UiFactory::CreateUiObject("Stock", go).AddComponent<Engine::UI::TextLabel>();
        return view;
    }

    // Goes through the controller and not straight to the window, so that the HUD is closed and
    // the controller knows which window is current.
    void Open() { controller->Open(static_cast<Runtime::UI::Windows::IWindow*>(window)); }

    // The products on the active cards, in card order, by item id.
    std::vector<std::string> Shown() const {
        std::vector<std::string> ids;
        for (auto* view : window->ProductViews) {
            if (!view->GetGameObject().ActiveSelf()) continue;
            // An order card has no product, so it is listed by its text behind a prefix, which
            // keeps it from being taken for an item id.
            ids.push_back(view->Product() ? view->Product()->ItemPtr()->Id : "order: " + view->NameText->Text());
        }
        return ids;
    }
    // Returns null when the product has no active card, whether through the mode, the category or
    // a lack of cards, so the result also tells whether a product is shown.
    Runtime::UI::Windows::MerchantProductView* CardOf(const std::string& id) const {
        for (auto* view : window->ProductViews) {
            if (view->GetGameObject().ActiveSelf() && view->Product() && view->Product()->ItemPtr()->Id == id) return view;
        }
        return nullptr;
    }
    std::string Feedback() const { return window->FeedbackText->Text(); }

    ShopFixtures::ShopWorld world;
    Infrastructure::Services::Inputs::PCInput input;
    Infrastructure::Services::Inputs::PlayerControlLockService controls{input, nullptr};
    // The callback does nothing, so no real cursor is touched; tests look at the number of open
    // scopes instead.
    Infrastructure::Services::Inputs::PCCursorLockService cursor{[](bool) {}};
    Engine::GameObject* root = nullptr;
    Engine::GameObject* controllerObject = nullptr;
    Engine::UI::TextLabel* titleLabel = nullptr;
    Window* window = nullptr;
    Runtime::UI::Windows::MainWindow* hud = nullptr;
    Runtime::UI::Windows::WindowsController* controller = nullptr;

private:
    // Creates a new controller on each call and is meant for the constructor alone. The object is
    // deactivated before the component is added, so nothing starts while the list of windows is
    // still empty.
    Runtime::UI::Windows::WindowsController* controller_(Engine::Scene& scene) {
        controllerObject = &scene.CreateGameObject("Windows");
        controllerObject->SetActive(false);
        controller = &controllerObject->AddComponent<Runtime::UI::Windows::WindowsController>();
        return controller;
    }
};

} // namespace MerchantWindowRig
