#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Event.h"
#include "Runtime/GameOver/IGameOverWindow.h"
#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowScopes.h"

namespace Engine {
class SceneManager;
}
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

namespace Runtime::UI::Windows {

class IWindowsController;

// Shown when the run is over: restart from a new game, or take the second chance behind a
// rewarded advert. When no advert can be shown the chance is granted anyway and recorded as
// a fallback. A modal window: pause, control lock and cursor unlock while open.
class LoseWindow final : public WindowBase, public GameOver::IGameOverWindow {
public:
    static constexpr int SecondChanceCoins = 400;
    static constexpr const char* LoadingText = "Загрузка рекламы…";
    static constexpr const char* NotRewardedText = "Награда не получена. Попробуй ещё раз.";

    // Set by the scene builder; each optional.
    Engine::UI::Button* RestartButton = nullptr;
    Engine::UI::Button* SecondChanceButton = nullptr;
    Engine::UI::TextLabel* RewardStatus = nullptr;

    void Construct(GameOver::IGameOverService& gameOverService,
                   Infrastructure::Services::Inputs::IPlayerControlLockService& controlLocks,
                   Infrastructure::Services::Inputs::ICursorLockService& cursorLock, Environment::IGameClock& gameClock,
                   IWindowsController& windows, Engine::SceneManager* scenes);

    void Awake() override;
    void Open() override;
    void Close() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Restart();
    void SecondChance();
    void RefreshButtons();
    bool IsRewardBusy() const { return rewardBusy_; }
    // The save was reset but the scene did not reload: the next restart only reloads.
    bool IsReloadPending() const { return reloadPending_; }
    const WindowScopes& Scopes() const { return scopes_; }

private:
    void GiveUnavailableAdChance(const std::string& reason);
    void OnRewardEarned();
    void OnRewardClosed();
    bool ReloadScene();
    void Unwire();

    GameOver::IGameOverService* gameOverService_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks_ = nullptr;
    Infrastructure::Services::Inputs::ICursorLockService* cursorLock_ = nullptr;
    Environment::IGameClock* gameClock_ = nullptr;
    IWindowsController* windows_ = nullptr;
    Engine::SceneManager* scenes_ = nullptr;
    WindowScopes scopes_;
    bool rewardBusy_ = false;
    bool reloadPending_ = false;
    std::vector<Engine::Subscription> clicks_;
};

} // namespace Runtime::UI::Windows
