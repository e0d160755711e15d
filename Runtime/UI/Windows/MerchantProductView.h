#pragma once
#include <functional>
#include <string>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Config::Shop { class MerchantProductConfig; }
namespace Engine::UI {
class Button;
class CanvasGroup;
class Image;
class Outline;
class TextLabel;
} // namespace Engine::UI

namespace Runtime::UI::Windows {

// One card of the merchant window: a product with its price and stock, or one order line
// with its delivery status. The window binds a fixed set of authored cards in display
// order; each card lays out its own children, so one card serves both forms.
class MerchantProductView final : public Engine::Behaviour {
public:
    using SelectedCallback = std::function<void(const Config::Shop::MerchantProductConfig*)>;

    static constexpr float DimmedAlpha = 0.65f;

    // Set by the scene builder; the coin mark and the stock label are optional.
    Engine::UI::Button* Button = nullptr;
    Engine::UI::Image* Icon = nullptr;
    Engine::UI::TextLabel* NameText = nullptr;
    Engine::UI::TextLabel* FooterText = nullptr;
    Engine::UI::Image* CoinIcon = nullptr;
    Engine::UI::TextLabel* StockText = nullptr;

    const Config::Shop::MerchantProductConfig* Product() const { return product_; }
    bool CanSelect() const { return canSelect_; }
    bool IsInitialized() const { return initialized_; }
    Engine::UI::CanvasGroup* Group() const { return canvasGroup_; }
    Engine::UI::Outline* Border() const { return outline_; }
    Engine::UI::Image* Background() const { return background_; }

    // Once per card; throws when a required reference is missing.
    void Initialize();
    void Bind(const Config::Shop::MerchantProductConfig* value, int amount, int price, bool interactable,
              SelectedCallback onSelected);
    void BindOrder(const Config::Inventory::Item::InventoryItemConfig* item, int amount, const std::string& status);
    void SetSelected(bool isSelected);
    void ApplyVisualState(bool isAvailable, bool isSelected, bool isOrder);
    void Clear();
    void OnClicked();

    // A name of several words becomes two lines, cut at the white space nearest its middle.
    static std::string FormatProductName(const std::string& name);

    // The theme restyles the card's labels when it comes back on: its layout is applied again.
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ApplyProductLayout();
    void ApplyOrderLayout();
    void ShowIcon(const Config::Inventory::Item::InventoryItemConfig* item);

    enum class Layout { None, Product, Order };

    const Config::Shop::MerchantProductConfig* product_ = nullptr;
    Layout layout_ = Layout::None;
    SelectedCallback selected_;
    Engine::UI::CanvasGroup* canvasGroup_ = nullptr;
    Engine::UI::Outline* outline_ = nullptr;
    Engine::UI::Image* background_ = nullptr;
    bool canSelect_ = false;
    bool initialized_ = false;
    Engine::Subscription click_;
};

} // namespace Runtime::UI::Windows
