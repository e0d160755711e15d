/*
 * Stores item stacks in a resizable row of slots and tells listeners about each change. Adds first
 * measure the room, then top up matching stacks, then fill empty slots, raising a slot event per
 * write and one add notification at the end. Removals, moves and restores write first and then
 * report through RaiseSlotEvents, which also covers the selected slot. Handlers may change the
 * inventory while an event runs, so the loops read the size again at each step, events carry
 * copies, and no slot reference is used after a raise. Transfers join two inventories: check the
 * target, take quietly, add, then report.
 */
#include "Runtime/Inventory/Inventory.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/DI/Container.h"
#include "Runtime/GameSignals/InventoryItemAddedSignal.h"

namespace Runtime::Inventory {

using Config::Inventory::Item::AllItemQualities;

namespace {

// Guards against assets built in code with no stack size; loaded assets are clamped.
int MaxStackOf(const InventoryItemConfig* item) { return std::max(1, item->MaxStack); }

// An empty slot takes a full MaxStack even of an item that is not Stackable; that flag only
// decides whether an occupied slot can be topped up.
int RoomIn(const InventorySlot& slot, const ItemStack& stack) {
    if (slot.IsEmpty()) return MaxStackOf(stack.Item());
    if (!stack.Item()->Stackable || !slot.Stack().CanStackWith(stack)) return 0;
    // A restored slot may hold more than MaxStack. With a limit of 10 and 12 held this gives 0,
    // not -2, which would eat into the room CanAddStack sums over the other slots.
    return std::max(0, MaxStackOf(stack.Item()) - slot.Stack().Amount());
}

// Places the stack into the slots as an add would: top up matching stacks first, then
// fill empty slots. Returns the units left over.
int Place(std::vector<InventorySlot>& slots, const ItemStack& stack) {
    // With a limit of 10, slots of 7, empty and empty, and 15 units to place: 3 top up the first
    // slot, 10 and 2 go to the empty ones, and 0 is returned.
    int remaining = stack.Amount();
    if (stack.Item()->Stackable) {
        for (auto& slot : slots) {
            if (remaining <= 0) break;
            if (slot.IsEmpty()) continue;
            const int moved = std::min(RoomIn(slot, stack), remaining);
            if (moved <= 0) continue;
            slot.MutableStack().AddAmount(moved);
            remaining -= moved;
        }
    }
    for (auto& slot : slots) {
        if (remaining <= 0) break;
        if (!slot.IsEmpty()) continue;
        const int placed = std::min(remaining, MaxStackOf(stack.Item()));
        slot.SetStack(ItemStack(stack.Item(), placed, stack.Quality()));
        remaining -= placed;
    }
    return remaining;
}

} // namespace

// The slots exist from construction, so the inventory can be used before Awake runs.
Inventory::Inventory() : slots_(DefaultSlotsCount) {}
Inventory::~Inventory() = default;

const std::array<ItemQuality, 3>& Inventory::QualitiesAscending() {
    // Sorted once, on first use, by the numeric value of the enumeration. Taking the lowest
    // quality first therefore rests on those values, not on the order in which AllItemQualities
    // lists them.
    static const std::array<ItemQuality, 3> ascending = [] {
        auto values = AllItemQualities;
        std::sort(values.begin(), values.end());
        return values;
    }();
    return ascending;
}

void Inventory::Construct(Infrastructure::Services::GameSignals::IGameSignalBus* signalBus) { signalBus_ = signalBus; }


void Inventory::Awake() { EnsureSlots(); }

// The order matters: the slots are resized first because the selectable count is clamped to their
// number, and the selection to both. Going down to 5 slots with 8 selectable and slot 7 selected
// leaves 5 selectable and slot 4 selected. Shrinking drops whatever the cut slots held, and no
// event is raised here.
void Inventory::EnsureSlots() {
    slotsCount_ = std::max(1, slotsCount_);
    if (static_cast<int>(slots_.size()) != slotsCount_) slots_.resize(static_cast<std::size_t>(slotsCount_));
    selectableSlotsCount_ = std::clamp(selectableSlotsCount_, 1, SlotsLength());
    selectedSlotIndex_ = std::clamp(selectedSlotIndex_, 0, SlotsLength() - 1);
    selectedSlotIndex_ = std::clamp(selectedSlotIndex_, 0, selectableSlotsCount_ - 1);
}

// The selectable count may be cut but is not raised again: going from 35 slots to 5 and back to 35
// leaves 5 selectable until the other overload sets it.
void Inventory::ConfigureSlots(int slotsCount) {
    slotsCount_ = std::max(1, slotsCount);
    EnsureSlots();
}

// Both counts are stored before EnsureSlots, so the selectable count is clamped against the new
// size: 5 slots with 8 selectable ends as 5 and 5.
void Inventory::ConfigureSlots(int slotsCount, int selectableSlotsCount) {
    slotsCount_ = std::max(1, slotsCount);
    selectableSlotsCount_ = std::max(1, selectableSlotsCount);
    EnsureSlots();
}

int Inventory::SelectableSlotsLength() const { return std::clamp(selectableSlotsCount_, 1, SlotsLength()); }

// Selecting the current slot again still raises the event; an index outside the selectable range
// changes nothing and raises nothing.
void Inventory::SelectSlot(int index) {
    if (index < 0 || index >= SelectableSlotsLength()) return;
    selectedSlotIndex_ = index;
    const InventorySlot slot = slots_[static_cast<std::size_t>(index)];
    OnSelectedSlotChanged.Raise(index, slot);
}

bool Inventory::TryGetSlot(int index, InventorySlot& slot) const {
    if (!InRange(index)) {
        slot = InventorySlot();
        return false;
    }
    slot = slots_[static_cast<std::size_t>(index)];
    return !slot.IsEmpty();
}

bool Inventory::TryGetSelectedSlot(InventorySlot& slot) const { return TryGetSlot(selectedSlotIndex_, slot); }

bool Inventory::HasAnyItems() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const InventorySlot& s) { return !s.IsEmpty(); });
}

