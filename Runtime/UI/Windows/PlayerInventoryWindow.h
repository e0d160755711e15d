#pragma once
#include <cstdint>

#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowScopes.h"

namespace Infrastructure::Services::Inputs {
class IInput;
class ICursorLockService;
class IPlayerControlLockService;
} // namespace Infrastructure::Services::Inputs
namespace Engine::UI {
class Button;
}
namespace Runtime::Inventory {
class Inventory;
}
namespace Runtime::UI::Inventory {
class GardenItemDetails;
class InventoryGridPanel;
} // namespace Runtime::UI::Inventory

namespace Runtime::UI::Windows {

class IWindowsController;

// The player's inventory (a work window): the backpack and the hotbar as two grids over
// the player's inventory, and the details of the clicked cell. I, or a press outside all
// UI, goes back to the HUD, but never in the frame the window opened.
class PlayerInventoryWindow final : public WindowBase {
public:
    // First backpack slot: the hotbar holds the slots before it.
    static constexpr int BackpackStartSlot = 8;

    // Set by the scene builder; each optional.
    Inventory::InventoryGridPanel* backpackGrid = nullptr;
    Inventory::InventoryGridPanel* hotbarGrid = nullptr;
    Inventory::GardenItemDetails* itemDetails = nullptr;
    // Goes back to the HUD.
    Engine::UI::Button* closeButton = nullptr;

    void Construct(Infrastructure::Services::Inputs::IInput& input,
                   Infrastructure::Services::Inputs::ICursorLockService& cursorLock,
                   ::Runtime::Inventory::Inventory& inventory,
                   Infrastructure::Services::Inputs::IPlayerControlLockService& controlLocks,
                   IWindowsController& windowsController);

    void Awake() override;
    void Open() override;
    void Close() override;
    void Update() override;
    void OnDestroy() override;

    // For the close button.
    void CloseToMainWindow();

    const WindowScopes& Scopes() const { return scopes_; }
    std::int64_t OpenedFrame() const { return openedFrame_; }

private:
    void BindGrids();

    Infrastructure::Services::Inputs::IInput* input_ = nullptr;
    Infrastructure::Services::Inputs::ICursorLockService* cursorLock_ = nullptr;
    ::Runtime::Inventory::Inventory* inventory_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks_ = nullptr;
    IWindowsController* windowsController_ = nullptr;
    WindowScopes scopes_;
    std::int64_t openedFrame_ = -1;
    Engine::Subscription closeClick_;
};

} // namespace Runtime::UI::Windows
