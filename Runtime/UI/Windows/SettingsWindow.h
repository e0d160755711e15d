#pragma once

#include "Runtime/UI/Windows/WindowBase.h"

namespace Runtime::UI::Windows {

// The settings window (a modal window).
class SettingsWindow : public WindowBase {};

} // namespace Runtime::UI::Windows