void Inventory::RaiseSlotEvents(int index) {
    // The index can go stale between the change and this call: in a move the source's handlers run
    // before the target's event and may shrink the container.
    if (!InRange(index)) return;
    // Handlers get a copy: they may change the inventory while the event runs.
    const InventorySlot slot = slots_[static_cast<std::size_t>(index)];
    OnSlotChanged.Raise(index, slot);
    // The selection is read after the first event, so a handler that has just changed it decides
    // whether this one is raised.
    if (index == selectedSlotIndex_) OnSelectedSlotChanged.Raise(index, slot);
}

// Runs once per accepted add with the whole amount, however many slots it was spread over, and
// after the slot events.
void Inventory::NotifyAdded(const InventoryItemConfig* item, int amount, ItemQuality quality) {
    ItemAdded.Raise(item, amount);
    StackAdded.Raise(ItemStack(item, amount, quality));
    PublishItemAdded(item, amount);
}

void Inventory::PublishItemAdded(const InventoryItemConfig* item, int amount) {
    if (signalBus_ == nullptr) return;
    signalBus_->Publish(std::make_shared<Runtime::GameSignals::InventoryItemAddedSignal>(this, item, amount));
}

// ---- Adding ----

bool Inventory::TryAdd(const InventoryItemConfig* item) { return TryAdd(item, 1, ItemQuality::Common); }
bool Inventory::TryAdd(const InventoryItemConfig* item, int amount) { return TryAdd(item, amount, ItemQuality::Common); }
bool Inventory::TryAdd(const InventoryItemConfig* item, int amount, ItemQuality quality) {
    if (item == nullptr || amount < 1) return false;
    return TryAddStack(ItemStack(item, amount, quality));
}

bool Inventory::CanAdd(const InventoryItemConfig* item) const { return CanAdd(item, 1, ItemQuality::Common); }
bool Inventory::CanAdd(const InventoryItemConfig* item, int amount) const {
    return CanAdd(item, amount, ItemQuality::Common);
}
bool Inventory::CanAdd(const InventoryItemConfig* item, int amount, ItemQuality quality) const {
    if (item == nullptr || amount < 1) return false;
    return CanAddStack(ItemStack(item, amount, quality));
}

// Sums the room slot by slot and stops once it is enough. With a limit of 10, a matching slot of 7
// and an empty one give 3 + 10, so 13 units fit and 14 do not. The sum is 64-bit because several
// large limits could overflow an int.
bool Inventory::CanAddStack(const ItemStack& stack) const {
    if (stack.IsEmpty()) return false;
    std::int64_t room = 0;
    for (const auto& slot : slots_) {
        room += RoomIn(slot, stack);
        if (room >= stack.Amount()) return true;
    }
    return false;
}

