#pragma once
#include "Runtime/Inventory/ItemStack.h"

namespace Runtime::Inventory {

// One slot of an inventory, holding one stack; the default slot is empty.
class InventorySlot {
public:
    InventorySlot() = default;
    explicit InventorySlot(const ItemStack& stack) : stack_(stack) {}

    const ItemStack& Stack() const { return stack_; }
    ItemStack& MutableStack() { return stack_; }
    void SetStack(const ItemStack& stack) { stack_ = stack; }
    bool IsEmpty() const { return stack_.IsEmpty(); }

    bool operator==(const InventorySlot& other) const = default;

private:
    ItemStack stack_;
};

} // namespace Runtime::Inventory
