#pragma once
#include <optional>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/UI/Windows/IWorldInspectCloseButton.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
}

namespace Runtime::UI::Windows {

class WorldInspectCloseButton final : public Engine::Behaviour, public IWorldInspectCloseButton {
public:
    // Set by the scene builder; the own object and the first button below it when unset.
    Engine::GameObject* root = nullptr;
    Engine::WeakRef<Engine::UI::Button> closeButton;

    void Show(WorldInspectCloseAction closeAction) override;
    void Hide(const WorldInspectCloseAction& closeAction) override;
    // The button's click: runs the shown view's action, which is expected to call Hide.
    void CloseCurrent();
    bool IsShown() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void Wire();

    std::optional<WorldInspectCloseAction> currentCloseAction_;
    Engine::Subscription click_;
};

} // namespace Runtime::UI::Windows
