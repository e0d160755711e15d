#pragma once
#include "Infrastructure/Services/Inputs/InputMode.h"

namespace Engine::DI {
class Container;
}

namespace Runtime::UI::Mobile {

// In the mobile mode, the touch world taps under IWorldTapInput, built by the container.
void BindWorldTapInput(Engine::DI::Container& container, Infrastructure::Services::Inputs::InputMode mode);

} // namespace Runtime::UI::Mobile
