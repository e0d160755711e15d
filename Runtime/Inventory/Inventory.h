#pragma once
#include <array>
#include <span>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Runtime/Inventory/IInventoryTransactionStore.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Inventory/ItemStack.h"

namespace Runtime::Inventory {

// The slot container of the game: the player's backpack with its hotbar, the delivery
// chest and the bioroot output stores. Adds are all or nothing; every refusal returns
// false and leaves the slots as they were.
class Inventory : public Engine::Behaviour, public IInventoryTransactionStore {
public:
    static constexpr int DefaultSlotsCount = 35;
    static constexpr int DefaultPlayerSlotsCount = 35;
    static constexpr int DefaultBackpackSlotsCount = 27;
    static constexpr int DefaultSelectableSlotsCount = 8;

    Inventory();
    ~Inventory() override;

    static const std::array<ItemQuality, 3>& QualitiesAscending();

    Engine::Event<int, const InventorySlot&> OnSlotChanged;
    // The selection was set, or the selected slot changed through a remove, take, move,
    // restore or clear (never through an add).
    Engine::Event<int, const InventorySlot&> OnSelectedSlotChanged;
    Engine::Event<const InventoryItemConfig*, int> ItemAdded;
    Engine::Event<const ItemStack&> StackAdded;

    // The bus may be absent (an inventory made outside the container): then no signal.
    void Construct(Infrastructure::Services::GameSignals::IGameSignalBus* signalBus);
    void Awake() override;

    // Sizing and selection.
    int SlotsCount() const { return slotsCount_; }
    int SelectableSlotsCount() const { return selectableSlotsCount_; }
    void ConfigureSlots(int slotsCount);
    void ConfigureSlots(int slotsCount, int selectableSlotsCount);
    int SlotsLength() const { return static_cast<int>(slots_.size()); }
    int SelectableSlotsLength() const;
    int SelectedSlotIndex() const { return selectedSlotIndex_; }
    void SelectSlot(int index);
    // The slot's value for an index in range (the default slot otherwise); true only when
    // the slot holds something.
    bool TryGetSlot(int index, InventorySlot& slot) const;
    bool TryGetSelectedSlot(InventorySlot& slot) const;
    bool HasAnyItems() const;
    bool ContainsAnyItem() const { return HasAnyItems(); }

    // Adding, all or nothing.
    bool TryAdd(const InventoryItemConfig* item);
    bool TryAdd(const InventoryItemConfig* item, int amount) override;
    bool TryAdd(const InventoryItemConfig* item, int amount, ItemQuality quality);
    bool CanAdd(const InventoryItemConfig* item) const;
    bool CanAdd(const InventoryItemConfig* item, int amount) const override;
    bool CanAdd(const InventoryItemConfig* item, int amount, ItemQuality quality) const;
    bool TryAddStack(const ItemStack& stack);
    bool CanAddStack(const ItemStack& stack) const;
    bool TryAddStacks(std::span<const ItemStack> stacks);
    bool CanAddStacks(std::span<const ItemStack> stacks) const;
    bool CanAddStackToSlot(int slotIndex, const ItemStack& stack) const;
    bool TryAddStackToSlot(int slotIndex, const ItemStack& stack);

    // Removing and taking.
    bool TryRemoveFromSlot(int slotIndex, int amount);
    bool TryRemoveFromSelectedSlot(int amount);
    bool TryTakeFromSlot(int slotIndex, int amount, ItemStack& takenStack);
    bool HasItem(const InventoryItemConfig* item, int amount) const override;
    int CountItem(const InventoryItemConfig* item) const;
    bool TryRemoveItem(const InventoryItemConfig* item, int amount) override;
    bool TryRemoveItemLowestQualityFirst(const InventoryItemConfig* item, int amount) override;
    bool TryRemoveItem(const InventoryItemConfig* item, ItemQuality quality, int amount);

    // Moving between slots and containers. A transfer the target refuses puts the taken
    // units back into the slot they came from.
    bool TryMoveSlotTo(int sourceSlotIndex, int targetSlotIndex);
    bool TryTransferSlotTo(Inventory* target, int slotIndex);
    bool TryTransferSlotTo(Inventory* target, int sourceSlotIndex, int targetSlotIndex, int amount);
    bool TryTransferAllTo(Inventory* target);

    // Restoring from saved data: no add notification, no signal; the amount is not capped.
    void RestoreSlot(int index, const InventoryItemConfig* item, int amount);
    void RestoreSlot(int index, const InventoryItemConfig* item, int amount, ItemQuality quality);
    void Clear();

private:
    void EnsureSlots();
    bool InRange(int index) const { return index >= 0 && index < SlotsLength(); }
    void RaiseSlotEvents(int index);
    void NotifyAdded(const InventoryItemConfig* item, int amount, ItemQuality quality);
    void PublishItemAdded(const InventoryItemConfig* item, int amount);
    ItemStack TakeQuietly(int slotIndex, int amount);
    template <class Match> bool TakeMatching(int amount, Match match);

    int slotsCount_ = DefaultSlotsCount;
    int selectableSlotsCount_ = DefaultSelectableSlotsCount;
    std::vector<InventorySlot> slots_;
    int selectedSlotIndex_ = 0;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
};

} // namespace Runtime::Inventory