bool Inventory::TryAddStack(const ItemStack& requested) {
    if (requested.IsEmpty()) return false;
    // A local copy, so a handler that changes the caller's stack during the add cannot alter what
    // is being added.
    const ItemStack stack(requested.Item(), std::max(1, requested.Amount()), requested.Quality());
    if (!CanAddStack(stack)) return false;

    const InventoryItemConfig* item = stack.Item();
    int remaining = stack.Amount();
    // Index loops re-check the size each step: a slot handler may resize the container.
    if (item->Stackable) {
        // Matching stacks are topped up before any empty slot is used, which keeps free slots for
        // other items.
        for (int i = 0; i < SlotsLength() && remaining > 0; ++i) {
            auto& slot = slots_[static_cast<std::size_t>(i)];
            if (slot.IsEmpty()) continue;
            const int moved = std::min(RoomIn(slot, stack), remaining);
            if (moved <= 0) continue;
            slot.MutableStack().AddAmount(moved);
            remaining -= moved;
            // The event gets a copy because a handler that resizes the container would leave the
            // reference dangling.
            const InventorySlot copy = slot;
            OnSlotChanged.Raise(i, copy);
        }
    }
    for (int i = 0; i < SlotsLength() && remaining > 0; ++i) {
        auto& slot = slots_[static_cast<std::size_t>(i)];
        if (!slot.IsEmpty()) continue;
        const int placed = std::min(remaining, MaxStackOf(item));
        slot.SetStack(ItemStack(item, placed, stack.Quality()));
        // Lowered before the event, so the loop's own count is settled when handlers run.
        remaining -= placed;
        const InventorySlot copy = slot;
        OnSlotChanged.Raise(i, copy);
    }
    NotifyAdded(item, stack.Amount(), stack.Quality());
    return true;
}

bool Inventory::CanAddStacks(std::span<const ItemStack> stacks) const {
    // All stacks are tried on one shared copy, so they compete for the same room. Two different
    // items that would each fit alone are refused together when only one slot is free.
    std::vector<InventorySlot> copy;
    copy.reserve(slots_.size());
    for (const auto& slot : slots_) {
        copy.push_back(slot.IsEmpty() ? InventorySlot()
                                      : InventorySlot(ItemStack(slot.Stack().Item(), slot.Stack().Amount(),
                                                                slot.Stack().Quality())));
    }
    bool placedAny = false;
    for (const auto& stack : stacks) {
        if (stack.IsEmpty()) continue;
        if (Place(copy, stack) > 0) return false;
        placedAny = true;
    }
    // False for a list that is empty or holds only empty stacks, so TryAddStacks refuses those as
    // well.
    return placedAny;
}

bool Inventory::TryAddStacks(std::span<const ItemStack> stacks) {
    if (!CanAddStacks(stacks)) return false;
    // Copied first: a handler of one add must not change the list being added.
    const std::vector<ItemStack> pending(stacks.begin(), stacks.end());
    bool any = false;
    for (const auto& stack : pending) {
        if (stack.IsEmpty()) continue;
        // The call stands left of the || so that it runs for each stack; the other way round, the
        // first success would skip the rest. Each stack goes through its own check and raises its
        // own notifications.
        any = TryAddStack(stack) || any;
    }
    return any;
}

bool Inventory::CanAddStackToSlot(int slotIndex, const ItemStack& stack) const {
    if (!InRange(slotIndex) || stack.IsEmpty()) return false;
    // Widened to 64 bits so that the sum of held and added units below cannot overflow an int.
    const std::int64_t amount = std::max(1, stack.Amount());
    const std::int64_t maxStack = MaxStackOf(stack.Item());
    const auto& slot = slots_[static_cast<std::size_t>(slotIndex)];
    // The whole stack must fit this one slot, with no spill into others: at a limit of 10, an
    // empty slot refuses 11 and a matching slot of 7 takes 3 but refuses 4.
    if (slot.IsEmpty()) return maxStack >= amount;
    return stack.Item()->Stackable && slot.Stack().CanStackWith(stack) && maxStack >= slot.Stack().Amount() + amount;
}

