#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine { class GameObject; }
namespace Engine::UI {
class Button;
class TextLabel;
} // namespace Engine::UI
namespace Infrastructure::Services::Inputs {
class IMobileInputCommands;
class IPlayerControlLockService;
} // namespace Infrastructure::Services::Inputs
namespace Runtime::Player { class PlayerInteract; }

namespace Runtime::UI::Mobile {

// The touch aim: a reticle at the screen centre and, while the interactor has a focused
// target, a button naming what a press does to it. Inactive outside the touch mode,
// without a player and while interaction is locked. The target is asked at most every
// 0.075 s of real time, and at once after a press or when enabled.
class MobileInteractionPrompt final : public Engine::Behaviour {
public:
    static constexpr double RefreshInterval = 0.075;

    // Set by the scene builder; each is optional.
    Engine::UI::Button* actionButton = nullptr;
    Engine::UI::TextLabel* actionLabel = nullptr;
    Engine::GameObject* reticle = nullptr;

    // Each may be missing: no player, the prompt stays inactive; no sink, this is not the
    // touch mode; no locks, never locked.
    void Construct(Player::PlayerInteract* player, Infrastructure::Services::Inputs::IMobileInputCommands* input,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* locks);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    bool IsMobile() const { return mobile_; }
    // The action button's handler.
    void PressAction();

private:
    bool IsInteractionLocked() const;

    Engine::WeakRef<Player::PlayerInteract> player_;
    Infrastructure::Services::Inputs::IPlayerControlLockService* locks_ = nullptr;
    bool mobile_ = false;
    double nextRefresh_ = 0.0;
    Engine::Subscription clicked_;
};

} // namespace Runtime::UI::Mobile
