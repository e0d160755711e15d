/*
 * Runs the window that moves delivered items from a merchant's chest to the player, one page of
 * slots at a time. Construct supplies the services and SetChest or OpenForChest picks the chest,
 * which Open requires. Slot clicks, stacks moved by the grid and TakeAll each lead to collected
 * signals, an immediate save request and a fresh binding of the page. While open, the window
 * follows the chest's Changed event and holds the control and cursor locks; Close and OnDestroy
 * give up both.
 */
#include "Runtime/UI/Windows/DeliveryChestWindow.h"

#include <algorithm>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/Input/Input.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Inputs/ICursorLockService.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/GameSignals/MerchantDeliveryItemCollectedSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/MainWindow.h"

namespace Runtime::UI::Windows {

using Runtime::Inventory::ItemStack;
using Theme::FlatNavyUiTheme;

// At least one, because GetPageCount divides by it. The grid takes up the new size at the next
// BindPage.
void DeliveryChestWindow::SetSlotsPerPage(int slots) { slotsPerPage_ = std::max(1, slots); }

void DeliveryChestWindow::Construct(Infrastructure::Services::Inputs::IInput& input,
                                    Infrastructure::Services::Inputs::ICursorLockService& cursorLock,
                                    Runtime::Inventory::Inventory& playerInventory,
                                    Infrastructure::Services::Inputs::IPlayerControlLockService& controlLocks,
                                    IWindowsController& windowsController,
                                    Infrastructure::Services::GameSignals::IGameSignalBus& signalBus,
                                    Infrastructure::Services::Save::ISaveRequestService& saveRequests) {
    input_ = &input;
    cursorLock_ = &cursorLock;
    playerInventory_ = &playerInventory;
    controlLocks_ = &controlLocks;
    windowsController_ = &windowsController;
    signalBus_ = &signalBus;
    saveRequests_ = &saveRequests;
}

void DeliveryChestWindow::SetChest(Shop::MerchantDeliveryChest* value) {
    // The old chest's handler goes first, so that chest can no longer refresh this window. When
    // closed, the window waits for Open to add the new handler.
    chestChanged_.Reset();
    chest_ = &Engine::RequireNotNull(value, "value");
    if (IsOpen()) chestChanged_ = chest_->Changed.Add([this] { OnChestChanged(); });
}

bool DeliveryChestWindow::OpenForChest(Shop::MerchantDeliveryChest& chest) {
    // Checked before SetChest, so a refused call leaves the current chest in place.
    if (windowsController_ == nullptr) return false;
    // The chest must be set before the controller opens the window, since Open throws without one.
    SetChest(&chest);
    windowsController_->Open(static_cast<IWindow*>(this));
    return true;
}

void DeliveryChestWindow::Initialize() {
    // Click handlers are added once only; a second set would make one click turn two pages. The
    // base Initialize still runs at every call.
    if (!initialized_) {
        clicks_.clear();
        if (PreviousPageButton) clicks_.push_back(PreviousPageButton->OnClick().Add([this] { ShowPreviousPage(); }));
        if (NextPageButton) clicks_.push_back(NextPageButton->OnClick().Add([this] { ShowNextPage(); }));
        if (TakeAllButton) clicks_.push_back(TakeAllButton->OnClick().Add([this] { TakeAll(); }));
        if (CloseButton) clicks_.push_back(CloseButton->OnClick().Add([this] { CloseToMainWindow(); }));
        initialized_ = true;
    }
    WindowBase::Initialize();
}

void DeliveryChestWindow::OnDestroy() {
    chestChanged_.Reset();
    clicks_.clear();
    // Released here as well as in Close, for a window destroyed while still open.
    scopes_.ReleaseWork();
}

int DeliveryChestWindow::GetPageCount() const {
    const Runtime::Inventory::Inventory* inventory = chest_ != nullptr ? chest_->Inventory() : nullptr;
    if (inventory == nullptr) return 1;
    const int slots = inventory->SlotsLength();
    // Rounds up: 25 slots at 12 a page give (25 + 11) / 12 = 3 pages, and 24 give 2. An inventory
    // with no slots still counts as one page.
    return std::max(1, (slots + slotsPerPage_ - 1) / slotsPerPage_);
}

// The page count is at least 1, so the upper bound is never below 0, as std::clamp requires.
void DeliveryChestWindow::ClampPage() { currentPage_ = std::clamp(currentPage_, 0, GetPageCount() - 1); }

void DeliveryChestWindow::Open() {
    if (chest_ == nullptr) throw Engine::InvalidOperationError("DeliveryChestWindow requires an active chest.");
    // Comes before ClampPage, which counts pages from the chest's inventory.
    chest_->EnsureInventory();
    ClampPage();
    WindowBase::Open();
    BindPage();
    BindPlayerInventory();
    // SetChest may already have added a handler if the window was open; dropping it keeps a single
    // one.
    chestChanged_.Reset();
    chestChanged_ = chest_->Changed.Add([this] { OnChestChanged(); });
    SetFeedback(std::string(), FlatNavyUiTheme::TextMuted());
    RefreshTakeAllState();
    scopes_.TakeWork(controlLocks_, cursorLock_);
    // Remembered so that Update skips this frame; otherwise the click or key press that opened the
    // window could close it at once.
    openedFrame_ = Engine::Time::FrameCount();
}

void DeliveryChestWindow::Close() {
    chestChanged_.Reset();
    WindowBase::Close();
    scopes_.ReleaseWork();
}

void DeliveryChestWindow::Update() {
    if (!IsOpen() || Engine::Time::FrameCount() == openedFrame_ || windowsController_ == nullptr) return;
    const bool inventoryKey = input_ != nullptr && input_->IsInventoryPressed();
    // A click in the world closes the chest; one on the window's own UI does not.
    if (inventoryKey || (Engine::Input::GetMouseButtonDown(0) && !IsPointerOverAnyUi())) {
        windowsController_->Open<MainWindow>();
    }
}

void DeliveryChestWindow::BindPage() {
    // The page count may have shrunk since the last binding: index 2 becomes 1 when two pages are
    // left.
    ClampPage();
    const int page = currentPage_;
    const int pages = GetPageCount();
    if (ChestGrid != nullptr && chest_ != nullptr) {
        // The page's first slot is slotsPerPage_ * page, so index 2 at 12 a page starts at slot
        // 24. Both callbacks end in CompleteCollection, but a click still has to take the item
        // from the chest, while a transferred stack is only reported.
        ChestGrid->Bind(chest_->Inventory(), slotsPerPage_ * page, slotsPerPage_, true, false,
                        [this](const ItemStack& stack) { OnChestStackTransferred(stack); },
                        [this](int local) { OnChestSlotClicked(local); }, nullptr, nullptr);
    }
    // Pages count from 0 in the code and from 1 on the label.
    if (PageText != nullptr) PageText->SetText(Localization::TextFormat::Of("{0} / {1}", page + 1, pages));
    if (PreviousPageButton != nullptr) PreviousPageButton->SetInteractable(page > 0);
    if (NextPageButton != nullptr) NextPageButton->SetInteractable(page < pages - 1);
}

void DeliveryChestWindow::BindPlayerInventory() {
    if (playerInventory_ == nullptr) return;
    if (PlayerBackpackGrid != nullptr) {
        // The backpack is everything from BackpackStartSlot on; an inventory shorter than that
        // gives a grid of zero slots instead of a negative count.
        PlayerBackpackGrid->Bind(playerInventory_, BackpackStartSlot,
                                 std::max(0, playerInventory_->SlotsLength() - BackpackStartSlot), true, true, nullptr,
                                 nullptr, nullptr, nullptr);
    }
    if (PlayerHotbarGrid != nullptr) {
        // The hotbar shows the selectable slots, counted from the start of the same inventory.
        PlayerHotbarGrid->Bind(playerInventory_, 0, playerInventory_->SelectableSlotsLength(), true, true, nullptr,
                               nullptr, nullptr, nullptr);
    }
}

void DeliveryChestWindow::ShowPreviousPage() {
    if (currentPage_ <= 0) return;
    --currentPage_;
    BindPage();
}

void DeliveryChestWindow::ShowNextPage() {
    if (currentPage_ >= GetPageCount() - 1) return;
    ++currentPage_;
    BindPage();
}

void DeliveryChestWindow::OnChestSlotClicked(int localSlotIndex) {
    if (chest_ == nullptr || playerInventory_ == nullptr) return;
    // The click carries an index within the page, so the grid's own start is added to find the
    // chest slot: start 24 and local 3 give slot 27.
    const int start = ChestGrid != nullptr ? ChestGrid->StartSlotIndex() : slotsPerPage_ * currentPage_;
    ItemStack moved;
    // When nothing could be taken, no signal is sent and no save is requested.
    if (!chest_->TryTakeSlotTo(playerInventory_, start + localSlotIndex, moved)) return;
    CompleteCollection(moved.Item(), moved.Amount());
}

void DeliveryChestWindow::OnChestStackTransferred(const ItemStack& stack) { CompleteCollection(stack.Item(), stack.Amount()); }

// Shared ending for a single stack. It runs after the items have moved, so the save request and
// the new binding follow the transfer.
void DeliveryChestWindow::CompleteCollection(const Config::Inventory::Item::InventoryItemConfig* item, int amount) {
    if (signalBus_ != nullptr) signalBus_->Publish(GameSignals::MerchantDeliveryItemCollectedSignal{item, amount});
    if (saveRequests_ != nullptr) saveRequests_->RequestImmediate();
    BindPage();
    RefreshTakeAllState();
}

void DeliveryChestWindow::TakeAll() {
    // A missing chest is reported in the same way as an empty one.
    if (chest_ == nullptr || !chest_->HasItems()) {
        SetFeedback("СУНДУК ПУСТ", FlatNavyUiTheme::TextMuted());
        RefreshTakeAllState();
        return;
    }
    std::vector<ItemStack> moved;
    // A missing player inventory ends in the same "no room" message as a failed transfer.
    if (playerInventory_ != nullptr && chest_->TryTakeAllTo(playerInventory_, moved)) {
        for (const ItemStack& stack : moved) {
            if (signalBus_ != nullptr) signalBus_->Publish(GameSignals::MerchantDeliveryItemCollectedSignal{stack.Item(), stack.Amount()});
        }
        // One save request covers the whole batch, although each stack has its own signal.
        if (saveRequests_ != nullptr) saveRequests_->RequestImmediate();
        // Back to the first page before binding, whichever page the player was on.
        currentPage_ = 0;
        BindPage();
        BindPlayerInventory();
        SetFeedback("ВСЁ ЗАБРАНО", FlatNavyUiTheme::Success());
    } else {
        SetFeedback("НЕ ХВАТАЕТ МЕСТА", FlatNavyUiTheme::DangerHover());
    }
    RefreshTakeAllState();
}

void DeliveryChestWindow::RefreshTakeAllState() {
    // Called after each change to the contents, so the button goes off once the last item has left
    // the chest.
    if (TakeAllButton != nullptr) TakeAllButton->SetInteractable(chest_ != nullptr && chest_->HasItems());
}

void DeliveryChestWindow::SetFeedback(const std::string& text, const Engine::UI::Color& color) {
    if (TakeAllFeedbackText == nullptr) return;
    TakeAllFeedbackText->SetText(text);
    TakeAllFeedbackText->SetColor(color);
}

void DeliveryChestWindow::CloseToMainWindow() {
    if (windowsController_ != nullptr) windowsController_->Open<MainWindow>();
}

void DeliveryChestWindow::OnChestChanged() {
    // A notice that arrives while the window is closed is dropped; Open binds everything afresh
    // anyway.
    if (!IsOpen()) return;
    BindPage();
    RefreshTakeAllState();
}

} // namespace Runtime::UI::Windows
