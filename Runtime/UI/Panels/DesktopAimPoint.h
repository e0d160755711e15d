#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class TextLabel;
}
namespace Infrastructure::Services::Inputs {
class IMobileInputCommands;
class IPlayerControlLockService;
} // namespace Infrastructure::Services::Inputs
namespace Runtime::Player {
class PlayerInteract;
}

namespace Runtime::UI::Panels {

// The desktop aim: a small mark at the screen centre and, while the interactor has a
// focused target, what a press would do to it: a use of the selected item beside the
// left mouse button, the target's own interaction beside the E key. Inactive in the touch
// mode (the touch aim has its own reticle and button), without a player and while
// interaction is locked (the letter, a window). Asked at most every 0.075 s of real time.
class DesktopAimPoint final : public Engine::Behaviour {
public:
    static constexpr double RefreshInterval = 0.075;
    static constexpr const char* ActivationKey = "E";

    // Set by the scene builder; each is optional.
    Engine::GameObject* mark = nullptr;
    Engine::GameObject* prompt = nullptr;
    Engine::GameObject* mouseGlyph = nullptr;
    Engine::GameObject* keyGlyph = nullptr;
    Engine::UI::TextLabel* actionLabel = nullptr;

    void OnInject(Engine::DI::Container& container) override;
    // No player: it stays hidden; a touch input sink: this is the touch mode; no locks:
    // never locked.
    void Construct(Player::PlayerInteract* player, Infrastructure::Services::Inputs::IMobileInputCommands* input,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* locks);

    void OnEnable() override;
    void LateUpdate() override;

    // Whether the prompt shown names an item use (left button) rather than an activation.
    bool ShowsItemUse() const { return itemUse_; }

private:
    Engine::WeakRef<Player::PlayerInteract> player_;
    Infrastructure::Services::Inputs::IPlayerControlLockService* locks_ = nullptr;
    bool mobile_ = false;
    bool itemUse_ = false;
    double nextRefresh_ = 0.0;
};

} // namespace Runtime::UI::Panels
