#pragma once

namespace Runtime::Player { class Interactor; }

namespace Runtime::Interactable::Base {

// Something the player activates (interact key, a tap, the context button).
class IInteractable {
public:
    virtual ~IInteractable() = default;
    // True when it acted; false when it refused (the interactor then plays "ui_error").
    virtual bool TryInteract(Player::Interactor& interactor) = 0;
};

} // namespace Runtime::Interactable::Base