bool Inventory::TryAddStackToSlot(int slotIndex, const ItemStack& requested) {
    if (!CanAddStackToSlot(slotIndex, requested)) return false;
    const ItemStack stack(requested.Item(), std::max(1, requested.Amount()), requested.Quality());
    auto& slot = slots_[static_cast<std::size_t>(slotIndex)];
    if (slot.IsEmpty()) {
        slot.SetStack(stack);
    } else {
        slot.MutableStack().AddAmount(stack.Amount());
    }
    const InventorySlot copy = slot;
    OnSlotChanged.Raise(slotIndex, copy);
    NotifyAdded(stack.Item(), stack.Amount(), stack.Quality());
    return true;
}

// ---- Removing and taking ----

bool Inventory::TryRemoveFromSlot(int slotIndex, int amount) {
    if (!InRange(slotIndex) || amount <= 0) return false;
    auto& slot = slots_[static_cast<std::size_t>(slotIndex)];
    // All or nothing: asking for 5 from a slot of 3 removes nothing, whereas TryTakeFromSlot would
    // take the 3.
    if (slot.IsEmpty() || slot.Stack().Amount() < amount) return false;
    slot.MutableStack().AddAmount(-amount);
    // A used-up stack is replaced by a default one, so its item and quality do not stay behind in
    // the slot.
    if (slot.Stack().Amount() <= 0) slot.SetStack(ItemStack());
    RaiseSlotEvents(slotIndex);
    return true;
}

bool Inventory::TryRemoveFromSelectedSlot(int amount) { return TryRemoveFromSlot(selectedSlotIndex_, amount); }

bool Inventory::TryTakeFromSlot(int slotIndex, int amount, ItemStack& takenStack) {
    // Cleared first, so the caller gets an empty stack on every refusal instead of its old value.
    takenStack = ItemStack();
    if (!InRange(slotIndex) || amount <= 0) return false;
    auto& slot = slots_[static_cast<std::size_t>(slotIndex)];
    if (slot.IsEmpty()) return false;
    const int taken = std::min(amount, slot.Stack().Amount());
    // Built before the units are deducted, because the slot may be reset just below and its item
    // and quality would be lost.
    takenStack = ItemStack(slot.Stack().Item(), taken, slot.Stack().Quality());
    slot.MutableStack().AddAmount(-taken);
    if (slot.Stack().Amount() <= 0) slot.SetStack(ItemStack());
    RaiseSlotEvents(slotIndex);
    return true;
}

// Matches by config pointer and counts all qualities together. The 64-bit sum is capped at the
// largest int, which still keeps HasItem right because the amount it compares is an int too.
int Inventory::CountItem(const InventoryItemConfig* item) const {
    if (item == nullptr) return 0;
    std::int64_t count = 0;
    for (const auto& slot : slots_) {
        if (!slot.IsEmpty() && slot.Stack().Item() == item) count += slot.Stack().Amount();
    }
    return static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
}

bool Inventory::HasItem(const InventoryItemConfig* item, int amount) const {
    return item != nullptr && amount >= 1 && CountItem(item) >= amount;
}

// Takes from the lowest index up, emptying slots until the amount is met: 6 units from slots of 3
// and 5 leave 0 and 2. Nothing is rolled back if it runs short, so callers count the units first.
// True means the full amount was taken.
template <class Match>
bool Inventory::TakeMatching(int amount, Match match) {
    int remaining = amount;
    for (int i = 0; i < SlotsLength() && remaining > 0; ++i) {
        auto& slot = slots_[static_cast<std::size_t>(i)];
        if (slot.IsEmpty() || !match(slot.Stack())) continue;
        const int taken = std::min(slot.Stack().Amount(), remaining);
        slot.MutableStack().AddAmount(-taken);
        if (slot.Stack().Amount() <= 0) slot.SetStack(ItemStack());
        remaining -= taken;
        RaiseSlotEvents(i);
    }
    return remaining <= 0;
}

// Quality is ignored: units go in slot order, so a better stack in an earlier slot is used up
// first. TryRemoveItemLowestQualityFirst is the call that spares it.
bool Inventory::TryRemoveItem(const InventoryItemConfig* item, int amount) {
    if (!HasItem(item, amount)) return false;
    TakeMatching(amount, [item](const ItemStack& s) { return s.Item() == item; });
    return true;
}

