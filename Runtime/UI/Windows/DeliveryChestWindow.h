#pragma once
#include <cstdint>
#include <string>

#include "Engine/Core/Event.h"
#include "Engine/UI/Color.h"
#include "Runtime/Inventory/ItemStack.h"
#include "Runtime/Shop/IMerchantDeliveryChestWindow.h"
#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowScopes.h"

namespace Engine::UI {
class Button;
class TextLabel;
} // namespace Engine::UI
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Inputs {
class ICursorLockService;
class IInput;
class IPlayerControlLockService;
} // namespace Infrastructure::Services::Inputs
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Inventory { class Inventory; }
namespace Runtime::Shop { class MerchantDeliveryChest; }
namespace Runtime::UI::Inventory { class InventoryGridPanel; }

namespace Runtime::UI::Windows {

class IWindowsController;

// The roadside chest's work window: the chest's slots page by page beside the backpack
// and the hotbar. Stacks only leave the chest, by click, by drag or all at once; each
// stack taken is announced and saved at once. Opens and closes with the chest's own cues.
class DeliveryChestWindow final : public WindowBase, public Shop::IMerchantDeliveryChestWindow {
public:
    static constexpr int DefaultSlotsPerPage = 18;
    // The hotbar is the inventory's first slots; the backpack grid starts after them.
    static constexpr int BackpackStartSlot = 8;

    // Set by the scene builder; the take-all feedback label and the close button are optional.
    UI::Inventory::InventoryGridPanel* ChestGrid = nullptr;
    UI::Inventory::InventoryGridPanel* PlayerBackpackGrid = nullptr;
    UI::Inventory::InventoryGridPanel* PlayerHotbarGrid = nullptr;
    Engine::UI::TextLabel* PageText = nullptr;
    Engine::UI::Button* PreviousPageButton = nullptr;
    Engine::UI::Button* NextPageButton = nullptr;
    Engine::UI::Button* TakeAllButton = nullptr;
    Engine::UI::TextLabel* TakeAllFeedbackText = nullptr;
    Engine::UI::Button* CloseButton = nullptr;

    int SlotsPerPage() const { return slotsPerPage_; }
    // At least 1.
    void SetSlotsPerPage(int slots);

    void Construct(Infrastructure::Services::Inputs::IInput& input,
                   Infrastructure::Services::Inputs::ICursorLockService& cursorLock,
                   Runtime::Inventory::Inventory& playerInventory,
                   Infrastructure::Services::Inputs::IPlayerControlLockService& controlLocks,
                   IWindowsController& windowsController,
                   Infrastructure::Services::GameSignals::IGameSignalBus& signalBus,
                   Infrastructure::Services::Save::ISaveRequestService& saveRequests);

    void SetChest(Shop::MerchantDeliveryChest* value);
    // Binds the chest, then opens through the windows controller.
    bool OpenForChest(Shop::MerchantDeliveryChest& chest) override;
    Shop::MerchantDeliveryChest* Chest() const { return chest_; }

    void Initialize() override;
    void Open() override;
    void Close() override;
    void Update() override;
    void OnDestroy() override;

    void ShowPreviousPage();
    void ShowNextPage();
    void TakeAll();
    void CloseToMainWindow();
    void OnChestSlotClicked(int localSlotIndex);
    void OnChestStackTransferred(const Runtime::Inventory::ItemStack& stack);

    int CurrentPage() const { return currentPage_; }
    int GetPageCount() const;
    const WindowScopes& Scopes() const { return scopes_; }

private:
    void BindPage();
    void BindPlayerInventory();
    void ClampPage();
    void CompleteCollection(const Config::Inventory::Item::InventoryItemConfig* item, int amount);
    void RefreshTakeAllState();
    void SetFeedback(const std::string& text, const Engine::UI::Color& color);
    void OnChestChanged();

    Infrastructure::Services::Inputs::IInput* input_ = nullptr;
    Infrastructure::Services::Inputs::ICursorLockService* cursorLock_ = nullptr;
    Runtime::Inventory::Inventory* playerInventory_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks_ = nullptr;
    IWindowsController* windowsController_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;

    Shop::MerchantDeliveryChest* chest_ = nullptr;
    Engine::Subscription chestChanged_;
    WindowScopes scopes_;
    int slotsPerPage_ = DefaultSlotsPerPage;
    int currentPage_ = 0;
    std::int64_t openedFrame_ = -1;
    bool initialized_ = false;
    std::vector<Engine::Subscription> clicks_;
};

} // namespace Runtime::UI::Windows
