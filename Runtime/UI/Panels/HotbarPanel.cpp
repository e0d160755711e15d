/*
 * Mirrors the inventory into the slot cells: RefreshAll paints everything once, then the
 * inventory's events keep single cells and the selection mark up to date. Taps go the other way,
 * from a cell to SelectSlot, and the mark moves when the inventory reports the change.
 * Subscriptions last from enabling to disabling and need Construct to have run.
 */
#include "Runtime/UI/Panels/HotbarPanel.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "Engine/UI/Controls/Button.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"

namespace Runtime::UI::Panels {

void HotbarPanel::Construct(::Runtime::Inventory::Inventory* inventory,
                            Infrastructure::Services::Inputs::IMobileInputCommands* mobileInput,
                            Windows::IWindowsController* windowsController) {
    inventory_ = inventory;
    mobileInput_ = mobileInput;
    windowsController_ = windowsController;
    isConstructed_ = true;
    // Construct and OnEnable may come in either order; the later one subscribes and paints. A
    // second Construct on an enabled panel moves the subscriptions to the new inventory.
    if (IsActiveAndEnabled()) {
        Subscribe();
        RefreshAll();
    }
}

void HotbarPanel::OnEnable() {
    PanelBase::OnEnable();
    if (!isConstructed_) return;
    Subscribe();
    RefreshAll();
}

void HotbarPanel::OnDisable() {
    if (isConstructed_) Unsubscribe();
}

void HotbarPanel::Subscribe() {
    // Dropping the old subscriptions first keeps a repeated call from handling each event twice.
    Unsubscribe();
    if (inventory_) {
        slotChanged_ = inventory_->OnSlotChanged.Add([this](int index, const ::Runtime::Inventory::InventorySlot& slot) {
            // The inventory may report slots that have no cell here, so the index is checked
            // before use.
            if (index < 0 || index >= static_cast<int>(slotViews.size())) return;
            if (auto* view = slotViews[static_cast<std::size_t>(index)].GetLive()) view->SetSlot(slot);
        });
        selectionChanged_ = inventory_->OnSelectedSlotChanged.Add([this](int, const ::Runtime::Inventory::InventorySlot&) {
            Audio::GameAudio::Play("ui_slot_select", glm::vec3(0.0f), 1.0f);
            RefreshSelection();
        });
    }
    if (inventoryButton) buttonClicked_ = inventoryButton->OnClick().Add([this] { OpenPlayerInventoryWindow(); });
}

void HotbarPanel::Unsubscribe() {
    slotChanged_.Reset();
    selectionChanged_.Reset();
    buttonClicked_.Reset();
}

void HotbarPanel::RefreshAll() {
    if (slotViews.empty()) return;
    const int selectable = inventory_ ? inventory_->SelectableSlotsLength() : 0;
    // Binds no more cells than there are selectable slots: 8 cells and 5 slots give 5, and the
    // last 3 are neither bound nor filled here.
    const int count = std::min(static_cast<int>(slotViews.size()), selectable);
    // The cells keep this callback and may outlive the panel, so it holds a weak reference and a
    // late tap does nothing.
    const Engine::WeakRef<HotbarPanel> self(this);
    for (int i = 0; i < count; ++i) {
        if (auto* view = slotViews[static_cast<std::size_t>(i)].GetLive()) {
            view->BindClick(
                [self](int index) {
                    if (HotbarPanel* panel = self.GetLive()) panel->SelectSlot(index);
                },
                i);
        }
        RefreshSlot(i);
    }
    RefreshSelection();
}

void HotbarPanel::RefreshSlot(int index) {
    if (index < 0 || index >= static_cast<int>(slotViews.size())) return;
    auto* view = slotViews[static_cast<std::size_t>(index)].GetLive();
    if (!view) return;
    ::Runtime::Inventory::InventorySlot slot;
    if (inventory_ && inventory_->TryGetSlot(index, slot)) view->SetSlot(slot);
    else view->SetEmpty();
}

void HotbarPanel::RefreshSelection() {
    // Without an inventory, -1 matches no cell and every mark is cleared.
    const int selected = inventory_ ? inventory_->SelectedSlotIndex() : -1;
    for (std::size_t i = 0; i < slotViews.size(); ++i) {
        if (auto* view = slotViews[i].GetLive()) view->SetSelected(static_cast<int>(i) == selected);
    }
}

void HotbarPanel::SelectSlot(int index) {
    // With touch commands the request goes to them alone; also calling the inventory here would
    // issue the selection twice.
    if (mobileInput_) {
        mobileInput_->SelectInventorySlot(index);
        return;
    }
    if (inventory_) inventory_->SelectSlot(index);
}

void HotbarPanel::OpenPlayerInventoryWindow() {
    if (windowsController_) windowsController_->Open<Windows::PlayerInventoryWindow>();
}

} // namespace Runtime::UI::Panels
