#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Bioroot/IBioRootWorkbenchWindow.h"
#include "Runtime/Inventory/InventorySlotReservations.h"
#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowScopes.h"

namespace Config::Bioroot { class BioRootEconomyConfig; }
namespace Engine::UI {
class Button;
class TextLabel;
} // namespace Engine::UI
namespace Infrastructure::Services::Inputs {
class ICursorLockService;
class IInput;
class IPlayerControlLockService;
} // namespace Infrastructure::Services::Inputs
namespace Runtime::Inventory { class Inventory; }
namespace Runtime::Player { class Interactor; }
namespace Runtime::Shop { class WalletService; }
namespace Runtime::UI::Inventory {
class InventoryDragService;
class InventoryGridPanel;
} // namespace Runtime::UI::Inventory
namespace Runtime::UI::Windows { class IWindowsController; }

namespace Runtime::Bioroot {

class BioRootOutputStorage;
class BioRootProcessLineView;
class BioRootProcessor;

// The bioroot machine's work window: its process lines beside the player's backpack, eight
// slots a page. A line stages a material and an accelerator by reserving backpack slots, so
// staged items never leave the backpack (nor its save) until the machine takes them.
class BioRootInventoryWindow : public UI::Windows::WindowBase, public IBioRootWorkbenchWindow {
public:
    static constexpr int InventorySlotsPerPage = 8;
    static constexpr float PeriodicRefreshInterval = 0.1f;

    // Set by the scene builder.
    std::shared_ptr<const Config::Bioroot::BioRootEconomyConfig> Economy;
    UI::Inventory::InventoryGridPanel* PlayerInventoryGrid = nullptr;
    std::vector<BioRootProcessLineView*> ProcessLines;
    Engine::UI::Button* PreviousPageButton = nullptr;
    Engine::UI::Button* NextPageButton = nullptr;
    Engine::UI::Button* CloseButton = nullptr;
    Engine::UI::TextLabel* PageText = nullptr;
    Engine::UI::TextLabel* BalanceText = nullptr;
    Engine::UI::TextLabel* FeedbackText = nullptr;
    // The machine's output chest: its slots, shown without drag, and the button that takes
    // them all into the backpack.
    UI::Inventory::InventoryGridPanel* OutputChestGrid = nullptr;
    Engine::UI::Button* TakeChestButton = nullptr;

    BioRootInventoryWindow();
    ~BioRootInventoryWindow() override;

    // Every service may be absent (a window without a wallet shows 0 and buys nothing).
    void Construct(Infrastructure::Services::Inputs::IInput* input,
                   Infrastructure::Services::Inputs::ICursorLockService* cursorLock,
                   Inventory::Inventory* playerInventory,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks,
                   UI::Windows::IWindowsController* windowsController, Shop::WalletService* wallet,
                   UI::Inventory::InventoryDragService* dragService = nullptr);

    void SetProcessor(BioRootProcessor* processor, Player::Interactor* interactor);
    // Opened from a chest with no machine above it: no machine is shown (every line locked).
    void SetStorage(BioRootOutputStorage* storage);
    BioRootProcessor* Processor() const;
    BioRootOutputStorage* Storage() const;
    // The chest the window shows: the one it was opened from, else the machine's.
    BioRootOutputStorage* ShownChest() const;

    bool CanOpen() const override { return windowsController_ != nullptr; }
    void OpenForProcessor(BioRootProcessor& processor, Player::Interactor& interactor) override;
    void OpenForStorage(BioRootOutputStorage& storage) override;

    void Initialize() override;
    void Open() override;
    void Close() override;
    void Update() override;
    void LateUpdate() override;

    void PreviousPage();
    void NextPage();
    void CloseToMainWindow();
    int InventoryPage() const { return inventoryPage_; }
    int PageCount() const;

    // For the line views.
    bool HasProcess(int processLineIndex) const;
    bool CanAccelerate(int processLineIndex) const;
    bool CanBuyLine(int processLineIndex, int price) const;
    void StartProcess(BioRootProcessLineView& line);
    void ApplyAccelerator(BioRootProcessLineView& line);
    void TakeAll(BioRootProcessLineView& line);
    void BuyLine(int processLineIndex);
    // Everything in the shown chest into the backpack, or nothing when it does not all fit.
    bool TakeChestOutputs();

    // Staging: the line points at a backpack slot for the material's consume amount (or one
    // accelerator), or the whole stack when that is smaller. Refused for an item the slot does
    // not take now, or when the stack is already staged elsewhere in full.
    bool StageInput(int processLineIndex, int inventorySlotIndex);
    bool StageAccelerator(int processLineIndex, int inventorySlotIndex);
    // Stages what the drag service carries from the backpack (a drag or a tap selection) and
    // ends the carry; a carry from anywhere else is refused.
    bool StageCarried(int processLineIndex, bool accelerator);
    bool HasTapSelection() const;
    void UnstageInput(int processLineIndex);
    void UnstageAccelerator(int processLineIndex);
    // The staged stacks (item, staged amount, quality); empty when nothing is staged.
    Inventory::ItemStack StagedInput(int processLineIndex) const;
    Inventory::ItemStack StagedAccelerator(int processLineIndex) const;
    bool HasValidInput(int processLineIndex) const;
    bool HasValidAccelerator(int processLineIndex) const;
    // How many of a backpack slot's items are still free to stage or drag.
    int AvailableAmount(int inventorySlotIndex) const;
    const Inventory::InventorySlotReservations& Reservations() const { return reservations_; }

    void RefreshAll();
    Inventory::Inventory* PlayerInventory() const { return playerInventory_.GetLive(); }
    const UI::Windows::WindowScopes& Scopes() const { return scopes_; }

private:
    static int InputKey(int line) { return line * 2; }
    static int AcceleratorKey(int line) { return line * 2 + 1; }
    void Subscribe();
    void Unsubscribe();
    void ClearFeedback();
    void BindPlayerInventory();
    void RefreshPager();
    void RefreshChest();

    Infrastructure::Services::Inputs::IInput* input_ = nullptr;
    Infrastructure::Services::Inputs::ICursorLockService* cursorLock_ = nullptr;
    Engine::WeakRef<Inventory::Inventory> playerInventory_;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks_ = nullptr;
    UI::Windows::IWindowsController* windowsController_ = nullptr;
    Shop::WalletService* wallet_ = nullptr;
    UI::Inventory::InventoryDragService* dragService_ = nullptr;

    Engine::WeakRef<BioRootProcessor> processor_;
    Engine::WeakRef<BioRootOutputStorage> storage_;
    Engine::WeakRef<Player::Interactor> interactor_;
    Inventory::InventorySlotReservations reservations_;
    UI::Windows::WindowScopes scopes_;
    Engine::Subscription processorChanged_;
    Engine::Subscription balanceChanged_;
    Engine::Subscription inventoryChanged_;
    std::vector<Engine::Subscription> clicks_;
    int inventoryPage_ = 0;
    std::int64_t openedFrame_ = -1;
    double nextPeriodicRefreshTime_ = 0.0;
    bool initialized_ = false;
};

} // namespace Runtime::Bioroot
