/*
 * Backs an output chest with an Inventory component on the same object and turns its slot changes
 * into events and bus signals. Two flags steer this: one remembers whether the chest held items
 * before a change, the other silences slot events during bulk changes. Interacting opens the
 * workbench window for the nearest machine above the chest, or for the chest alone. Most entry
 * points go through EnsureInventory, which creates, subscribes to and sizes the component on
 * demand.
 */
#include "Runtime/Bioroot/BioRootOutputStorage.h"

#include <algorithm>

#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Bioroot/IBioRootWorkbenchWindow.h"
#include "Runtime/GameSignals/BioRootContentsChangedSignal.h"
#include "Runtime/GameSignals/BioRootOutputCollectedSignal.h"
#include "Runtime/Inventory/Inventory.h"

namespace Runtime::Bioroot {

using Inventory::ItemStack;

BioRootOutputStorage::BioRootOutputStorage() = default;
BioRootOutputStorage::~BioRootOutputStorage() = default;

void BioRootOutputStorage::Construct(IBioRootWorkbenchWindow* inventoryWindow,
                                     Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                                     Inventory::InventorySaveMapper* inventorySaveMapper,
                                     Infrastructure::Services::GameSignals::IGameSignalBus* signalBus) {
    // The interface pointer alone cannot tell whether the window still exists, so its object side
    // is tracked weakly. The cast gives null for a missing window or one that is not an engine
    // object, and TryInteract then refuses.
    inventoryWindowObject_ = Engine::WeakRef<Engine::Object>(dynamic_cast<Engine::Object*>(inventoryWindow));
    inventoryWindow_ = inventoryWindow;
    saveRequests_ = saveRequests;
    inventorySaveMapper_ = inventorySaveMapper;
    signalBus_ = signalBus;
}

void BioRootOutputStorage::Awake() { EnsureInventory(); }

// Both are reset together: if subscribedInventory_ stayed set, EnsureInventory would think it was
// still listening and slot changes would go unnoticed.
void BioRootOutputStorage::OnDisable() {
    slotChanged_.Reset();
    subscribedInventory_.Reset();
}

// Can be called repeatedly; each step acts only when something is missing or differs.
void BioRootOutputStorage::EnsureInventory() {
    Capacity = std::max(1, Capacity);
    Inventory::Inventory* inventory = inventory_.GetLive();
    if (inventory == nullptr) {
        inventory = GetComponent<Inventory::Inventory>();
        if (inventory == nullptr) inventory = &GetGameObject().AddComponent<Inventory::Inventory>();
        inventory_ = Engine::WeakRef<Inventory::Inventory>(inventory);
    }
    if (subscribedInventory_.GetLive() != inventory) {
        slotChanged_ = inventory->OnSlotChanged.Add([this](int, const Inventory::InventorySlot&) { OnSlotChanged(); });
        subscribedInventory_ = Engine::WeakRef<Inventory::Inventory>(inventory);
        // Taken from the present contents, so emptying a chest that was filled before the
        // subscription still counts.
        hadItemsBeforeChange_ = inventory->HasAnyItems();
    }
    // The selectable count is kept but capped: with a capacity of 4, a count of 6 becomes 4.
    if (inventory->SlotsLength() != Capacity) inventory->ConfigureSlots(Capacity, std::min(Capacity, inventory->SelectableSlotsCount()));
}

Inventory::Inventory* BioRootOutputStorage::Inventory() {
    EnsureInventory();
    return inventory_.GetLive();
}

// Does not create the inventory, so it answers false until EnsureInventory has run.
bool BioRootOutputStorage::HasAnyItems() const {
    const Inventory::Inventory* inventory = inventory_.GetLive();
    return inventory != nullptr && inventory->HasAnyItems();
}

void BioRootOutputStorage::OnSlotChanged() {
    Inventory::Inventory* inventory = inventory_.GetLive();
    // During a bulk change only the flag follows the contents; listeners hear from the method that
    // started the change.
    if (isRestoringSave_) {
        hadItemsBeforeChange_ = inventory != nullptr && inventory->HasAnyItems();
        return;
    }
    // Must come before the flag is refreshed. On the change that removes the last item the flag is
    // still true and the chest empty; refreshed first, it would be false and the emptying would be
    // missed.
    CheckEmptied();
    hadItemsBeforeChange_ = inventory != nullptr && inventory->HasAnyItems();
    NotifyContentsChanged();
}

void BioRootOutputStorage::CheckEmptied() {
    if (isRestoringSave_ || HasAnyItems() || !hadItemsBeforeChange_) return;
    // Cleared before the event, so a listener that triggers another check does not raise it twice.
    hadItemsBeforeChange_ = false;
    EmptiedByPlayer.Raise(this);
    if (signalBus_ != nullptr) signalBus_->Publish(GameSignals::BioRootOutputCollectedSignal{this});
}

void BioRootOutputStorage::NotifyContentsChanged() {
    ContentsChanged.Raise(this);
    if (signalBus_ != nullptr) signalBus_->Publish(GameSignals::BioRootContentsChangedSignal{this});
}

bool BioRootOutputStorage::TryInteract(Player::Interactor& interactor) {
    EnsureInventory();
    if (inventoryWindowObject_.GetLive() == nullptr || !inventoryWindow_->CanOpen()) return false;
    Engine::Transform* at = &GetTransform();
    BioRootProcessor* machine = nullptr;
    // Starts at the chest's own object and climbs through its parents, so the nearest machine
    // wins.
    while (at != nullptr && machine == nullptr) {
        machine = at->GetGameObject().GetComponent<BioRootProcessor>();
        at = at->Parent();
    }
    if (machine != nullptr) {
        inventoryWindow_->OpenForProcessor(*machine, interactor);
    } else {
        // A chest of no machine shows no machine, rather than the last one the window showed.
        inventoryWindow_->OpenForStorage(*this);
    }
    return true;
}

bool BioRootOutputStorage::CanStoreStacks(std::span<const ItemStack> stacks) {
    Inventory::Inventory* inventory = Inventory();
    return inventory != nullptr && inventory->CanAddStacks(stacks);
}

bool BioRootOutputStorage::TryStoreStacks(std::span<const ItemStack> stacks) {
    Inventory::Inventory* inventory = Inventory();
    if (inventory == nullptr || !inventory->TryAddStacks(stacks)) return false;
    // Comes on top of whatever the slot changes already announced, so listeners must tolerate
    // repeats.
    NotifyContentsChanged();
    return true;
}

bool BioRootOutputStorage::CanWithdrawAllTo(Inventory::Inventory* target) {
    Inventory::Inventory* inventory = Inventory();
    // An empty chest answers false: there is nothing to withdraw.
    if (inventory == nullptr || !inventory->HasAnyItems() || target == nullptr) return false;
    const std::vector<ItemStack> stacks = GetStoredStacks();
    return target->CanAddStacks(stacks);
}

bool BioRootOutputStorage::TryWithdrawAllTo(Inventory::Inventory* target) {
    if (!CanWithdrawAllTo(target)) return false;
    Inventory::Inventory* inventory = Inventory();
    const std::vector<ItemStack> stacks = GetStoredStacks();
    // The target receives the stacks before the chest is cleared, so a refusal here leaves the
    // chest's contents in place.
    if (!target->TryAddStacks(stacks)) return false;
    // Despite its name the flag also serves here, keeping listeners from being told of a
    // half-cleared chest.
    isRestoringSave_ = true;
    inventory->Clear();
    isRestoringSave_ = false;
    // The silenced slot events may have set this to false already. The check above proved there
    // were items, so it is set again to let CheckEmptied raise its event once.
    hadItemsBeforeChange_ = true;
    CheckEmptied();
    // Requested only after both inventories have changed, so the save does not catch the items in
    // both places.
    if (saveRequests_ != nullptr) saveRequests_->RequestImmediate();
    NotifyContentsChanged();
    // Read afresh, because a listener of the events above may have put items back.
    return !inventory->HasAnyItems();
}

std::vector<ItemStack> BioRootOutputStorage::GetStoredStacks() const {
    std::vector<ItemStack> stacks;
    const Inventory::Inventory* inventory = inventory_.GetLive();
    if (inventory == nullptr) return stacks;
    for (int i = 0; i < inventory->SlotsLength(); ++i) {
        Inventory::InventorySlot slot;
        if (inventory->TryGetSlot(i, slot)) stacks.push_back(slot.Stack());
    }
    return stacks;
}

Infrastructure::Services::PlayerSaves::InventorySaveData BioRootOutputStorage::CaptureSave() const {
    const Inventory::InventorySaveMapper mapper;
    return (inventorySaveMapper_ != nullptr ? *inventorySaveMapper_ : mapper).Capture(inventory_.GetLive(), 0);
}

void BioRootOutputStorage::RestoreSave(const Infrastructure::Services::PlayerSaves::InventorySaveData* saveData,
                                       const Inventory::InventorySaveMapper::ItemResolver& itemResolver) {
    // Creates, subscribes and sizes the inventory first, so the saved stacks meet the configured
    // capacity.
    Inventory::Inventory* inventory = Inventory();
    if (inventory == nullptr) return;
    const Inventory::InventorySaveMapper mapper;
    isRestoringSave_ = true;
    (inventorySaveMapper_ != nullptr ? *inventorySaveMapper_ : mapper).Restore(inventory, saveData, itemResolver);
    isRestoringSave_ = false;
    // The restored contents become the new baseline, so loading an empty save over a filled chest
    // is not taken for the player emptying it.
    hadItemsBeforeChange_ = inventory->HasAnyItems();
    NotifyContentsChanged();
}

} // namespace Runtime::Bioroot
