/*
 * Drives one window in two modes, for a processor with its lines or for a storage chest alone;
 * setting one clears the other. Staged items are only holds in reservations_ on backpack slots,
 * until StartProcess or ApplyAccelerator offers the slot to the processor. RefreshAll is where
 * everything meets: it drops holds that no longer fit and redraws lines, pager and chest, after
 * actions, on processor and wallet events, and on a timer. Construct supplies the services first,
 * Initialize hooks the buttons, and Open and Close pair up subscriptions and locks.
 */
#include "Runtime/Bioroot/BioRootInventoryWindow.h"

#include <algorithm>
#include <cmath>

#include "Config/Bioroot/BioRootEconomyConfig.h"
#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/ICursorLockService.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Runtime/Bioroot/BioRootOutputStorage.h"
#include "Runtime/Bioroot/BioRootProcessLineView.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/MainWindow.h"

namespace Runtime::Bioroot {

using Config::Inventory::Item::AsKind;
using Config::Inventory::Item::BioRootMaterialItemConfig;
using Config::Inventory::Item::IsExactly;
using Config::Inventory::Item::ProcessAcceleratorItemConfig;
using Inventory::InventorySlot;
using Inventory::ItemStack;

BioRootInventoryWindow::BioRootInventoryWindow() = default;
BioRootInventoryWindow::~BioRootInventoryWindow() = default;

void BioRootInventoryWindow::Construct(Infrastructure::Services::Inputs::IInput* input,
                                       Infrastructure::Services::Inputs::ICursorLockService* cursorLock,
                                       Inventory::Inventory* playerInventory,
                                       Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks,
                                       UI::Windows::IWindowsController* windowsController, Shop::WalletService* wallet,
                                       UI::Inventory::InventoryDragService* dragService) {
    dragService_ = dragService;
    input_ = input;
    cursorLock_ = cursorLock;
    playerInventory_ = Engine::WeakRef<Inventory::Inventory>(playerInventory);
    controlLocks_ = controlLocks;
    windowsController_ = windowsController;
    wallet_ = wallet;
    // Holds refer to slots by index, so they must be kept against the same inventory that the
    // staging methods read.
    reservations_.SetInventory(playerInventory);
}

// The processor is set before the window opens because Open subscribes to it and draws its lines.
// Without a windows controller nothing changes at all.
void BioRootInventoryWindow::OpenForProcessor(BioRootProcessor& processor, Player::Interactor& interactor) {
    if (windowsController_ == nullptr) return;
    SetProcessor(&processor, &interactor);
    windowsController_->Open(this);
}

void BioRootInventoryWindow::OpenForStorage(BioRootOutputStorage& storage) {
    if (windowsController_ == nullptr) return;
    SetStorage(&storage);
    windowsController_->Open(this);
}

BioRootProcessor* BioRootInventoryWindow::Processor() const { return processor_.GetLive(); }

BioRootOutputStorage* BioRootInventoryWindow::Storage() const { return storage_.GetLive(); }

// A storage opened directly wins. Otherwise the chest is the one the processor resolves for its
// output, and null means there is none to show.
BioRootOutputStorage* BioRootInventoryWindow::ShownChest() const {
    if (BioRootOutputStorage* storage = Storage()) return storage;
    const BioRootProcessor* processor = Processor();
    return processor != nullptr ? processor->ResolvedOutputStorage() : nullptr;
}

void BioRootInventoryWindow::SetProcessor(BioRootProcessor* processor, Player::Interactor* interactor) {
    Unsubscribe();
    // Holds are keyed by line number alone, so those made for one machine would turn up on the
    // same lines of another. Setting the same live machine again keeps them.
    if (processor_.GetLive() != processor) reservations_.ReleaseAll();
    processor_ = Engine::WeakRef<BioRootProcessor>(processor);
    interactor_ = Engine::WeakRef<Player::Interactor>(interactor);
    storage_.Reset();
    // A closed window stays unsubscribed here, since Open subscribes when its turn comes.
    if (IsOpen()) Subscribe();
}

void BioRootInventoryWindow::SetStorage(BioRootOutputStorage* storage) {
    Unsubscribe();
    // A chest has no process lines to feed, so the holds go whatever was shown before.
    reservations_.ReleaseAll();
    processor_.Reset();
    interactor_.Reset();
    storage_ = Engine::WeakRef<BioRootOutputStorage>(storage);
    if (IsOpen()) Subscribe();
}

// Dropping the old handles first makes repeated calls harmless, as when SetProcessor and then Open
// both lead here. In chest mode only the wallet is followed.
void BioRootInventoryWindow::Subscribe() {
    Unsubscribe();
    if (BioRootProcessor* processor = processor_.GetLive())
        processorChanged_ = processor->Changed.Add([this](BioRootProcessor* changed) {
            // Ignores an event from a processor that is no longer the one shown.
            if (changed == processor_.GetLive()) RefreshAll();
        });
    if (wallet_ != nullptr) balanceChanged_ = wallet_->BalanceChanged.Add([this](int) { RefreshAll(); });
}

void BioRootInventoryWindow::Unsubscribe() {
    processorChanged_.Reset();
    balanceChanged_.Reset();
}

void BioRootInventoryWindow::Initialize() {
    // The buttons are hooked once even if Initialize runs again. A second set of handlers would
    // make one click turn two pages.
    if (!initialized_) {
        initialized_ = true;
        if (PreviousPageButton != nullptr) clicks_.push_back(PreviousPageButton->OnClick().Add([this] { PreviousPage(); }));
        if (NextPageButton != nullptr) clicks_.push_back(NextPageButton->OnClick().Add([this] { NextPage(); }));
        if (CloseButton != nullptr) clicks_.push_back(CloseButton->OnClick().Add([this] { CloseToMainWindow(); }));
        if (TakeChestButton != nullptr) clicks_.push_back(TakeChestButton->OnClick().Add([this] { TakeChestOutputs(); }));
        for (std::size_t i = 0; i < ProcessLines.size(); ++i) {
            // The position in ProcessLines serves as the line number throughout, so reordering
            // that list changes which processor line a view stands for.
            if (ProcessLines[i] != nullptr) ProcessLines[i]->Initialize(this, static_cast<int>(i));
        }
    }
    WindowBase::Initialize();
}

void BioRootInventoryWindow::Open() {
    WindowBase::Open();
    // The remembered page may lie past the end if the inventory has become smaller, so it is
    // brought back into range before the grid is bound.
    inventoryPage_ = std::clamp(inventoryPage_, 0, PageCount() - 1);
    BindPlayerInventory();
    Subscribe();
    ClearFeedback();
    RefreshAll();
    // Close gives these back through ReleaseWork, so the two calls must stay paired.
    scopes_.TakeWork(controlLocks_, cursorLock_);
    // Update compares against this frame, so a menu press still reported in the frame of opening
    // does not close the window again.
    openedFrame_ = Engine::Time::FrameCount();
    nextPeriodicRefreshTime_ = Engine::Time::UnscaledTime() + PeriodicRefreshInterval;
}

void BioRootInventoryWindow::Close() {
    // Tested before WindowBase::Close, while IsOpen still tells whether this window was the one in
    // use. A drag in progress is dropped so it does not outlive the window.
    if (IsOpen() && dragService_ != nullptr && dragService_->IsDragging()) dragService_->Clear();
    // Staged items never left the backpack: letting go of the holds returns them, whatever
    // room the backpack has.
    reservations_.ReleaseAll();
    Unsubscribe();
    WindowBase::Close();
    scopes_.ReleaseWork();
}

void BioRootInventoryWindow::Update() {
    if (!IsOpen()) return;
    const double now = Engine::Time::UnscaledTime();
    // The window subscribes to the processor and the wallet but not to the backpack, so a timed
    // refresh is what notices holds gone stale there. It uses unscaled time and so goes on during
    // a pause.
    if (now >= nextPeriodicRefreshTime_) {
        nextPeriodicRefreshTime_ = now + PeriodicRefreshInterval;
        RefreshAll();
    }
    if (Engine::Time::FrameCount() != openedFrame_ && input_ != nullptr && input_->IsMenuPressed()) CloseToMainWindow();
}

void BioRootInventoryWindow::LateUpdate() {}

int BioRootInventoryWindow::PageCount() const {
    const Inventory::Inventory* inventory = PlayerInventory();
    const int slots = inventory != nullptr ? inventory->SlotsLength() : 0;
    // Rounds up, so a partly filled last page counts: if a page held 10 slots, 21 slots would give
    // (21 + 9) / 10 = 3. The minimum of 1 covers a missing or empty inventory and keeps the upper
    // bound of the page clamps from falling below 0.
    return std::max(1, (slots + InventorySlotsPerPage - 1) / InventorySlotsPerPage);
}

void BioRootInventoryWindow::PreviousPage() {
    inventoryPage_ = std::clamp(inventoryPage_ - 1, 0, PageCount() - 1);
    BindPlayerInventory();
}

void BioRootInventoryWindow::NextPage() {
    inventoryPage_ = std::clamp(inventoryPage_ + 1, 0, PageCount() - 1);
    BindPlayerInventory();
}

void BioRootInventoryWindow::BindPlayerInventory() {
    Inventory::Inventory* inventory = PlayerInventory();
    if (PlayerInventoryGrid != nullptr && inventory != nullptr) {
        const int start = InventorySlotsPerPage * inventoryPage_;
        // The last page may be short. With 10 slots to a page and 21 in all, page index 2 starts
        // at 20 and binds min(10, 1) = 1 slot.
        PlayerInventoryGrid->Bind(inventory, start, std::min(InventorySlotsPerPage, inventory->SlotsLength() - start), true, true);
    }
    RefreshPager();
}

bool BioRootInventoryWindow::HasTapSelection() const { return dragService_ != nullptr && dragService_->IsTapSelection(); }

// Stages what the drag service is carrying and ends the carry whether or not the line accepts it.
// The result tells only whether something was staged.
bool BioRootInventoryWindow::StageCarried(int processLineIndex, bool accelerator) {
    if (dragService_ == nullptr || !dragService_->IsDragging()) return false;
    // The source is read before Clear ends the drag. The null test matters because a missing
    // source and a missing backpack would otherwise compare as equal. Only backpack items can be
    // staged, since the holds cover no other inventory.
    const bool fromBackpack = dragService_->SourceInventory() != nullptr && dragService_->SourceInventory() == PlayerInventory();
    const int slot = dragService_->SourceSlotIndex();
    dragService_->Clear();
    const bool staged = fromBackpack && (accelerator ? StageAccelerator(processLineIndex, slot) : StageInput(processLineIndex, slot));
    RefreshAll();
    return staged;
}

void BioRootInventoryWindow::RefreshPager() {
    const int pages = PageCount();
    // Pages are counted from 0 inside and from 1 on screen, so index 0 of 3 pages reads "1 / 3".
    if (PageText != nullptr) PageText->SetText(Localization::TextFormat::Of("{0} / {1}", inventoryPage_ + 1, pages));
    BioRootProcessLineView::SetInteractable(PreviousPageButton, inventoryPage_ > 0);
    BioRootProcessLineView::SetInteractable(NextPageButton, inventoryPage_ < pages - 1);
}

void BioRootInventoryWindow::CloseToMainWindow() {
    if (windowsController_ != nullptr) windowsController_->Open<UI::Windows::MainWindow>();
}

void BioRootInventoryWindow::ClearFeedback() {
    if (FeedbackText == nullptr) return;
    FeedbackText->SetText("");
    if (FeedbackText->GetGameObject().ActiveSelf()) FeedbackText->GetGameObject().SetActive(false);
}

// ---- line queries ----

bool BioRootInventoryWindow::HasProcess(int processLineIndex) const {
    const BioRootProcessor* processor = Processor();
    return processor != nullptr && processor->HasProcessAtLine(processLineIndex);
}

// A finished process no longer takes an accelerator, which is also why RefreshAll lets a staged
// one go when its line becomes ready.
bool BioRootInventoryWindow::CanAccelerate(int processLineIndex) const {
    BioRootProcessSnapshot snapshot;
    const BioRootProcessor* processor = Processor();
    return processor != nullptr && processor->TryGetProcess(processLineIndex, snapshot) && !snapshot.IsReady;
}

bool BioRootInventoryWindow::CanBuyLine(int processLineIndex, int price) const {
    const BioRootProcessor* processor = Processor();
    // Lines are bought strictly in order: with a capacity of 2, only index 2 passes. This is just
    // a question; BuyLine does the buying.
    return processor != nullptr && processLineIndex == processor->ProcessingCapacity && wallet_ != nullptr &&
           wallet_->CanSpend(price);
}

// ---- staging ----

bool BioRootInventoryWindow::StageInput(int processLineIndex, int inventorySlotIndex) {
    const BioRootProcessor* processor = Processor();
    const Inventory::Inventory* inventory = PlayerInventory();
    // A line takes material only when it is unlocked and idle. RefreshAll applies the idle half
    // again later, in case a process starts while material is staged.
    if (processor == nullptr || inventory == nullptr || !processor->IsProcessLineUnlocked(processLineIndex) ||
        processor->HasProcessAtLine(processLineIndex))
        return false;
    InventorySlot slot;
    if (!inventory->TryGetSlot(inventorySlotIndex, slot)) return false;
    const auto* material = AsKind<BioRootMaterialItemConfig>(slot.Stack().Item());
    if (material == nullptr) return false;
    // Holds just what one run consumes, at least 1, so the rest of the stack stays free for other
    // lines. A configured amount of 0 still reserves one item.
    return reservations_.TryReserve(InputKey(processLineIndex), inventorySlotIndex, std::max(1, material->ConsumeAmount));
}

bool BioRootInventoryWindow::StageAccelerator(int processLineIndex, int inventorySlotIndex) {
    const Inventory::Inventory* inventory = PlayerInventory();
    // The reverse of staging material: the line must already have a process, and an unfinished
    // one.
    if (inventory == nullptr || !CanAccelerate(processLineIndex)) return false;
    InventorySlot slot;
    if (!inventory->TryGetSlot(inventorySlotIndex, slot)) return false;
    if (!IsExactly<ProcessAcceleratorItemConfig>(slot.Stack().Item())) return false;
    // Accelerators have their own key, so releasing one does not touch material held for the same
    // line.
    return reservations_.TryReserve(AcceleratorKey(processLineIndex), inventorySlotIndex, 1);
}

void BioRootInventoryWindow::UnstageInput(int processLineIndex) { reservations_.Release(InputKey(processLineIndex)); }

void BioRootInventoryWindow::UnstageAccelerator(int processLineIndex) {
    reservations_.Release(AcceleratorKey(processLineIndex));
}

ItemStack BioRootInventoryWindow::StagedInput(int processLineIndex) const {
    return reservations_.HeldStack(InputKey(processLineIndex));
}

ItemStack BioRootInventoryWindow::StagedAccelerator(int processLineIndex) const {
    return reservations_.HeldStack(AcceleratorKey(processLineIndex));
}

bool BioRootInventoryWindow::HasValidInput(int processLineIndex) const {
    const ItemStack staged = StagedInput(processLineIndex);
    const auto* material = AsKind<BioRootMaterialItemConfig>(staged.Item());
    // Measures the held amount, not the whole slot, against what a run needs. An empty hold yields
    // no material and fails the first test.
    return material != nullptr && staged.Amount() >= material->ConsumeAmount;
}

bool BioRootInventoryWindow::HasValidAccelerator(int processLineIndex) const {
    const ItemStack staged = StagedAccelerator(processLineIndex);
    return !staged.IsEmpty() && IsExactly<ProcessAcceleratorItemConfig>(staged.Item());
}

int BioRootInventoryWindow::AvailableAmount(int inventorySlotIndex) const {
    return reservations_.GetAvailableAmount(inventorySlotIndex);
}

// ---- actions ----

void BioRootInventoryWindow::StartProcess(BioRootProcessLineView& line) {
    BioRootProcessor* processor = Processor();
    if (processor == nullptr) return;
    const int index = line.ProcessLineIndex();
    // The backpack may have changed since the last refresh, so the holds are checked before their
    // slot index is relied on.
    reservations_.Validate();
    // Only the staged amount may feed the line: the rest of the stack can be staged elsewhere.
    if (HasValidInput(index) &&
        processor->TryStartWorkbenchProcess(index, PlayerInventory(), reservations_.SlotIndexOf(InputKey(index)),
                                            interactor_.GetLive())) {
        // Released only after the processor has accepted, because the call above needs the hold to
        // find the slot. A refused start leaves the material staged for another try.
        reservations_.Release(InputKey(index));
        reservations_.Validate();
        RefreshAll();
    }
    ClearFeedback();
}

void BioRootInventoryWindow::ApplyAccelerator(BioRootProcessLineView& line) {
    BioRootProcessor* processor = Processor();
    if (processor == nullptr) return;
    const int index = line.ProcessLineIndex();
    reservations_.Validate();
    // Follows the same order as StartProcess: check the holds, offer the held slot, and release
    // only on success, so a refused accelerator stays staged.
    if (HasValidAccelerator(index) &&
        processor->TryApplyWorkbenchAccelerator(index, PlayerInventory(), reservations_.SlotIndexOf(AcceleratorKey(index)),
                                                interactor_.GetLive())) {
        reservations_.Release(AcceleratorKey(index));
        reservations_.Validate();
        RefreshAll();
    }
    ClearFeedback();
}

void BioRootInventoryWindow::TakeAll(BioRootProcessLineView& line) {
    BioRootProcessor* processor = Processor();
    if (processor == nullptr) return;
    // Redraws only if something was collected; a refusal leaves the lines as they are.
    if (processor->TryCollectWorkbenchOutputs(line.ProcessLineIndex(), PlayerInventory())) RefreshAll();
    ClearFeedback();
}

bool BioRootInventoryWindow::TakeChestOutputs() {
    BioRootOutputStorage* chest = ShownChest();
    // No chest and an empty chest both return false without a message, so the text below appears
    // only when there was something to take.
    if (chest == nullptr || !chest->HasAnyItems()) return false;
    const bool taken = chest->TryWithdrawAllTo(PlayerInventory());
    // Refreshes after a refusal too, so the button and chest match the real contents before the
    // message is shown.
    RefreshAll();
    if (taken) {
        ClearFeedback();
    } else if (FeedbackText != nullptr) {
        FeedbackText->SetText("В инвентаре нет места для результата.");
        if (!FeedbackText->GetGameObject().ActiveSelf()) FeedbackText->GetGameObject().SetActive(true);
    }
    return taken;
}

void BioRootInventoryWindow::RefreshChest() {
    BioRootOutputStorage* chest = ShownChest();
    Inventory::Inventory* contents = chest != nullptr ? chest->Inventory() : nullptr;
    if (OutputChestGrid != nullptr) {
        // This runs with each RefreshAll, so the grid is switched or bound again only when
        // visibility or the chest itself has changed.
        const bool shown = contents != nullptr;
        if (OutputChestGrid->GetGameObject().ActiveSelf() != shown) OutputChestGrid->GetGameObject().SetActive(shown);
        // Shown only: the chest gives all its stacks at once or none, never one by one.
        if (shown && (!OutputChestGrid->IsBound() || OutputChestGrid->Inventory() != contents))
            OutputChestGrid->Bind(contents, 0, contents->SlotsLength(), false, false);
    }
    BioRootProcessLineView::SetInteractable(TakeChestButton, chest != nullptr && chest->HasAnyItems());
}

void BioRootInventoryWindow::BuyLine(int processLineIndex) {
    BioRootProcessor* processor = Processor();
    if (processor == nullptr || Economy == nullptr) return;
    // The price is looked up again at the moment of purchase and not taken from the view, so what
    // is charged follows the economy config. Without that config nothing can be bought.
    const int price = Economy->GetUnlockPrice(processLineIndex);
    if (processor->TryUnlockProcessLine(processLineIndex, price, wallet_)) RefreshAll();
    ClearFeedback();
}

void BioRootInventoryWindow::RefreshAll() {
    // Runs first so that the checks and redraws below work from holds that still match the
    // backpack.
    reservations_.Validate();
    // A staged accelerator only stays while its line runs.
    for (std::size_t i = 0; i < ProcessLines.size(); ++i) {
        const int line = static_cast<int>(i);
        if (reservations_.HasHold(AcceleratorKey(line)) && !CanAccelerate(line)) UnstageAccelerator(line);
        // The opposite rule for material: once the line has a process, its held input is let go
        // and becomes free for other lines.
        if (reservations_.HasHold(InputKey(line)) && HasProcess(line)) UnstageInput(line);
    }
    if (BalanceText != nullptr) BalanceText->SetText(std::to_string(wallet_ != nullptr ? wallet_->Balance() : 0));
    // With an economy config, views past its maximum are hidden: a maximum of 4 with 6 views hides
    // indexes 4 and 5. Without one, all views are shown.
    const int shown = Economy != nullptr ? Economy->MaximumProcessLines : static_cast<int>(ProcessLines.size());
    BioRootProcessor* processor = Processor();
    for (std::size_t i = 0; i < ProcessLines.size(); ++i) {
        BioRootProcessLineView* line = ProcessLines[i];
        if (line == nullptr) continue;
        const int index = static_cast<int>(i);
        const bool active = index < shown;
        // Switched only on a real change, so the periodic refresh does not set the same state over
        // and over.
        if (line->GetGameObject().ActiveSelf() != active) line->GetGameObject().SetActive(active);
        if (!active) continue;
        // With no live processor each line counts as locked, which is what a window opened for a
        // chest shows.
        const bool unlocked = processor != nullptr && processor->IsProcessLineUnlocked(index);
        const int price = Economy != nullptr ? Economy->GetUnlockPrice(index) : Config::Bioroot::BioRootEconomyConfig::UnavailablePrice;
        line->Refresh(processor, unlocked, price);
    }
    RefreshPager();
    RefreshChest();
}

} // namespace Runtime::Bioroot
