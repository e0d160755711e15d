/*
 * Ties each breeding input to a backpack slot by using the input type as an integer key and
 * holding one reserved item per key. TryAssign checks the kind of item before it reserves, while
 * SetSlotIndex replaces an assignment without that check. The readers look the slot up in the
 * inventory on each call, so they report what it holds now and not what it held when it was
 * assigned.
 */
#include "Runtime/UI/SeedBreeding/SeedBreedingInputSelection.h"

#include "Config/Inventory/Item/SeedBreedingEnhancerItemConfig.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"

namespace Runtime::UI::SeedBreeding {

using Config::Inventory::Item::ItemType;
using Config::Inventory::Item::SeedBreedingEnhancerItemConfig;

namespace {

// The enum value is the reservation key, 0, 10 or 20, so renumbering the enum also changes which
// input Validate favours.
int Key(SeedBreedingInputType inputType) { return static_cast<int>(inputType); }

} // namespace

SeedBreedingInputSelection::SeedBreedingInputSelection(::Runtime::Inventory::Inventory* inventory)
    : inventory_(inventory),
      reservations_(inventory) {}

int SeedBreedingInputSelection::SlotIndex(SeedBreedingInputType inputType) const {
    return reservations_.SlotIndexOf(Key(inputType));
}

bool SeedBreedingInputSelection::TryAssign(SeedBreedingInputType inputType, int slotIndex,
                                           SeedBreedingSelectionFailure& failure) {
    // Set before the check so that the early return already carries a reason. A negative or
    // unreadable slot gives a null item and ends here too.
    failure = SeedBreedingSelectionFailure::InvalidItem;
    if (!Accepts(inputType, GetSelectedItem(slotIndex))) return false;
    ::Runtime::Inventory::SlotReservationFailure refused = ::Runtime::Inventory::SlotReservationFailure::None;
    if (reservations_.TryReserve(Key(inputType), slotIndex, 1, refused)) {
        failure = SeedBreedingSelectionFailure::None;
        return true;
    }
    // Only a fully reserved slot keeps its own reason; other refusals are reported as InvalidItem.
    failure = refused == ::Runtime::Inventory::SlotReservationFailure::FullyReserved
                  ? SeedBreedingSelectionFailure::FullyReserved
                  : SeedBreedingSelectionFailure::InvalidItem;
    return false;
}

int SeedBreedingInputSelection::GetReservedAmount(int slotIndex,
                                                  std::optional<SeedBreedingInputType> excludedInput) const {
    // The optional stays an optional key, because key 0 is BaseSeed and could not also mean that
    // nothing is excluded.
    return reservations_.GetReservedAmount(slotIndex,
                                           excludedInput ? std::optional<int>(Key(*excludedInput)) : std::nullopt);
}

void SeedBreedingInputSelection::Clear(SeedBreedingInputType inputType) { reservations_.Release(Key(inputType)); }

void SeedBreedingInputSelection::Reset() { reservations_.ReleaseAll(); }

void SeedBreedingInputSelection::SetSlotIndex(SeedBreedingInputType inputType, int slotIndex) {
    // Released first, so the input's old reservation does not count against the new slot. A
    // negative index stops here and leaves the input empty.
    reservations_.Release(Key(inputType));
    if (slotIndex >= 0) reservations_.TryReserve(Key(inputType), slotIndex, 1);
}

void SeedBreedingInputSelection::Validate() {
    // Lower keys keep their items first: the base seed before the material before the enhancer.
    reservations_.Validate();
}

const Config::Inventory::Item::InventoryItemConfig* SeedBreedingInputSelection::GetSelectedItem(int slotIndex) const {
    ::Runtime::Inventory::InventorySlot slot;
    // The -1 of an empty input is a normal argument, so callers can pass SlotIndex results
    // straight in and get null back.
    if (inventory_ == nullptr || slotIndex < 0 || !inventory_->TryGetSlot(slotIndex, slot)) return nullptr;
    return slot.Stack().Item();
}

int SeedBreedingInputSelection::GetSlotAmount(int slotIndex) const {
    ::Runtime::Inventory::InventorySlot slot;
    if (inventory_ == nullptr || slotIndex < 0 || !inventory_->TryGetSlot(slotIndex, slot)) return 0;
    return slot.Stack().Amount();
}

::Runtime::Inventory::ItemStack SeedBreedingInputSelection::GetSelectedStack(int slotIndex) const {
    ::Runtime::Inventory::InventorySlot slot;
    if (inventory_ == nullptr || slotIndex < 0 || !inventory_->TryGetSlot(slotIndex, slot)) return {};
    return slot.Stack();
}

bool SeedBreedingInputSelection::Accepts(SeedBreedingInputType inputType, const InventoryItemConfig* item) {
    if (item == nullptr) return false;
    switch (inputType) {
    case SeedBreedingInputType::BaseSeed: return item->ItemType == ItemType::Seed;
    case SeedBreedingInputType::GeneticMaterial: return item->ItemType == ItemType::MutationMaterial;
    // Enhancers are recognised by their config type, not by the ItemType field that decides the
    // other two inputs.
    case SeedBreedingInputType::Enhancer:
        return Config::Inventory::Item::IsExactly<SeedBreedingEnhancerItemConfig>(item);
    }
    return false;
}

// True when at least one input would take the item, so its conditions have to follow those in
// Accepts.
bool SeedBreedingInputSelection::IsSupportedItem(const InventoryItemConfig* item) {
    return item != nullptr && (item->ItemType == ItemType::Seed || item->ItemType == ItemType::MutationMaterial ||
                               Config::Inventory::Item::IsExactly<SeedBreedingEnhancerItemConfig>(item));
}

} // namespace Runtime::UI::SeedBreeding