bool Inventory::TryRemoveItemLowestQualityFirst(const InventoryItemConfig* item, int amount) {
    if (!HasItem(item, amount)) return false;
    int remaining = amount;
    // One pass over the slots per quality, lowest first. If slot 0 holds 2 of a higher tier and
    // slot 1 holds 3 of a lower, removing 4 takes the 3 from slot 1 and then 1 from slot 0.
    for (ItemQuality quality : QualitiesAscending()) {
        if (remaining <= 0) break;
        for (int i = 0; i < SlotsLength() && remaining > 0; ++i) {
            auto& slot = slots_[static_cast<std::size_t>(i)];
            if (slot.IsEmpty() || slot.Stack().Item() != item || slot.Stack().Quality() != quality) continue;
            const int taken = std::min(slot.Stack().Amount(), remaining);
            slot.MutableStack().AddAmount(-taken);
            if (slot.Stack().Amount() <= 0) slot.SetStack(ItemStack());
            remaining -= taken;
            RaiseSlotEvents(i);
        }
    }
    // A stack restored with a quality outside the enumeration is taken last, so the
    // units HasItem counted are always removed.
    if (remaining > 0) TakeMatching(remaining, [item](const ItemStack& s) { return s.Item() == item; });
    return true;
}

bool Inventory::TryRemoveItem(const InventoryItemConfig* item, ItemQuality quality, int amount) {
    if (item == nullptr || amount < 1) return false;
    const auto matches = [item, quality](const ItemStack& s) { return s.Item() == item && s.Quality() == quality; };
    // Counted here rather than through HasItem, which would also count the other qualities and let
    // the removal start without enough matching units.
    std::int64_t held = 0;
    for (const auto& slot : slots_) {
        if (!slot.IsEmpty() && matches(slot.Stack())) held += slot.Stack().Amount();
    }
    if (held < amount) return false;
    TakeMatching(amount, matches);
    return true;
}

// ---- Moving ----

bool Inventory::TryMoveSlotTo(int sourceSlotIndex, int targetSlotIndex) {
    if (sourceSlotIndex < 0 || sourceSlotIndex == targetSlotIndex || !InRange(sourceSlotIndex) ||
        !InRange(targetSlotIndex)) {
        return false;
    }
    // Both references stay valid through the change because no event is raised until the two slots
    // are final.
    auto& source = slots_[static_cast<std::size_t>(sourceSlotIndex)];
    auto& target = slots_[static_cast<std::size_t>(targetSlotIndex)];
    if (source.IsEmpty()) return false;

    const InventoryItemConfig* item = source.Stack().Item();
    if (target.IsEmpty()) {
        target = source;
        source = InventorySlot();
    } else if (item->Stackable && source.Stack().CanStackWith(target.Stack()) &&
               target.Stack().Amount() < MaxStackOf(item)) {
        // Merges as much as fits: at a limit of 10, a source of 5 onto a target of 7 moves 3 and
        // leaves 2 in the source.
        const int moved = std::min(MaxStackOf(item) - target.Stack().Amount(), source.Stack().Amount());
        if (moved < 1) return false;
        target.MutableStack().AddAmount(moved);
        source.MutableStack().AddAmount(-moved);
        if (source.Stack().Amount() <= 0) source = InventorySlot();
    } else {
        // Reached when the items or qualities do not stack, and also when a matching target is
        // already full: a source of 4 and a full target of 10 trade places.
        std::swap(source, target);
    }
    // Raised only after both slots are written, so the source's handlers already see the finished
    // move.
    RaiseSlotEvents(sourceSlotIndex);
    RaiseSlotEvents(targetSlotIndex);
    return true;
}

// A transfer takes the units out of the source slot without events, hands them to the target
// and only then raises the source's slot events. Were the source's handlers to run between the
// take and the add (they may fill the target, or refill the emptied slot while every other slot
// is full), a refused add would leave the taken units nowhere to go.
ItemStack Inventory::TakeQuietly(int slotIndex, int amount) {
    // Unchecked: both callers have made sure that the index is in range and the slot holds
    // something. They also owe the slot its events, or must put the old contents back.
    auto& slot = slots_[static_cast<std::size_t>(slotIndex)];
    const int taken = std::min(amount, slot.Stack().Amount());
    ItemStack takenStack(slot.Stack().Item(), taken, slot.Stack().Quality());
    slot.MutableStack().AddAmount(-taken);
    if (slot.Stack().Amount() <= 0) slot.SetStack(ItemStack());
    return takenStack;
}

