#pragma once

#include "Runtime/UI/Windows/WindowBase.h"

namespace Runtime::UI::Windows {

// The player's inventory window (a work window).
class PlayerInventoryWindow : public WindowBase {};

} // namespace Runtime::UI::Windows
