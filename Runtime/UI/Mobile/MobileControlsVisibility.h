#pragma once
#include <vector>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine::UI {
class CanvasGroup;
}
namespace Infrastructure::Services::Inputs {
class IPlayerControlLockService;
}

namespace Runtime::UI::Mobile {

// Hides the touch controls (faded out, taking no presses) while something modal holds the
// player's movement and interaction, as the letter does, so nothing is drawn over it.
class MobileControlsVisibility final : public Engine::Behaviour {
public:
    // Set by the scene builder.
    std::vector<Engine::WeakRef<Engine::UI::CanvasGroup>> groups;

    void OnInject(Engine::DI::Container& container) override;
    // No locks: always shown.
    void Construct(Infrastructure::Services::Inputs::IPlayerControlLockService* locks);
    void LateUpdate() override;

    bool Hidden() const { return hidden_; }

private:
    void Apply(bool hidden);

    Infrastructure::Services::Inputs::IPlayerControlLockService* locks_ = nullptr;
    bool hidden_ = false;
};

} // namespace Runtime::UI::Mobile
