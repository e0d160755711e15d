#pragma once
#include <string>
#include <string_view>

#include "Engine/Input/InputEvent.h"

namespace Engine {

// The text form of an input timeline, for replaying a run (--input-script) and keeping one
// (--record-input). One event per line, in the order it is applied:
//
//   <frame> KeyDown|KeyUp <key>                      e.g. "0 KeyDown W"
//   <frame> MouseMotion <x> <y> <dx> <dy>
//   <frame> MouseButtonDown|MouseButtonUp <button> <x> <y>
//   <frame> MouseWheel <dx> <dy>
//   <frame> TouchBegan|TouchMoved|TouchEnded|TouchCanceled <finger> <x> <y>
//   <frame> ReleaseAll
//
// Frames count from 0, the first frame of the run, and never go back. Positions are screen
// pixels from the bottom-left corner, y up; keys are KeyCode names. '#' starts a comment;
// blank lines are skipped.
//
// Throws InvalidDataError naming the line for anything else.
InputTimeline ParseInputScript(std::string_view text);

// The same form, with a header comment; parsing it gives the timeline back.
std::string FormatInputScript(const InputTimeline& timeline);

} // namespace Engine