bool Inventory::TryTransferSlotTo(Inventory* target, int slotIndex) {
    if (target == nullptr || !InRange(slotIndex)) return false;
    // A full copy of the slot, kept so that a refusal can restore it exactly.
    const InventorySlot before = slots_[static_cast<std::size_t>(slotIndex)];
    const ItemStack stack = before.Stack();
    // The whole stack moves or none of it: 8 units stay where they are if the target has room for
    // 5.
    if (stack.IsEmpty() || !target->CanAddStack(stack)) return false;
    const ItemStack taken = TakeQuietly(slotIndex, stack.Amount());
    if (!target->TryAddStack(taken)) {
        // No handler has run since the check, so the slot is as it was.
        slots_[static_cast<std::size_t>(slotIndex)] = before;
        return false;
    }
    RaiseSlotEvents(slotIndex);
    return true;
}

bool Inventory::TryTransferSlotTo(Inventory* target, int sourceSlotIndex, int targetSlotIndex, int amount) {
    if (target == nullptr || !InRange(sourceSlotIndex) || amount <= 0) return false;
    const InventorySlot before = slots_[static_cast<std::size_t>(sourceSlotIndex)];
    const ItemStack held = before.Stack();
    if (held.IsEmpty()) return false;
    // A request above what is held is cut down to it: asking for 10 from a slot of 4 moves 4. The
    // target slot must then accept all of those.
    const ItemStack stack(held.Item(), std::min(amount, held.Amount()), held.Quality());
    if (!target->CanAddStackToSlot(targetSlotIndex, stack)) return false;
    const ItemStack taken = TakeQuietly(sourceSlotIndex, stack.Amount());
    if (!target->TryAddStackToSlot(targetSlotIndex, taken)) {
        slots_[static_cast<std::size_t>(sourceSlotIndex)] = before;
        return false;
    }
    // Comes after the target's own slot and add events, so the source's listeners hear last.
    RaiseSlotEvents(sourceSlotIndex);
    return true;
}

// Each slot is tried on its own, so a stack that does not fit stays behind while later ones may
// still move. True means at least one stack moved, not that the source is now empty.
bool Inventory::TryTransferAllTo(Inventory* target) {
    if (target == nullptr) return false;
    bool any = false;
    for (int i = 0; i < SlotsLength(); ++i) {
        if (slots_[static_cast<std::size_t>(i)].IsEmpty()) continue;
        any = TryTransferSlotTo(target, i) || any;
    }
    return any;
}

// ---- Restoring ----

void Inventory::RestoreSlot(int index, const InventoryItemConfig* item, int amount) {
    RestoreSlot(index, item, amount, ItemQuality::Common);
}

void Inventory::RestoreSlot(int index, const InventoryItemConfig* item, int amount, ItemQuality quality) {
    if (!InRange(index)) return;
    // A missing item or an amount below 1 empties the slot, so restoring also overwrites whatever
    // was there before.
    slots_[static_cast<std::size_t>(index)] =
        InventorySlot(item != nullptr && amount >= 1 ? ItemStack(item, amount, quality) : ItemStack());
    RaiseSlotEvents(index);
}

// Raises an event for each slot, even one that was already empty, and does so while the later
// slots still hold their items.
void Inventory::Clear() {
    for (int i = 0; i < SlotsLength(); ++i) {
        slots_[static_cast<std::size_t>(i)] = InventorySlot();
        const InventorySlot copy;
        OnSlotChanged.Raise(i, copy);
    }
    // Checked again and read afresh because the handlers above may have resized the container or
    // put something back into the selected slot. The selection event is raised once, after all
    // slots have been cleared.
    if (InRange(selectedSlotIndex_)) {
        const InventorySlot copy = slots_[static_cast<std::size_t>(selectedSlotIndex_)];
        OnSelectedSlotChanged.Raise(selectedSlotIndex_, copy);
    }
}

} // namespace Runtime::Inventory
