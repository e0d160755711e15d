/*
 * Keeps the HUD in step with the game: it turns menu and inventory presses, from keys or on-screen
 * buttons, into window switches and mirrors the door's health into a bar and a label. Construct
 * supplies the services and the door subscription, while Awake finds the reveal component and
 * wires the buttons. Both refresh the touch controls, so those come out right in either order.
 * From then on the door's event and each opening redraw the health, and LateUpdate polls the keys.
 * The handlers check their services for null, so the window also works with some of them absent.
 */
#include "Runtime/UI/Windows/MainWindow.h"

#include <algorithm>
#include <cmath>

#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Runtime/Enemy/Core/IDoor.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerInteract.h"
#include "Runtime/UI/Theme/UiProgressBarThemeComponent.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/InventoryHudReveal.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"
#include "Runtime/UI/Windows/SettingsWindow.h"

namespace Runtime::UI::Windows {

namespace {
// Margin at both ends of the health range: with a maximum of 100 the bar shows above 0.001 and
// below 99.999, so float residue near empty or full does not count as damage.
constexpr float HealthEpsilon = 0.001f;
}

void MainWindow::Construct(Infrastructure::Services::Inputs::IInput* input,
                           Infrastructure::Services::Inputs::IMobileInputCommands* mobileInput,
                           Player::PlayerInteract* playerInteract, IWindowsController* windowsController,
                           Enemy::Core::IDoor* door) {
    // Reset matters most when the new door is null: nothing is assigned below, and the previous
    // door would keep calling this window.
    doorChanged_.Reset();
    input_ = input;
    mobileInput_ = mobileInput;
    playerInteract_ = playerInteract;
    windowsController_ = windowsController;
    door_ = door;
    if (door_) doorChanged_ = door_->StateChanged().Add([this] { RefreshDoorHealth(); });
    RefreshDoorHealth();
    RefreshTouchControls();
}

void MainWindow::Awake() {
    WindowBase::Awake();
    inventoryReveal_ = GetComponent<InventoryHudReveal>();
    clicks_.clear();
    if (mobileInventoryButton) clicks_.push_back(mobileInventoryButton->OnClick().Add([this] { PressMobileInventory(); }));
    if (mobileSettingsButton) clicks_.push_back(mobileSettingsButton->OnClick().Add([this] { PressMobileSettings(); }));
    if (mobileUseSelectedItemButton) {
        clicks_.push_back(mobileUseSelectedItemButton->OnClick().Add([this] { PressMobileUseSelectedItem(); }));
    }
    RefreshTouchControls();
}

void MainWindow::RefreshTouchControls() {
    for (const auto& control : touchControls) {
        // The references are weak, so a control that has since been destroyed yields null and is
        // skipped.
        if (Engine::GameObject* live = control.GetLive()) live->SetActive(mobileInput_ != nullptr);
    }
}

// With no reveal component on this object nothing gates the inventory, and it counts as unlocked.
bool MainWindow::CanOpenInventory() const { return !inventoryReveal_ || inventoryReveal_->IsUnlocked(); }

void MainWindow::Open() {
    WindowBase::Open();
    openedFrame_ = Engine::Time::FrameCount();
    RefreshDoorHealth();
}

void MainWindow::OnDestroy() {
    // The door and click handlers capture this, so they must not outlive the window.
    doorChanged_.Reset();
    clicks_.clear();
}

void MainWindow::Update() {
    if (!IsOpen()) return;
    // Repeated each frame while the window is open, so the button goes off again even if other
    // code activated it in between.
    if (mobileUseSelectedItemButton) mobileUseSelectedItemButton->GetGameObject().SetActive(false);
}

// The keys are read after every Update: a press that a view over the HUD took this frame
// (Escape closing the letter) is gone by then.
void MainWindow::LateUpdate() {
    if (!IsOpen()) return;
    // The key that closed another window and brought the HUD back must not act again here.
    if (Engine::Time::FrameCount() == openedFrame_) return;
    if (!input_ || !windowsController_) return;
    // The menu key wins when both keys are pressed in one frame, so one frame opens at most one
    // window.
    if (input_->IsMenuPressed()) {
        windowsController_->Open<SettingsWindow>();
    } else if (input_->IsInventoryPressed() && CanOpenInventory()) {
        windowsController_->Open<PlayerInventoryWindow>();
    }
}

void MainWindow::PressMobileInventory() {
    if (windowsController_ && CanOpenInventory()) windowsController_->Open<PlayerInventoryWindow>();
}

void MainWindow::PressMobileSettings() {
    if (windowsController_) windowsController_->Open<SettingsWindow>();
}

void MainWindow::PressMobileUseSelectedItem() {
    // Touch commands take the press when they are bound, and the early return keeps the same press
    // from also reaching the interactor directly.
    if (mobileInput_) {
        mobileInput_->PressUseSelectedItem();
        return;
    }
    Player::Interactor* interactor = playerInteract_ ? playerInteract_->Interactor() : nullptr;
    if (interactor) interactor->TryUseSelectedItem();
}

void MainWindow::SelectMobileInventorySlot(int slotIndex) {
    if (mobileInput_) mobileInput_->SelectInventorySlot(slotIndex);
}

void MainWindow::RefreshDoorHealth() {
    // A missing door reads as 0 of 0. The root is still hidden below before the method returns, so
    // no stale bar stays on screen.
    const float current = door_ ? door_->CurrentHealth() : 0.0f;
    const float maximum = door_ ? door_->MaxHealth() : 0.0f;
    // Shown only while the door is damaged but standing.
    const bool visible =
        door_ && !door_->IsBroken() && current > HealthEpsilon && current < maximum - HealthEpsilon;
    if (doorHealthRoot) doorHealthRoot->SetActive(visible);
    if (!door_) return;
    const float fraction = maximum > 0.0f ? std::clamp(current / maximum, 0.0f, 1.0f) : 0.0f;
    if (doorHealthProgress) {
        // Both limits are inclusive: 25 of 100 is Danger, 26 to 50 is Warning and 51 is Success.
        doorHealthProgress->SetVariant(fraction <= 0.25f   ? Theme::UiProgressBarVariant::Danger
                                       : fraction <= 0.5f ? Theme::UiProgressBarVariant::Warning
                                                          : Theme::UiProgressBarVariant::Success);
        doorHealthProgress->SetNormalizedValue(fraction);
    }
    if (doorHealthText) {
        const auto whole = [](float value) {
            // Rounding up keeps a standing door from reading 0: 0.4 health shows as 1. Infinity
            // and NaN become 0 first, because converting them to an integer is undefined.
            return static_cast<std::int64_t>(std::ceil(std::isfinite(value) ? value : 0.0f));
        };
        doorHealthText->SetText(Localization::TextFormat::Of("{0} / {1}", whole(current), whole(maximum)));
    }
}

} // namespace Runtime::UI::Windows
