#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/UI/WorldSpace/IWorldInspectCloseButton.h"

namespace Engine::UI { class Button; }

namespace Runtime::UI::WorldSpace {

// The on-screen close button shared by world inspection views: one action at a time.
class WorldInspectCloseButton final : public Engine::Behaviour, public IWorldInspectCloseButton {
public:
    // Set by the scene builder; the root is the button's own object when unset.
    Engine::UI::Button* Button = nullptr;
    Engine::GameObject* Root = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void Show(const CloseAction& closeAction) override;
    void Hide(const CloseAction& closeAction) override;
    bool IsShown() const { return current_ != nullptr; }
    // The button's click.
    void Press();

private:
    Engine::GameObject* RootObject() const;

    CloseAction current_;
    Engine::Subscription click_;
};

} // namespace Runtime::UI::WorldSpace
