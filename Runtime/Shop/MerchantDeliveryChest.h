#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Infrastructure/Services/PlayerSaves/MerchantDeliveryItemSaveData.h"
#include "Runtime/Interactable/Base/IInteractable.h"
#include "Runtime/Inventory/ItemStack.h"

namespace Runtime::Inventory { class Inventory; }

namespace Runtime::Shop {

class IMerchantDeliveryChestWindow;

// The roadside chest the truck unloads orders into. It never refuses a delivery: it
// grows by CapacityGrowth slots until the order fits, and never shrinks while the scene lives.
class MerchantDeliveryChest final : public Engine::Behaviour, public Interactable::Base::IInteractable {
public:
    using ItemResolver = std::function<const Config::Inventory::Item::InventoryItemConfig*(const std::string&)>;

    static constexpr int CapacityGrowth = 18;
    static constexpr int MaximumGrowthSteps = 1024;

    // Set by the scene builder; raised to at least 18.
    int InitialCapacity = 18;

    Engine::Event<> Changed;

    // The chest opens through its window; a missing one is an argument error naming "window".
    void Construct(IMerchantDeliveryChestWindow* window);
    void Awake() override;

    Inventory::Inventory* Inventory() const { return inventory_; }
    // Finds the chest's own inventory and gives it at least InitialCapacity slots.
    void EnsureInventory();
    bool HasItems() const;

    bool TryInteract(Player::Interactor& interactor) override;

    void Store(const std::vector<Inventory::ItemStack>* stacks);
    bool TryTakeSlotTo(Inventory::Inventory* target, int slotIndex, Inventory::ItemStack& transferred);
    bool TryTakeAllTo(Inventory::Inventory* target, std::vector<Inventory::ItemStack>& transferred);

    // Item totals, in the order of the first slot holding each item.
    std::vector<Infrastructure::Services::PlayerSaves::MerchantDeliveryItemSaveData> Capture();
    // Entries the resolver no longer knows are dropped and logged; nothing throws once
    // the chest has been cleared.
    void Restore(const std::vector<Infrastructure::Services::PlayerSaves::MerchantDeliveryItemSaveData>* saved,
                 const ItemResolver& itemResolver);

private:
    void EnsureCapacity(std::span<const Inventory::ItemStack> stacks);

    Inventory::Inventory* inventory_ = nullptr;
    IMerchantDeliveryChestWindow* window_ = nullptr;
};

} // namespace Runtime::Shop
