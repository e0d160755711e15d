#pragma once

namespace Infrastructure::Services::Inputs {

// Which input the composition root binds: keyboard and mouse, or the touch controls.
enum class InputMode { PC = 0, Mobile = 1 };

} // namespace Infrastructure::Services::Inputs
