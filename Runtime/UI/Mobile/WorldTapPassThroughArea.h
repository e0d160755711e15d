#pragma once
#include "Engine/Scene/Component.h"

namespace Runtime::UI::Mobile {

// Marks a UI element, and everything under it, as no obstacle to taps on the world:
// a touch that lands on it still reaches the 3D garden.
class WorldTapPassThroughArea final : public Engine::Component {};

} // namespace Runtime::UI::Mobile
