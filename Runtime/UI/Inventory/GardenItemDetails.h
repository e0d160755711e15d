#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Runtime/Inventory/InventorySlot.h"

namespace Config::Inventory::Item {
class InventoryItemConfig;
}
namespace Config::Shop {
class MerchantProductConfig;
}
namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Image;
class TextLabel;
} // namespace Engine::UI
namespace Runtime::Inventory {
class Inventory;
class ItemQualityService;
} // namespace Runtime::Inventory
namespace Runtime::Shop {
class WalletService;
}

namespace Runtime::UI::Inventory {

// The inventory window's side panel: one slot's icon, name, prices, quality or stacking,
// a hint of what to do with the item, the stats of a defender plant, and the balance. Its
// texts are Russian source texts; the labels translate them as they render.
class GardenItemDetails final : public Engine::Behaviour {
public:
    static constexpr int StatCount = 4;
    enum StatRow { Damage = 0, AttackInterval = 1, Range = 2, Health = 3 };
    static constexpr float DescriptionWidth = 303.0f;
    static constexpr float DescriptionHeightWithStats = 62.0f;
    static constexpr float DescriptionHeightWithoutStats = 170.0f;

    // Set by the scene builder; each optional.
    Engine::UI::Image* Icon = nullptr;
    Engine::UI::TextLabel* Title = nullptr;
    Engine::UI::TextLabel* Description = nullptr;
    Engine::UI::TextLabel* Quality = nullptr;
    Engine::UI::TextLabel* Price = nullptr;
    Engine::UI::TextLabel* Balance = nullptr;
    Engine::GameObject* StatsRoot = nullptr;
    std::array<Engine::UI::TextLabel*, StatCount> StatValues{};
    std::array<Engine::UI::Image*, StatCount> StatFills{};
    std::vector<std::shared_ptr<const Config::Shop::MerchantProductConfig>> Products;

    void Construct(::Runtime::Inventory::Inventory& inventory, ::Runtime::Inventory::ItemQualityService* qualities,
                   ::Runtime::Shop::WalletService* wallet);

    // An absolute slot, or -1 for none.
    void Select(int index);
    int SelectedSlot() const { return slot_; }
    void Refresh();

    static std::string Describe(const Config::Inventory::Item::InventoryItemConfig* item);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Enable();
    void ShowBalance();
    void ShowNothing();
    std::string PriceText(const Config::Inventory::Item::InventoryItemConfig* item) const;
    std::string QualityText(const ::Runtime::Inventory::ItemStack& stack) const;
    void Layout(bool withStats);
    void OnSlotChanged(int index);

    ::Runtime::Inventory::Inventory* inventory_ = nullptr;
    ::Runtime::Inventory::ItemQualityService* qualities_ = nullptr;
    ::Runtime::Shop::WalletService* wallet_ = nullptr;
    int slot_ = -1;
    Engine::Subscription slotChanged_;
    Engine::Subscription balanceChanged_;
};

} // namespace Runtime::UI::Inventory
