/*
 * Runs the inventory window from opening to teardown. Open binds both grids, takes the work scope
 * and notes the frame, after which Update watches for input that leads back to MainWindow.
 * Construct must come before Open, since without an inventory the grids stay unbound. The scope
 * taken in Open is released in both Close and OnDestroy.
 */
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"

#include <algorithm>

#include "Engine/Input/Input.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Button.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/UI/Inventory/GardenItemDetails.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/MainWindow.h"

namespace Runtime::UI::Windows {

void PlayerInventoryWindow::Construct(Infrastructure::Services::Inputs::IInput& input,
                                      Infrastructure::Services::Inputs::ICursorLockService& cursorLock,
                                      ::Runtime::Inventory::Inventory& inventory,
                                      Infrastructure::Services::Inputs::IPlayerControlLockService& controlLocks,
                                      IWindowsController& windowsController) {
    input_ = &input;
    cursorLock_ = &cursorLock;
    inventory_ = &inventory;
    controlLocks_ = &controlLocks;
    windowsController_ = &windowsController;
}

void PlayerInventoryWindow::Awake() {
    WindowBase::Awake();
    closeClick_ = closeButton ? closeButton->OnClick().Add([this] { CloseToMainWindow(); }) : Engine::Subscription();
}

void PlayerInventoryWindow::Open() {
    WindowBase::Open();
    BindGrids();
    scopes_.TakeWork(controlLocks_, cursorLock_);
    openedFrame_ = Engine::Time::FrameCount();
}

void PlayerInventoryWindow::BindGrids() {
    if (!inventory_) return;
    // With 32 slots the backpack gets 24 cells; with 8 or fewer it gets 0 instead of a negative
    // count.
    const int backpackSlots = std::max(0, inventory_->SlotsLength() - BackpackStartSlot);
    if (backpackGrid) {
        backpackGrid->Bind(inventory_, BackpackStartSlot, backpackSlots, true, true, {}, [this](int local) {
            // The grid reports its own cell index, so backpack cell 3 is inventory slot 11.
            if (itemDetails) itemDetails->Select(local + BackpackStartSlot);
        });
    }
    if (hotbarGrid) {
        hotbarGrid->Bind(inventory_, 0, inventory_->SelectableSlotsLength(), true, true, {}, [this](int local) {
            if (itemDetails) itemDetails->Select(local);
        });
    }
}

void PlayerInventoryWindow::Update() {
    // The key press that opened the window can still read as pressed in that same frame and would
    // send the player straight back.
    if (!IsOpen() || Engine::Time::FrameCount() == openedFrame_ || !windowsController_) return;
    const bool inventoryKey = input_ && input_->IsInventoryPressed();
    // A finger stands in for the left button, so a tap outside closes too.
    const bool pressedOutside = Engine::Input::GetMouseButtonDown(0) && !IsPointerOverAnyUi();
    if (inventoryKey || pressedOutside) windowsController_->Open<MainWindow>();
}

void PlayerInventoryWindow::Close() {
    WindowBase::Close();
    scopes_.ReleaseWork();
}

void PlayerInventoryWindow::OnDestroy() {
    closeClick_.Reset();
    // Repeated here because the object can be destroyed while still open, which would leave the
    // locks taken.
    scopes_.ReleaseWork();
}

void PlayerInventoryWindow::CloseToMainWindow() {
    if (windowsController_) windowsController_->Open<MainWindow>();
}

} // namespace Runtime::UI::Windows
