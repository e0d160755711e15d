#pragma once
#include "Runtime/UI/Windows/GardenPromptWindow.h"

namespace Runtime::UI::Windows {

// Tells the player what the garden is for, once the tutorial is over. It counts as seen only
// once continued: a game closed while it shows brings it back.
class GardenGoalWindow final : public GardenPromptWindow {
public:
    static constexpr float Duration = 0.4f;

    // Set by the scene builder.
    Engine::UI::Button* ContinueButton = nullptr;

    void Construct(IWindowsController* windows, Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                   Infrastructure::Services::Save::ISaveRequestService* saveRequests, Environment::IGameClock* clock,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                   Infrastructure::Services::Inputs::ICursorLockService* cursor);

    float OpeningSeconds() const override { return Duration; }
    void Continue();

protected:
    void Wire() override;
    const char* MissingCloseButton() const override;
    void SetInputReady(bool ready) override;
};

} // namespace Runtime::UI::Windows
