#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"
#include "Runtime/UI/Windows/WindowBase.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class TextLabel;
} // namespace Engine::UI
namespace Infrastructure::Services::Inputs {
class IInput;
class IMobileInputCommands;
} // namespace Infrastructure::Services::Inputs
namespace Runtime::Enemy::Core {
class IDoor;
}
namespace Runtime::Player {
class PlayerInteract;
}
namespace Runtime::UI::Theme {
class UiProgressBarThemeComponent;
}

namespace Runtime::UI::Windows {

class IWindowsController;
class InventoryHudReveal;

// The HUD: current while the player walks the garden. It carries the HUD panels and the
// house door's health bar, opens the settings on the menu key and the inventory on the
// inventory key (once the hotbar is revealed). It holds no pause, lock or cursor unlock and
// plays no cues.
class MainWindow : public WindowBase {
public:
    // Set by the scene builder; each optional.
    Engine::UI::Button* mobileUseSelectedItemButton = nullptr;
    Engine::GameObject* doorHealthRoot = nullptr;
    Theme::UiProgressBarThemeComponent* doorHealthProgress = nullptr;
    Engine::UI::TextLabel* doorHealthText = nullptr;
    // The touch mode's on-screen buttons, wired to the handlers below when the window wakes;
    // the touch controls are active exactly while touch commands are bound.
    Engine::UI::Button* mobileInventoryButton = nullptr;
    Engine::UI::Button* mobileSettingsButton = nullptr;
    std::vector<Engine::WeakRef<Engine::GameObject>> touchControls;

    // Touch commands exist in the touch input mode only; the door may be missing.
    void Construct(Infrastructure::Services::Inputs::IInput* input,
                   Infrastructure::Services::Inputs::IMobileInputCommands* mobileInput,
                   Player::PlayerInteract* playerInteract, IWindowsController* windowsController,
                   Enemy::Core::IDoor* door);

    bool CanOpenInventory() const;
    void Open() override;

    // The on-screen buttons of the touch mode.
    void PressMobileInventory();
    void PressMobileSettings();
    void PressMobileUseSelectedItem();
    void SelectMobileInventorySlot(int slotIndex);

    void RefreshDoorHealth();
    void RefreshTouchControls();
    std::int64_t OpenedFrame() const { return openedFrame_; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Infrastructure::Services::Inputs::IInput* input_ = nullptr;
    Infrastructure::Services::Inputs::IMobileInputCommands* mobileInput_ = nullptr;
    Player::PlayerInteract* playerInteract_ = nullptr;
    IWindowsController* windowsController_ = nullptr;
    Enemy::Core::IDoor* door_ = nullptr;
    Engine::Subscription doorChanged_;
    std::vector<Engine::Subscription> clicks_;
    InventoryHudReveal* inventoryReveal_ = nullptr;
    std::int64_t openedFrame_ = -1;
};

} // namespace Runtime::UI::Windows
