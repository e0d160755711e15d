#pragma once
#include <memory>
#include <string>

#include "Runtime/UI/Windows/GardenPromptWindow.h"

namespace Engine {
class IApplication;
}

namespace Runtime::UI::Windows {

class GardenLinksConfig;

// Invites the player to the community channel after the tenth wave. Joining opens the link and
// keeps the prompt; only Later or Close return to the garden. It counts as shown as soon as it
// opens.
class CommunityChannelWindow final : public GardenPromptWindow {
public:
    static constexpr float Duration = 0.3f;

    // Set by the scene builder: the community link.
    std::shared_ptr<const GardenLinksConfig> Links;
    Engine::UI::Button* JoinButton = nullptr;
    Engine::UI::Button* LaterButton = nullptr;
    Engine::UI::Button* CloseButton = nullptr;

    // The application opens links; without it joining is refused.
    void Construct(IWindowsController* windows, Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                   Infrastructure::Services::Save::ISaveRequestService* checkpoints, Environment::IGameClock* clock,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                   Infrastructure::Services::Inputs::ICursorLockService* cursor, Engine::IApplication* application);

    float OpeningSeconds() const override { return Duration; }
    std::string CommunityUrl() const;

    void Join();
    void Later();

protected:
    void Wire() override;
    const char* MissingCloseButton() const override;
    void OnOpened() override;

private:
    Engine::IApplication* application_ = nullptr;
};

} // namespace Runtime::UI::Windows
