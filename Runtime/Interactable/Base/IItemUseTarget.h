#pragma once

namespace Runtime::Inventory { class InventorySlot; }
namespace Runtime::Player { class Interactor; }

namespace Runtime::Interactable::Base {

// Something the selected hotbar stack can be used on. The slot is a copy of the
// inventory's selected slot and may hold an empty stack.
class IItemUseTarget {
public:
    virtual ~IItemUseTarget() = default;
    // Whether the stack can be used here now; no side effects.
    virtual bool CanUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) = 0;
    // True when something happened; a refusal is silent, the target gives its own feedback.
    virtual bool TryUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) = 0;
};

} // namespace Runtime::Interactable::Base
