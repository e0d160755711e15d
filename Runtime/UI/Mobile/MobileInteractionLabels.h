#pragma once
#include <string>

#include "Runtime/Player/Interactor.h"

namespace Runtime::UI::Mobile {

// Names what the touch action button would do with the focused target: a use of the
// selected item first, then the target's own interaction. Returns the Russian text; the
// prompt translates it. Features that add target classes add their rule in its place
// of the order.
class MobileInteractionLabels {
public:
    MobileInteractionLabels() = delete;

    static std::string Resolve(Player::Interactor* interactor, const Player::Interactor::WorldInteractionTarget& target);
};

} // namespace Runtime::UI::Mobile
