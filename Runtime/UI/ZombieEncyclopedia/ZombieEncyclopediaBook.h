#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Runtime/Interactable/Base/IInteractable.h"

namespace Runtime::UI::Windows {
class IWindowsController;
}

namespace Runtime::UI::ZombieEncyclopedia {

// The book on the shelf: interacting with it opens the zombie encyclopedia.
class ZombieEncyclopediaBook final : public Engine::Behaviour, public Interactable::Base::IInteractable {
public:
    // Optional: a scene without a windows controller refuses use.
    void Construct(Windows::IWindowsController* windows);

    bool TryInteract(Player::Interactor& interactor) override;

private:
    Windows::IWindowsController* windows_ = nullptr;
};

} // namespace Runtime::UI::ZombieEncyclopedia
