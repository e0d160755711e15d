/*
 * Holds delivered orders in an Inventory component that grows on demand. Store puts a complete
 * order in, the two take methods move stacks out to another inventory, and Capture and Restore
 * convert the contents to and from save data. These methods call EnsureInventory before touching
 * the slots, so they also work ahead of Awake. Successful changes raise Changed, which the shop
 * service forwards to its own listeners.
 */
#include "Runtime/Shop/MerchantDeliveryChest.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Shop/IMerchantDeliveryChestWindow.h"

namespace Runtime::Shop {

using Infrastructure::Services::PlayerSaves::MerchantDeliveryItemSaveData;
using Runtime::Inventory::ItemStack;

void MerchantDeliveryChest::Construct(IMerchantDeliveryChestWindow* window) {
    window_ = &Engine::RequireNotNull(window, "window");
}

void MerchantDeliveryChest::Awake() { EnsureInventory(); }

void MerchantDeliveryChest::EnsureInventory() {
    // The larger value wins: a configured 10 becomes 18, while 40 stays 40.
    InitialCapacity = std::max(CapacityGrowth, InitialCapacity);
    if (inventory_ == nullptr) {
        inventory_ = GetComponent<Inventory::Inventory>();
        if (inventory_ == nullptr) throw Engine::InvalidOperationError("MerchantDeliveryChest requires an Inventory component.");
    }
    // Slots are configured only when there are too few, so repeated calls keep a chest that has
    // already grown at its size.
    if (inventory_->SlotsLength() < InitialCapacity) inventory_->ConfigureSlots(InitialCapacity);
}

// Being const, this does not look the component up, so it answers false until EnsureInventory has
// run.
bool MerchantDeliveryChest::HasItems() const { return inventory_ != nullptr && inventory_->HasAnyItems(); }

bool MerchantDeliveryChest::TryInteract(Player::Interactor& /*interactor*/) {
    EnsureInventory();
    return window_ != nullptr && window_->OpenForChest(*this);
}

void MerchantDeliveryChest::EnsureCapacity(std::span<const ItemStack> stacks) {
    // The loop tests up to 1025 times but grows at most 1024 times, so the last growth is still
    // tested before giving up. With 18 slots and an order needing 40, it grows to 36, then 54, and
    // returns on the third test.
    for (int check = 0; check <= MaximumGrowthSteps; ++check) {
        if (inventory_->CanAddStacks(stacks)) return;
        if (check == MaximumGrowthSteps) break;
        const int slots = inventory_->SlotsLength();
        // Compared by subtraction because slots + CapacityGrowth could itself overflow.
        if (slots > std::numeric_limits<int>::max() - CapacityGrowth) {
            throw std::overflow_error("Merchant delivery chest slot count would overflow.");
        }
        inventory_->ConfigureSlots(slots + CapacityGrowth);
    }
    throw Engine::InvalidOperationError("Merchant delivery chest capacity could not be expanded.");
}

void MerchantDeliveryChest::Store(const std::vector<ItemStack>* stacks) {
    if (stacks == nullptr) throw Engine::ArgumentNullError("stacks");
    EnsureInventory();
    EnsureCapacity(*stacks);
    // EnsureCapacity has just confirmed that the stacks fit, so a refusal here is an internal
    // error and not a full chest.
    if (!inventory_->TryAddStacks(*stacks)) {
        throw Engine::InvalidOperationError("Expanded merchant delivery chest could not store the complete order.");
    }
    Changed.Raise();
}

// On success transferred holds the stack that moved; on failure it is empty, so callers cannot
// mistake a refused transfer for a real one.
bool MerchantDeliveryChest::TryTakeSlotTo(Inventory::Inventory* target, int slotIndex, ItemStack& transferred) {
    transferred = ItemStack();
    EnsureInventory();
    if (target == nullptr) return false;
    Inventory::InventorySlot slot;
    if (!inventory_->TryGetSlot(slotIndex, slot) || slot.IsEmpty()) return false;
    // Copied before the transfer, since the result must describe what the slot held beforehand.
    transferred = slot.Stack();
    if (!inventory_->TryTransferSlotTo(target, slotIndex)) {
        transferred = ItemStack();
        return false;
    }
    Changed.Raise();
    return true;
}

bool MerchantDeliveryChest::TryTakeAllTo(Inventory::Inventory* target, std::vector<ItemStack>& transferred) {
    transferred.clear();
    EnsureInventory();
    if (target == nullptr) return false;
    std::vector<ItemStack> stored;
    for (int i = 0; i < inventory_->SlotsLength(); ++i) {
        Inventory::InventorySlot slot;
        if (inventory_->TryGetSlot(i, slot) && !slot.IsEmpty()) stored.push_back(slot.Stack());
    }
    // All or nothing: the target must accept the full list before the chest is cleared, so a
    // refusal leaves the contents where they were.
    if (stored.empty() || !target->CanAddStacks(stored) || !target->TryAddStacks(stored)) return false;
    inventory_->Clear();
    transferred = std::move(stored);
    Changed.Raise();
    return true;
}

// Sums stacks by item id and leaves quality out. Slots holding 5 of A, 3 of B and 4 of A give A 9,
// B 3.
std::vector<MerchantDeliveryItemSaveData> MerchantDeliveryChest::Capture() {
    EnsureInventory();
    std::vector<MerchantDeliveryItemSaveData> totals;
    for (int i = 0; i < inventory_->SlotsLength(); ++i) {
        Inventory::InventorySlot slot;
        if (!inventory_->TryGetSlot(i, slot) || slot.IsEmpty()) continue;
        const std::string id = slot.Stack().Item()->RuntimeId();
        auto found = std::find_if(totals.begin(), totals.end(), [&](const auto& entry) { return entry.ItemId == id; });
        if (found == totals.end()) {
            totals.push_back({id, 0});
            // The push_back may have moved the vector's storage, so the iterator has to be taken
            // again.
            found = totals.end() - 1;
        }
        if (found->Amount > std::numeric_limits<int>::max() - slot.Stack().Amount()) {
            throw std::overflow_error("Merchant delivery chest totals would overflow.");
        }
        found->Amount += slot.Stack().Amount();
    }
    return totals;
}

void MerchantDeliveryChest::Restore(const std::vector<MerchantDeliveryItemSaveData>* saved, const ItemResolver& itemResolver) {
    if (saved == nullptr) throw Engine::ArgumentNullError("saved");
    if (!itemResolver) throw Engine::ArgumentNullError("itemResolver");
    // Resolve before clearing, so a fault can never leave the chest half restored.
    std::vector<ItemStack> stacks;
    for (const MerchantDeliveryItemSaveData& entry : *saved) {
        const std::string id = entry.ItemId.value_or("");
        const Config::Inventory::Item::InventoryItemConfig* item = itemResolver(id);
        if (item == nullptr) {
            Engine::Log::Warning("Delivered merchant item '" + id + "' is not in the catalog; it is dropped.");
            continue;
        }
        // The save line carries no quality, so restored stacks are Common. An amount below 1 is
        // raised to 1, so a line of 0 comes back as a single item.
        stacks.emplace_back(item, std::max(1, entry.Amount), Config::Inventory::Item::ItemQuality::Common);
    }
    EnsureInventory();
    inventory_->Clear();
    Changed.Raise();
    if (stacks.empty()) return;
    // A std::exception while filling is logged and goes no further, so the rest of the load can
    // continue and the final Changed is still raised.
    try {
        EnsureCapacity(stacks);
        if (!inventory_->TryAddStacks(stacks)) throw Engine::InvalidOperationError("Merchant delivery chest save could not be restored.");
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "Restoring the merchant delivery chest");
    }
    Changed.Raise();
}

} // namespace Runtime::Shop
