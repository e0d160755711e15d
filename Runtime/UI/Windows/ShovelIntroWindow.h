#pragma once
#include "Runtime/UI/Windows/GardenPromptWindow.h"
#include "Runtime/UI/Windows/IShovelIntroPrompt.h"

namespace Runtime::UI::Windows {

// Shows what the shovel does, once the trader's shovel is claimed; the shovel quest asks it to
// open. It counts as seen only once continued: a game closed while it shows brings it back.
class ShovelIntroWindow final : public GardenPromptWindow, public IShovelIntroPrompt {
public:
    static constexpr float Duration = 0.4f;

    // Set by the scene builder.
    Engine::UI::Button* ContinueButton = nullptr;

    void Construct(IWindowsController* windows, Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                   Infrastructure::Services::Save::ISaveRequestService* saveRequests, Environment::IGameClock* clock,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                   Infrastructure::Services::Inputs::ICursorLockService* cursor);

    // The shovel claimed and its introduction not acknowledged, the run not over, and the
    // current window exactly the HUD window.
    static bool CanPresent(const Infrastructure::Services::PlayerSaves::PlayerSaveData* data, const IWindow* current);
    bool TryPresent() override;

    float OpeningSeconds() const override { return Duration; }
    void Continue();

protected:
    void Wire() override;
    const char* MissingCloseButton() const override;
    void SetInputReady(bool ready) override;
};

} // namespace Runtime::UI::Windows
