#pragma once

namespace Engine {

// None: the cursor moves freely. Locked: held in place and hidden, only motion arrives
// (the relative pointer mode). Confined: kept inside the window.
enum class CursorLockMode { None, Locked, Confined };

} // namespace Engine
