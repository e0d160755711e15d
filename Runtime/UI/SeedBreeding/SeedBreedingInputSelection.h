#pragma once
#include <optional>

#include "Runtime/Inventory/InventorySlotReservations.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInputType.h"

namespace Runtime::UI::SeedBreeding {

// The three inputs of the breeding window. An input never takes its item out of the
// inventory: it reserves one item of a backpack slot, so one stack never feeds more inputs
// than it holds, and the workbench removes the items when the cross starts.
class SeedBreedingInputSelection {
public:
    using InventoryItemConfig = Config::Inventory::Item::InventoryItemConfig;

    explicit SeedBreedingInputSelection(::Runtime::Inventory::Inventory* inventory);

    // -1 for an empty input.
    int BaseSeedSlotIndex() const { return SlotIndex(SeedBreedingInputType::BaseSeed); }
    int MaterialSlotIndex() const { return SlotIndex(SeedBreedingInputType::GeneticMaterial); }
    int EnhancerSlotIndex() const { return SlotIndex(SeedBreedingInputType::Enhancer); }
    int SlotIndex(SeedBreedingInputType inputType) const;

    bool TryAssign(SeedBreedingInputType inputType, int slotIndex, SeedBreedingSelectionFailure& failure);
    // How many inputs point at the slot, leaving out the excluded one when given.
    int GetReservedAmount(int slotIndex, std::optional<SeedBreedingInputType> excludedInput = std::nullopt) const;
    void Clear(SeedBreedingInputType inputType);
    void Reset();
    // Points the input at the slot when the slot still has an item free; -1 empties it.
    void SetSlotIndex(SeedBreedingInputType inputType, int slotIndex);
    // Empties inputs whose slot no longer holds their item, and the second of two inputs
    // sharing a slot of one item.
    void Validate();

    const InventoryItemConfig* GetSelectedItem(int slotIndex) const;
    int GetSlotAmount(int slotIndex) const;
    ::Runtime::Inventory::ItemStack GetSelectedStack(int slotIndex) const;

    static bool Accepts(SeedBreedingInputType inputType, const InventoryItemConfig* item);
    static bool IsSupportedItem(const InventoryItemConfig* item);

    const ::Runtime::Inventory::InventorySlotReservations& Reservations() const { return reservations_; }

private:
    ::Runtime::Inventory::Inventory* inventory_;
    ::Runtime::Inventory::InventorySlotReservations reservations_;
};

} // namespace Runtime::UI::SeedBreeding
