#pragma once
#include <functional>
#include <vector>

#include "Engine/Core/Event.h"
#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowScopes.h"

namespace Engine::UI {
class Button;
class RectTransform;
} // namespace Engine::UI
namespace Runtime::Environment {
class IGameClock;
}
namespace Infrastructure::Services::Inputs {
class IPlayerControlLockService;
class ICursorLockService;
} // namespace Infrastructure::Services::Inputs
namespace Infrastructure::Services::PlayerSaves {
class IPlayerSaveService;
struct PlayerSaveData;
struct RunStateSaveData;
} // namespace Infrastructure::Services::PlayerSaves
namespace Infrastructure::Services::Save {
class ISaveRequestService;
}

namespace Runtime::UI::Windows {

class IWindowsController;

// A one-time prompt over the garden. A modal window (pause, control lock, cursor unlock while
// open) drawn in front of the others, whose canvas group fades in and whose Content panel grows
// from 96% over its opening on real time, so it plays while the simulation is paused. It takes
// input only once the opening has ended, by its own state: the canvas group is optional.
// A prompt without a button that closes it would hold the pause for good: it logs the missing
// field when created and never opens.
class GardenPromptWindow : public WindowBase {
public:
    using RunStateFlag = bool Infrastructure::Services::PlayerSaves::RunStateSaveData::*;

    static constexpr float StartScale = 0.96f;

    // Set by the scene builder: the panel scaled during the opening (optional).
    Engine::UI::RectTransform* Content = nullptr;

    // Whether a window is exactly the HUD window, not a subclass of it: prompts open only over it.
    static bool IsHud(const IWindow* window);

    // Seconds of the opening animation.
    virtual float OpeningSeconds() const = 0;
    // False when a button that closes the prompt is not set.
    bool CanOpen() const;
    // Open, and the opening has ended.
    bool AcceptsInput() const;
    float Elapsed() const { return elapsed_; }
    const WindowScopes& Scopes() const { return scopes_; }

    void Awake() override;
    void Initialize() override;
    void Open() override;
    void Close() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void Bind(IWindowsController* windows, Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
              Infrastructure::Services::Save::ISaveRequestService* saveRequests, Environment::IGameClock* clock,
              Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
              Infrastructure::Services::Inputs::ICursorLockService* cursor);

    // The creation step: wire the buttons through Click.
    virtual void Wire() = 0;
    // The name of the first closing button that is not set, or null.
    virtual const char* MissingCloseButton() const = 0;
    // After the common opening steps.
    virtual void OnOpened() {}
    // Input becomes possible (true) or not: by default the canvas group's interactable flag.
    virtual void SetInputReady(bool ready);

    void Click(Engine::UI::Button* button, std::function<void()> action);
    // The save's run state, made when the save has none; null without a save service.
    Infrastructure::Services::PlayerSaves::RunStateSaveData* RunState();
    // Sets the flag when it is not set and asks for a checkpoint then.
    void MarkShown(RunStateFlag flag);
    // Sets the flag, returns to the HUD window and asks for a checkpoint.
    void Acknowledge(RunStateFlag flag);
    void ReturnToGame();

    IWindowsController* windows_ = nullptr;
    Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;

private:
    void Apply(float t);
    void ReportMissingButton();
    void Release();

    Environment::IGameClock* clock_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controls_ = nullptr;
    Infrastructure::Services::Inputs::ICursorLockService* cursor_ = nullptr;
    WindowScopes scopes_;
    std::vector<Engine::Subscription> clicks_;
    float elapsed_ = 0.0f;
    bool opened_ = false;
    bool reported_ = false;
};

} // namespace Runtime::UI::Windows
