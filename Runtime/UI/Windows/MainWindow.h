#pragma once

#include "Runtime/UI/Windows/WindowBase.h"

namespace Runtime::UI::Windows {

// The HUD window. Filled by the HUD; plays no cues.
class MainWindow : public WindowBase {};

} // namespace Runtime::UI::Windows
