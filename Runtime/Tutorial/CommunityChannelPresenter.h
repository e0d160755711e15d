#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"

namespace Infrastructure::Services::GameSignals {
class IGameSignalBus;
}
namespace Infrastructure::Services::PlayerSaves {
class IPlayerSaveService;
struct PlayerSaveData;
} // namespace Infrastructure::Services::PlayerSaves
namespace Runtime::UI::Windows {
class CommunityChannelWindow;
class IWindow;
class IWindowsController;
} // namespace Runtime::UI::Windows

namespace Runtime::Tutorial {

// Opens the community invitation once the tenth wave is over, over the HUD window, after
// every update of the frame: by the saved wave state, or by a wave completed in this scene.
class CommunityChannelPresenter final : public Engine::Behaviour {
public:
    // The tenth wave, counting from 0.
    static constexpr int TenthWaveIndex = 9;

    // Set by the scene builder; optional.
    UI::Windows::CommunityChannelWindow* Window = nullptr;

    void Construct(UI::Windows::IWindowsController* windows,
                   Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signals);

    static bool CanPresent(const Infrastructure::Services::PlayerSaves::PlayerSaveData* data,
                           const UI::Windows::IWindow* current, bool completedInSession);

    bool CompletedInSession() const { return completedInSession_; }

    void LateUpdate() override;
    void OnDestroy() override;

private:
    UI::Windows::IWindowsController* windows_ = nullptr;
    Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves_ = nullptr;
    Engine::Subscription subscription_;
    bool completedInSession_ = false;
};

} // namespace Runtime::Tutorial
