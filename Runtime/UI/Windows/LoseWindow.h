#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Scene/Object.h"
#include "Runtime/UI/Windows/WindowBase.h"

namespace Engine::UI { class Button; }
namespace Infrastructure::Services::Inputs {
class ICursorLockService;
class IPlayerControlLockService;
} // namespace Infrastructure::Services::Inputs
namespace Runtime::Environment { class IGameClock; }
namespace Runtime::GameOver { class IGameOverService; }

namespace Runtime::UI::Windows {

// The screen of a lost run: restart, or take the second chance. While open it pauses the
// simulation, locks the controls and frees the cursor.
class LoseWindow final : public WindowBase {
public:
    // Set by the scene builder.
    Engine::UI::Button* RestartButton = nullptr;
    Engine::UI::Button* SecondChanceButton = nullptr;

    void OnInject(Engine::DI::Container& container) override;
    void Construct(GameOver::IGameOverService* gameOver, Environment::IGameClock* clock,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks,
                   Infrastructure::Services::Inputs::ICursorLockService* cursorLock);
    void Awake() override;
    void OnDestroy() override;

    // The buttons' actions.
    void Restart();
    // With no advert to show, the chance is given at once.
    void TakeSecondChance();

    bool HoldsPause() const { return pause_ != nullptr; }

protected:
    void OnOpened() override;
    void OnClosed() override;

private:
    void Release();

    GameOver::IGameOverService* gameOver_ = nullptr;
    Environment::IGameClock* clock_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks_ = nullptr;
    Infrastructure::Services::Inputs::ICursorLockService* cursorLock_ = nullptr;
    Engine::Lease pause_;
    Engine::Lease controlLock_;
    Engine::Lease cursorScope_;
    Engine::WeakRef<Engine::UI::Button> secondChanceRef_;
    Engine::Subscription restartClick_;
    Engine::Subscription secondChanceClick_;
};

} // namespace Runtime::UI::Windows
