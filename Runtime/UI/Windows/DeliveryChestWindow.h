#pragma once

#include "Runtime/UI/Windows/WindowBase.h"

namespace Runtime::UI::Windows {

// The delivery chest window; opens and closes with the chest's own cues.
class DeliveryChestWindow : public WindowBase {};

} // namespace Runtime::UI::Windows
