#pragma once

namespace Runtime::Player { class Interactor; }

namespace Runtime::Interactable::Base {

// Reacts to being looked at (or held under a finger). Enter and exit always pair up.
class IHoverable {
public:
    virtual ~IHoverable() = default;
    virtual void OnHoverEnter(Player::Interactor& interactor) = 0;
    // At each hover refresh while the look stays.
    virtual void OnHoverStay(Player::Interactor& interactor) = 0;
    virtual void OnHoverExit(Player::Interactor& interactor) = 0;
};

} // namespace Runtime::Interactable::Base
