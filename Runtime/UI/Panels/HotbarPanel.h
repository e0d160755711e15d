#pragma once
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Object.h"
#include "Runtime/UI/Windows/PanelBase.h"

namespace Engine::UI {
class Button;
}
namespace Infrastructure::Services::Inputs {
class IMobileInputCommands;
}
namespace Runtime::Inventory {
class Inventory;
}
namespace Runtime::UI::Inventory {
class InventorySlotView;
}
namespace Runtime::UI::Windows {
class IWindowsController;
}

namespace Runtime::UI::Panels {

// The hotbar: the player inventory's selectable slots as cells, the selected one marked,
// a click when the selection changes, taps that select, and the button to the inventory.
class HotbarPanel final : public Windows::PanelBase {
public:
    static constexpr int DefaultSlotViews = 8;

    // Set by the scene builder; missing cells are skipped.
    std::vector<Engine::WeakRef<Inventory::InventorySlotView>> slotViews =
        std::vector<Engine::WeakRef<Inventory::InventorySlotView>>(DefaultSlotViews);
    Engine::UI::Button* inventoryButton = nullptr;

    // Touch commands exist in the touch input mode only.
    void Construct(::Runtime::Inventory::Inventory* inventory,
                   Infrastructure::Services::Inputs::IMobileInputCommands* mobileInput,
                   Windows::IWindowsController* windowsController);

    void RefreshAll();
    void RefreshSlot(int index);
    void RefreshSelection();
    // A cell's tap: through the touch commands when they exist, else straight to the inventory.
    void SelectSlot(int index);
    void OpenPlayerInventoryWindow();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();

    ::Runtime::Inventory::Inventory* inventory_ = nullptr;
    Infrastructure::Services::Inputs::IMobileInputCommands* mobileInput_ = nullptr;
    Windows::IWindowsController* windowsController_ = nullptr;
    bool isConstructed_ = false;
    Engine::Subscription slotChanged_;
    Engine::Subscription selectionChanged_;
    Engine::Subscription buttonClicked_;
};

} // namespace Runtime::UI::Panels
