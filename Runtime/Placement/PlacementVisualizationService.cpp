/*
 * Keeps placement targets in step with the item in the inventory's selected slot. Inventory events
 * run ReadSelection, which caches the item, and then ApplyAll, which pushes the matching state to
 * the registered targets. Register and Refresh update a single target from that same cached item
 * without reading the inventory again. Dispose and the destructor drop the subscriptions, whose
 * handlers capture this.
 */
#include "Runtime/Placement/PlacementVisualizationService.h"

#include "Engine/Core/Errors.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Placement/IPlacementVisualizationTarget.h"

namespace Runtime::Placement {

PlacementVisualizationService::PlacementVisualizationService(Inventory::Inventory* inventory)
    : inventory_(&Engine::RequireNotNull(inventory, "inventory")) {}

PlacementVisualizationService::~PlacementVisualizationService() { Unsubscribe(); }

void PlacementVisualizationService::Initialize() {
    // Drops the handlers of an earlier call, so initialising twice does not leave two pairs.
    Unsubscribe();
    if (Inventory::Inventory* inventory = inventory_.Get()) {
        selectedSubscription_ = inventory->OnSelectedSlotChanged.Add([this](int, const Inventory::InventorySlot&) {
            ReadSelection();
            ApplyAll();
        });
        slotSubscription_ = inventory->OnSlotChanged.Add([this](int index, const Inventory::InventorySlot&) {
            const Inventory::Inventory* current = inventory_.Get();
            // Other slots cannot change the selected item: with slot 2 selected, an event for
            // index 5 ends here.
            if (!current || index != current->SelectedSlotIndex()) return;
            ReadSelection();
            ApplyAll();
        });
        subscribed_ = true;
    }
    ReadSelection();
    ApplyAll();
}

void PlacementVisualizationService::Dispose() {
    Unsubscribe();
    // The set is copied and emptied before the calls, so a target that unregisters itself in
    // response cannot disturb this loop.
    const auto targets = targets_;
    targets_.clear();
    for (IPlacementVisualizationTarget* target : targets) target->SetPlacementVisual(PlacementVisualState::Hidden);
}

void PlacementVisualizationService::Register(IPlacementVisualizationTarget* target) {
    if (target == nullptr) throw Engine::ArgumentNullError("target");
    targets_.insert(target);
    ApplyState(*target);
}

void PlacementVisualizationService::Unregister(IPlacementVisualizationTarget* target) {
    // erase returns 0 for a target that was not registered, which is then left untouched.
    if (target == nullptr || targets_.erase(target) == 0) return;
    target->SetPlacementVisual(PlacementVisualState::Hidden);
}

void PlacementVisualizationService::Refresh(IPlacementVisualizationTarget* target) {
    if (target != nullptr && targets_.count(target) != 0) ApplyState(*target);
}

void PlacementVisualizationService::ReadSelection() {
    // Cleared first, so a missing inventory, no selection and an empty slot all end as null.
    selectedItem_ = nullptr;
    const Inventory::Inventory* inventory = inventory_.Get();
    Inventory::InventorySlot slot;
    if (inventory && inventory->TryGetSelectedSlot(slot) && !slot.IsEmpty()) selectedItem_ = slot.Stack().Item();
}

void PlacementVisualizationService::ApplyAll() {
    // Walks a copy because a target may register or unregister others while it is updated; the
    // count check skips those removed meanwhile.
    const auto targets = targets_;
    for (IPlacementVisualizationTarget* target : targets)
        if (targets_.count(target) != 0) ApplyState(*target);
}

void PlacementVisualizationService::ApplyState(IPlacementVisualizationTarget& target) const {
    if (selectedItem_ != nullptr && target.SupportsPlacement(selectedItem_))
        target.SetPlacementVisual(target.IsPlacementAvailable(selectedItem_) ? PlacementVisualState::Available
                                                                             : PlacementVisualState::Unavailable);
    else
        target.SetPlacementVisual(PlacementVisualState::Hidden);
}

void PlacementVisualizationService::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    selectedSubscription_.Reset();
    slotSubscription_.Reset();
}

} // namespace Runtime::Placement
