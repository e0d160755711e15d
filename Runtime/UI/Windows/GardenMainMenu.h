#pragma once
#include <memory>
#include <string>

#include "Engine/Core/Event.h"
#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowScopes.h"

namespace Engine {
class GameObject;
class IApplication;
class SceneManager;
} // namespace Engine
namespace Engine::UI {
class Button;
class TextLabel;
} // namespace Engine::UI
namespace Runtime::Environment {
class IGameClock;
}
namespace Runtime::GameOver {
class IGameOverService;
}
namespace Infrastructure::Services::Inputs {
class IPlayerControlLockService;
class ICursorLockService;
} // namespace Infrastructure::Services::Inputs
namespace Infrastructure::Services::PlayerSaves {
class IPlayerSaveService;
}

namespace Runtime::UI::Windows {

class IWindowsController;
class GardenLinksConfig;

// The window that greets the player: continue the run or start a new one, settings, the
// community page and the version. A modal window: it pauses the simulation, locks gameplay
// controls and frees the cursor while open.
class GardenMainMenu final : public WindowBase {
public:
    // Set by the scene builder.
    Engine::UI::Button* ContinueButton = nullptr;
    Engine::UI::Button* NewGameButton = nullptr;
    Engine::UI::Button* SettingsButton = nullptr;
    Engine::UI::Button* CommunityButton = nullptr;
    Engine::UI::Button* ConfirmButton = nullptr;
    Engine::UI::Button* CancelButton = nullptr;
    Engine::GameObject* Confirmation = nullptr;
    Engine::UI::TextLabel* ProgressText = nullptr;
    Engine::UI::TextLabel* VersionText = nullptr;
    // Shown only while it has something to tell; without it the progress text tells it.
    Engine::UI::TextLabel* NoticeText = nullptr;
    // The community channel and the other outside links; optional.
    std::shared_ptr<const GardenLinksConfig> Links;

    void Construct(IWindowsController& windows, Infrastructure::Services::Inputs::IPlayerControlLockService& controls,
                   Infrastructure::Services::Inputs::ICursorLockService& cursor, Environment::IGameClock& clock,
                   GameOver::IGameOverService& gameOver, Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                   Engine::SceneManager* scenes, Engine::IApplication* application);

    void Awake() override;
    void Open() override;
    void Close() override;
    void OnDisable() override;

    void Continue();
    void Restart();
    void OpenCommunity();
    bool HasRun() const { return hasRun_; }
    bool IsRestarting() const { return restarting_; }
    const WindowScopes& Scopes() const { return scopes_; }

    static bool ReturnFromSettings;
    static void ResetSession();
    static bool ConsumeGameplayStart();
    static std::string FormatDisplayVersion(const std::string& version);

private:
    void RefreshVersionLabel();
    void TakeScopes();
    // Reloads the active scene; false (logged, naming the scene) when it cannot.
    bool ReloadScene();

    IWindowsController* windows_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controls_ = nullptr;
    Infrastructure::Services::Inputs::ICursorLockService* cursor_ = nullptr;
    Environment::IGameClock* clock_ = nullptr;
    GameOver::IGameOverService* gameOver_ = nullptr;
    Engine::SceneManager* scenes_ = nullptr;
    Engine::IApplication* application_ = nullptr;
    Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves_ = nullptr;
    WindowScopes scopes_;
    bool hasRun_ = false;
    bool restarting_ = false;
    // The save was reset for a new game but the reload was refused: continuing or
    // confirming retries the reload instead of entering the stale run.
    bool reloadPending_ = false;
    std::vector<Engine::Subscription> clicks_;

    static bool enterGameplayOnReload_;
};

} // namespace Runtime::UI::Windows
